#include "TKWPForm.h"

#include "tools/Research.h"
#include "tools/ScanAddr.h"
#include "widgets/GuiThread.h"
#include "widgets/ThreadWait.h"
#include "widgets/WindowFrame.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBlock>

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
    scanBar_ = new QProgressBar(this);
    scanBar_->setGeometry(316, 138, 200, 20);
    scanBar_->setFormat(QStringLiteral("адреса: %p%"));
    scanBar_->hide();

    pane_ = new QPlainTextEdit(this);
    pane_->setGeometry(12, 170, 504, 226);
    pane_->setReadOnly(true);
    pane_->setLineWrapMode(QPlainTextEdit::NoWrap);
    pane_->setFocusPolicy(Qt::NoFocus);
    QFont mono(QStringLiteral("Monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    pane_->setFont(mono);

    connect(start_, &QPushButton::clicked, this, &TKWPForm::Start);
    connect(stop_, &QPushButton::clicked, this, &TKWPForm::Stop);
    connect(scan_, &QPushButton::clicked, this, &TKWPForm::StartScan);
}

TKWPForm::~TKWPForm() {
    research_.reset();
    scanner_.reset();
}

bool TKWPForm::Busy() const {
    return (research_ && research_->Running()) || (scanner_ && scanner_->Running());
}

void TKWPForm::SetBusy(bool busy) {
    start_->setEnabled(!busy);
    scan_->setEnabled(!busy);
}

void TKWPForm::Start() {
    // One research or scan thread at a time: they share the link.
    if (Busy()) return;
    ResearchInput input;
    input.Address = address_->text().toStdString();
    input.Init = init_->isChecked();
    input.Request = request_->text().toStdString();
    input.Loop = loop_->isChecked();
    input.StepByte = step_->text().trimmed().toStdString();
    research_ = std::make_unique<Research>(link_, *this, input);
    SetBusy(true);
    research_->Start();
}

void TKWPForm::StartScan() {
    if (Busy()) return;
    scanner_ = std::make_unique<ScanAddr>(link_, *this, address_->text().toStdString());
    SetBusy(true);
    scanBar_->setValue(0);
    scanBar_->show();
    scanner_->Start();
}

void TKWPForm::Stop() {
    if (research_) research_->Terminate();
    if (scanner_) scanner_->Terminate();
}

void TKWPForm::AddLine(const std::string& text) {
    RunInGui(this, [this, &text] { pane_->appendPlainText(QString::fromStdString(text)); });
}

void TKWPForm::SetLine(int index, const std::string& text) {
    RunInGui(this, [this, index, &text] {
        QTextBlock block = pane_->document()->findBlockByNumber(index);
        if (!block.isValid()) return;
        QTextCursor cursor(block);
        cursor.movePosition(QTextCursor::StartOfBlock);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.insertText(QString::fromStdString(text));
    });
}

void TKWPForm::ClearLines() {
    RunInGui(this, [this] { pane_->clear(); });
}

void TKWPForm::ScanProgress(int done, int total) {
    RunInGui(this, [this, done, total] {
        scanBar_->setRange(0, total);
        scanBar_->setValue(done);
    });
}

void TKWPForm::Ended() {
    RunInGui(this, [this] {
        SetBusy(false);
        scanBar_->hide();
    });
}

void TKWPForm::Closing(int) {
    StopAndWait(research_.get());
    StopAndWait(scanner_.get());
}

} // namespace velmotra
