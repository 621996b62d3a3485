#include "TKWPForm.h"

#include "tools/Research.h"
#include "tools/ScanAddr.h"
#include "widgets/GuiThread.h"
#include "widgets/LinePane.h"
#include "widgets/Look.h"
#include "widgets/ProgressSteps.h"
#include "widgets/ThreadWait.h"
#include "widgets/WindowFrame.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace velmotra {

TKWPForm::TKWPForm(TCOMPortFunc& link, QWidget* parent) : ZoomDialog(parent), link_(link) {
    FrameWindow(this, QStringLiteral(" Исследование протокола KWP2000"), 528, 408);

    auto label = [this](const char* text, int x, int y, int width) {
        auto* l = new QLabel(QString::fromUtf8(text), this);
        l->setGeometry(x, y, width, 18);
    };
    label("Адрес устройства", 12, 10, 120);
    address_ = new QLineEdit(QStringLiteral("10"), this);
    address_->setGeometry(12, 30, 48, 24);
    address_->setMaxLength(2);
    init_ = new QCheckBox(QStringLiteral("Инициализация устройства"), this);
    init_->setGeometry(72, 32, 220, 20);
    init_->setChecked(true);
    label("Запрос", 12, 60, 120);
    request_ = new QLineEdit(QStringLiteral("21 01"), this);
    request_->setGeometry(12, 80, 280, 24);
    loop_ = new QCheckBox(QStringLiteral("Зациклить передачу запроса"), this);
    loop_->setGeometry(12, 110, 280, 20);
    label("Автомат.  перебор", 12, 138, 130);
    step_ = new QLineEdit(this);
    step_->setGeometry(142, 136, 36, 24);
    label("байта запроса", 186, 138, 120);

    start_ = new QPushButton(QStringLiteral("Начать процесс"), this);
    start_->setGeometry(316, 28, 200, 30);
    stop_ = new QPushButton(QStringLiteral("Прервать"), this);
    stop_->setGeometry(316, 64, 200, 30);
    scan_ = new QPushButton(QStringLiteral("Сканирование адресов"), this);
    scan_->setGeometry(316, 100, 200, 30);
    // The scan's bar and the stepped byte share a place: only one thread runs at a time.
    scanBar_ = NewProgressBar(this, QRect(316, 138, 200, 20));
    stepLabel_ = new QLabel(this);
    stepLabel_->setGeometry(316, 138, 200, 20);
    stepLabel_->hide();

    pane_ = new LinePane(this);
    pane_->setGeometry(12, 170, 504, 226);
    pane_->setFocusPolicy(Qt::NoFocus);
    pane_->setFont(MonoFont());

    connect(start_, &QPushButton::clicked, this, &TKWPForm::Start);
    connect(stop_, &QPushButton::clicked, this, &TKWPForm::Stop);
    connect(scan_, &QPushButton::clicked, this, &TKWPForm::StartScan);
}

TKWPForm::~TKWPForm() {
    // A thread may be waiting for this window's thread in a synchronous call: a plain join would hang.
    StopAndWait(research_.get());
    StopAndWait(scanner_.get());
}

bool TKWPForm::Busy() const {
    return busy_;
}

// Busy from the start until the thread's end step has given the buttons back; after that the thread has
// nothing left to do, so a new one may replace it at once.
void TKWPForm::SetBusy(bool busy) {
    busy_ = busy;
    start_->setEnabled(!busy);
    scan_->setEnabled(!busy);
}

void TKWPForm::Start() {
    // One research or scan thread at a time: they share the link.
    WaitForEndingThreads();
    if (Busy()) return;
    StopAndWait(research_.get());
    ResearchInput input;
    input.Address = address_->text().toStdString();
    input.Init = init_->isChecked();
    input.Request = request_->text().toStdString();
    input.Loop = loop_->isChecked();
    input.StepByte = step_->text().trimmed().toStdString();
    research_ = std::make_unique<Research>(link_, *this, input);
    SetBusy(true);
    stepLabel_->hide();
    research_->Start();
}

void TKWPForm::StartScan() {
    WaitForEndingThreads();
    if (Busy()) return;
    StopAndWait(scanner_.get());
    scanner_ = std::make_unique<ScanAddr>(link_, *this, address_->text().toStdString());
    SetBusy(true);
    stepLabel_->hide();
    StartProgress(scanBar_, 1);
    scanner_->Start();
}

void TKWPForm::Stop() {
    if (research_) research_->Terminate();
    if (scanner_) scanner_->Terminate();
}

void TKWPForm::AddLine(const std::string& text) {
    RunInGui(this, [this, &text] { pane_->AddLine(QString::fromStdString(text)); });
}

void TKWPForm::SetLine(int index, const std::string& text) {
    RunInGui(this, [this, index, &text] { pane_->SetLine(index, QString::fromStdString(text)); });
}

void TKWPForm::ClearLines() {
    RunInGui(this, [this] { pane_->ClearLines(); });
}

void TKWPForm::ScanProgress(int done, int total) {
    RunInGui(this, [this, done, total] {
        scanBar_->setRange(0, total);
        scanBar_->setValue(done);
    });
}

void TKWPForm::StepValue(std::uint8_t value) {
    RunInGui(this, [this, value] {
        const QString hex = QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
        stepLabel_->setText(QStringLiteral("Значение байта: ") + hex);
        stepLabel_->show();
    });
}

void TKWPForm::Ended() {
    RunInGui(this, [this] {
        SetBusy(false);
        scanBar_->hide();
    });
}

void TKWPForm::Closing(int) {
    // A run still going ends on its own; its end step runs on the hidden window.
    LetEnd(research_.get());
    LetEnd(scanner_.get());
}

} // namespace velmotra
