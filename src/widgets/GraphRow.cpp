#include "GraphRow.h"

#include "DigitFont.h"
#include "PlotLook.h"
#include "Scale.h"

#include <qcustomplot.h>

#include <QLabel>

#include <algorithm>

namespace velmotra {

namespace {

// Design sizes of a row's parts.
constexpr int NumberWidth = 18;
constexpr int ReadoutWidth = 119;
constexpr int ReadoutHeight = 44;
constexpr int ReadoutFontHeight = 32;
constexpr int NameTop = 46;
constexpr int LeftColumn = 155;
constexpr int LabelFontHeight = 10;
constexpr int AxisLabelRoom = 40;

// The widest text a readout is expected to hold at full size; longer ones are clipped, not resized, so a
// refresh never changes a font.
const QString WidestReadout = QStringLiteral("-888.88");

QFont ReadoutFont(int width) {
    QFont font = DigitFont(Scaled(ReadoutFontHeight));
    while (font.pixelSize() > 8 && QFontMetrics(font).horizontalAdvance(WidestReadout) > width - 4)
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

} // namespace

GraphRow::GraphRow(int number, QWidget* parent)
    : QWidget(parent), number_(new QLabel(QString::number(number), this)), readout_(new QLabel(this)),
      name_(new QLabel(this)), plot_(new QCustomPlot(this)) {
    number_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont bold = number_->font();
    bold.setBold(true);
    number_->setFont(bold);

    readout_->setFixedSize(Scaled(ReadoutWidth), Scaled(ReadoutHeight));
    readout_->setAlignment(Qt::AlignCenter);
    readout_->setAutoFillBackground(true);
    QPalette palette = readout_->palette();
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::WindowText, ValueLime);
    readout_->setPalette(palette);
    readout_->setFont(ReadoutFont(readout_->width()));

    name_->setWordWrap(true);
    name_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    StyleChart(*plot_, Scaled(LabelFontHeight));
    // Fixed margins keep the rows' plot areas aligned and spare a layout pass on every refresh.
    plot_->axisRect()->setAutoMargins(QCP::msNone);
    plot_->axisRect()->setMargins(QMargins(Scaled(AxisLabelRoom), 2, 4, 2));
    plot_->xAxis->setTickLabels(false);
    graph_ = plot_->addGraph();
    graph_->setPen(QPen(ValueLime, 1));
    // One pixel per sample: a drawn marker shape costs as much again as the whole trace on every refresh.
    graph_->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDot, ValueLime, ValueLime, 1));
    graph_->setAdaptiveSampling(false);
}

void GraphRow::SetParameter(const QString& longName, const ChartScale& scale) {
    name_->setText(longName);
    setToolTip(longName);
    ApplyScale(*plot_->yAxis, scale);
    trace_.Reset(0, scale.Steps);
}

void GraphRow::ClearTrace(double penKey) {
    trace_.Reset(penKey, trace_.Steps());
    ShowTrace();
}

void GraphRow::AddSample(double lowerEnd, double value, double stepWidth) {
    trace_.Add(lowerEnd, value, stepWidth);
    ShowTrace();
}

void GraphRow::ShowTrace() {
    QVector<QCPGraphData> points(static_cast<int>(trace_.PointCount()));
    for (std::size_t i = 0; i < trace_.PointCount(); ++i) {
        const TracePoint point = trace_.Point(i);
        points[static_cast<int>(i)] = QCPGraphData(point.Key, point.Value);
    }
    graph_->data()->set(points, true);
}

void GraphRow::SetTimeWindow(double lower, double upper) {
    plot_->xAxis->setRange(lower, upper);
}

void GraphRow::SetReadout(const QString& text) {
    if (readout_->text() != text) readout_->setText(text);
}

void GraphRow::SetGraphHeight(int height) {
    graphHeight_ = std::max(height, 0);
    PlaceParts();
}

void GraphRow::QueueReplot() {
    // A hidden row or an empty graph has nothing to draw into; it is drawn again when it is laid out.
    if (!isHidden() && plot_->width() > 0 && plot_->height() > 0) plot_->replot(QCustomPlot::rpQueuedReplot);
}

int GraphRow::GraphHeight() const {
    return plot_->height();
}

void GraphRow::resizeEvent(QResizeEvent*) {
    PlaceParts();
}

void GraphRow::PlaceParts() {
    const int left = Scaled(LeftColumn);
    number_->setGeometry(0, 0, Scaled(NumberWidth), readout_->height());
    readout_->move(Scaled(NumberWidth) + 2, 0);
    const int nameTop = Scaled(NameTop);
    name_->setGeometry(2, nameTop, left - 4, std::max(height() - nameTop, 0));
    plot_->setGeometry(left, std::max((height() - graphHeight_) / 2, 0), std::max(width() - left, 0),
                       graphHeight_);
}

} // namespace velmotra
