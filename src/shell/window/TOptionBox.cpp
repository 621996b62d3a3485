/*
 * Runs the options dialog. Its controls write into the settings in effect (app_.Settings) as soon
 * as they change, while option.cfg is written only when OK runs Save. The adapter kind and the
 * ELM327 rate live in a separate adapter file, which is read at construction and on every
 * non-accepted close. A close without OK also puts the controls back to the saved record, and
 * through their handlers the settings in effect follow. The tuning button starts an
 * InitParam_Thread with this dialog as its view, and its end call puts any found pulse width into
 * a hidden field.
 */
#include "TOptionBox.h"

#include "widgets/Look.h"

#include "core/AppContext.h"

#include "link/AdapterFile.h"
#include "link/PortList.h"
#include "shell/InitParam_Thread.h"
#include "widgets/GuiThread.h"
#include "widgets/ProgressSteps.h"
#include "widgets/ThreadWait.h"
#include "widgets/WindowFrame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>

namespace velmotra {

namespace {

// Range, step and starting value all come from the setting's info, so the box cannot hold a value
// outside that range.
QSpinBox* NumberField(QWidget* parent, SettingId id, int x, int y) {
    const auto& info = InfoOf(id);
    auto* spin = new QSpinBox(parent);
    spin->setRange(info.Min, info.Max);
    spin->setSingleStep(info.Step);
    spin->setValue(info.Default);
    spin->setGeometry(x, y, 72, 24);
    return spin;
}

// Two-line captions pass a taller height.
QLabel* Label(QWidget* parent, const QString& text, int x, int y, int width, int height = 20) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(x, y, width, height);
    return label;
}

} // namespace

TOptionBox::TOptionBox(AppContext& app, QWidget* parent) : ZoomDialog(parent), app_(app) {
    // One row taller than the K-line alone needs: the adapter kind and the ELM327's speed.
    FrameWindow(this, QStringLiteral(" Настройка параметров"), 380, 275, Backdrop::None);
    // There is no backdrop picture, so the window is filled with a grey palette.
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, SettingsGrey);
    setPalette(grey);

    Label(this, QStringLiteral("Порт:"), 12, 10, 160);
    port_ = new QComboBox(this);
    for (const auto& entry : PortList())
        port_->addItem(QString::fromUtf8(entry.Caption.data(), int(entry.Caption.size())));
    // Wide enough for the longest entry, "Виртуальный автомобиль".
    port_->setGeometry(12, 30, 186, 24);
    Label(this, QStringLiteral("Скорость передачи данных:"), 206, 10, 170);
    speed_ = new QComboBox(this);
    for (auto speed : SpeedList())
        speed_->addItem(QString::fromUtf8(speed.data(), int(speed.size())));
    speed_->setGeometry(206, 30, 90, 24);

    Label(this, QStringLiteral("Цикл инициализации:"), 12, 64, 200);
    initCycle_ = NumberField(this, SettingId::InitCycle, 296, 62);
    // The carriage return is removed so that only the line feed breaks the caption.
    Label(this, QStringLiteral("Желаемый интервал \r\nмежду запросами тестера (мс):").remove('\r'), 12, 88,
          270, 34);
    requestInterval_ = NumberField(this, SettingId::RequestInterval, 296, 94);
    Label(this, QStringLiteral("Интервал P3 (мс):"), 12, 128, 200);
    p3_ = NumberField(this, SettingId::P3Interval, 296, 126);
    Label(this, QStringLiteral("Количество попыток соединения:"), 12, 156, 270);
    attempts_ = NumberField(this, SettingId::ConnectAttempts, 296, 154);
    // A hidden field that holds the pulse width as text. Only tuning and the record loaders set
    // it, and its handler passes valid values on.
    pulseWidth_ = new QLineEdit(QString::number(InfoOf(SettingId::PulseWidth).Default), this);
    pulseWidth_->hide();

    dtr_ = new QCheckBox(QStringLiteral("DTR"), this);
    dtr_->setGeometry(12, 184, 60, 20);
    rts_ = new QCheckBox(QStringLiteral("RTS"), this);
    rts_->setGeometry(80, 184, 60, 20);
    auto* band = new QFrame(this);
    band->setGeometry(146, 182, 226, 24);
    band->setStyleSheet(HintBandStyle());
    altInit_ = new QCheckBox(QStringLiteral("Альтернативная инициализация"), this);
    altInit_->setGeometry(152, 184, 216, 20);

    Label(this, QStringLiteral("Адаптер:"), 12, 214, 60);
    adapter_ = new QComboBox(this);
    adapter_->addItem(QStringLiteral("K-line"));
    adapter_->addItem(QStringLiteral("ELM327"));
    adapter_->setGeometry(72, 212, 100, 24);
    Label(this, QStringLiteral("Скорость ELM327:"), 184, 214, 112);
    elmBaud_ = new QComboBox(this);
    // Each entry carries its rate as item data, which the ELM327 handler and ShowAdapterFile read
    // rather than the caption.
    for (const auto baud : ElmBauds)
        elmBaud_->addItem(QString::number(baud), baud);
    elmBaud_->setGeometry(296, 212, 78, 24);

    tuning_ = new QPushButton(QStringLiteral("Настройка параметров инициализации"), this);
    tuning_->setGeometry(6, 242, 248, 26);
    // Placed where the tuning button is. BeginTuning hides that button while the bar runs.
    progress_ = NewProgressBar(this, QRect(6, 244, 248, 22));
    progress_->setRange(0, InitParam_Thread::Steps);
    ok_ = new QPushButton(QStringLiteral("ОК"), this);
    ok_->setGeometry(258, 242, 54, 26);
    cancel_ = new QPushButton(QStringLiteral("Отмена"), this);
    cancel_->setGeometry(316, 242, 58, 26);
    // Enter in a number field saves what was typed. Left to itself the dialog would make its first button
    // the default one, and that starts half a minute of traffic on the line.
    ok_->setDefault(true);

    // The controls are the settings in effect.
    auto bind = [this](QSpinBox* spin, SettingId id) {
        connect(spin, &QSpinBox::valueChanged, this, [this, id](int value) { app_.Settings.Set(id, value); });
    };
    // These connections are made after every control has its first value, so building the dialog
    // writes nothing into app_.Settings. Later changes, including those from LoadFromRecord, do
    // write to it.
    bind(initCycle_, SettingId::InitCycle);
    bind(requestInterval_, SettingId::RequestInterval);
    bind(p3_, SettingId::P3Interval);
    bind(attempts_, SettingId::ConnectAttempts);
    connect(port_, &QComboBox::currentIndexChanged, this,
            [this](int i) { app_.Settings.Set(SettingId::PortIndex, i); });
    connect(speed_, &QComboBox::currentIndexChanged, this,
            [this](int i) { app_.Settings.Set(SettingId::BaudIndex, i); });
    connect(pulseWidth_, &QLineEdit::textChanged, this, [this](const QString& text) {
        bool ok = false;
        const int width = text.toInt(&ok);
        // Text that is not a number, or is out of range, is ignored, and the setting in effect
        // keeps its previous width.
        if (ok && InRange(SettingId::PulseWidth, width)) app_.Settings.Set(SettingId::PulseWidth, width);
    });
    auto bindBox = [this](QCheckBox* box, SettingId id) {
        connect(box, &QCheckBox::toggled, this, [this, id](bool on) { app_.Settings.Set(id, on ? 1 : 0); });
    };
    bindBox(dtr_, SettingId::Dtr);
    bindBox(rts_, SettingId::Rts);
    bindBox(altInit_, SettingId::AltInit);
    // Alternative initialisation disables tuning. EndTuning applies the same rule again after a
    // run.
    connect(altInit_, &QCheckBox::toggled, tuning_, [this](bool on) { tuning_->setEnabled(!on); });
    connect(adapter_, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Index 1 is ELM327. Anything else, including -1 for no item, means K-line.
        app_.Settings.Adapter = i == 1 ? int(AdapterKind::Elm327) : int(AdapterKind::KLine);
        // The speed of the serial side matters only to an ELM327.
        elmBaud_->setEnabled(i == 1);
    });
    connect(elmBaud_, &QComboBox::currentIndexChanged, this,
            [this](int i) { app_.Settings.ElmBaud = elmBaud_->itemData(i).toInt(); });
    // Starts the adapter controls and the settings in effect from the adapter file, passing the
    // notifier.
    ShowAdapterFile(&app_.Notifier);

    connect(ok_, &QPushButton::clicked, this, &TOptionBox::Save);
    connect(cancel_, &QPushButton::clicked, this, &TOptionBox::reject);
    connect(tuning_, &QPushButton::clicked, this, &TOptionBox::StartTuning);
}

TOptionBox::~TOptionBox() {
    // The thread may be waiting for this window's thread in a synchronous call: a plain join would hang.
    StopAndWait(tuningThread_.get());
}

// Looks up only the four spin-box settings. Any other id gives nullptr.
QSpinBox* TOptionBox::Spin(SettingId id) const {
    const std::pair<SettingId, QSpinBox*> fields[] = {{SettingId::InitCycle, initCycle_},
                                                      {SettingId::RequestInterval, requestInterval_},
                                                      {SettingId::P3Interval, p3_},
                                                      {SettingId::ConnectAttempts, attempts_}};
    for (const auto& [field, spin] : fields)
        if (field == id) return spin;
    return nullptr;
}

bool TOptionBox::DtrChecked() const {
    return dtr_->isChecked();
}
bool TOptionBox::RtsChecked() const {
    return rts_->isChecked();
}
bool TOptionBox::AltInitChecked() const {
    return altInit_->isChecked();
}

void TOptionBox::LoadFromRecord(const Settings& record) {
    ShowRecordFields(record);
    // Only a stored 1 counts as checked.
    dtr_->setChecked(record[SettingId::Dtr] == 1);
    rts_->setChecked(record[SettingId::Rts] == 1);
    altInit_->setChecked(record[SettingId::AltInit] == 1);
}

void TOptionBox::ShowRecordFields(const Settings& record) {
    // Setting each control fires its handler, so the settings in effect follow wherever a value
    // actually changes.
    port_->setCurrentIndex(record[SettingId::PortIndex]);
    speed_->setCurrentIndex(record[SettingId::BaudIndex]);
    initCycle_->setValue(record[SettingId::InitCycle]);
    requestInterval_->setValue(record[SettingId::RequestInterval]);
    p3_->setValue(record[SettingId::P3Interval]);
    attempts_->setValue(record[SettingId::ConnectAttempts]);
    pulseWidth_->setText(QString::number(record[SettingId::PulseWidth]));
}

void TOptionBox::CopyRecordFields() {
    // Without a valid saved record, the controls keep whatever the user left in them.
    if (app_.SavedSettings.Valid) ShowRecordFields(app_.SavedSettings.Record);
}

void TOptionBox::Closing(int result) {
    StopAndWait(tuningThread_.get());
    // A cancelled or closed dialog drops its edits: the controls go back to the saved record and
    // to the adapter file. An accepted one keeps them.
    if (result != QDialog::Accepted) {
        CopyRecordFields();
        ShowAdapterFile();
    }
}

std::filesystem::path TOptionBox::AdapterPath() const {
    return app_.SettingsPath().parent_path() / AdapterFileName;
}

void TOptionBox::ShowAdapterFile(Notifier* notifier) {
    SettingsInEffect saved;
    LoadAdapterFile(AdapterPath(), saved, notifier);
    // Anything but ELM327 in the file shows as K-line.
    adapter_->setCurrentIndex(saved.Adapter.load() == int(AdapterKind::Elm327) ? 1 : 0);
    // A rate missing from the list makes findData return -1, so the first entry is shown instead.
    elmBaud_->setCurrentIndex(std::max(0, elmBaud_->findData(saved.ElmBaud.load())));
    // Written directly because setCurrentIndex sends no signal when the index already matches.
    app_.Settings.Adapter = saved.Adapter.load();
    app_.Settings.ElmBaud = saved.ElmBaud.load();
    // Set again here because an unchanged index does not reach the adapter handler.
    elmBaud_->setEnabled(adapter_->currentIndex() == 1);
}

void TOptionBox::Save() {
    Settings& record = app_.SavedSettings.Record;
    record[SettingId::PortIndex] = port_->currentIndex();
    record[SettingId::BaudIndex] = speed_->currentIndex();
    record[SettingId::InitCycle] = initCycle_->value();
    record[SettingId::RequestInterval] = requestInterval_->value();
    record[SettingId::P3Interval] = p3_->value();
    // Taken from the settings in effect, which the hidden field's handler keeps in step with any
    // valid text.
    record[SettingId::PulseWidth] = app_.Settings.Get(SettingId::PulseWidth);
    record[SettingId::Dtr] = dtr_->isChecked() ? 1 : 0;
    record[SettingId::Rts] = rts_->isChecked() ? 1 : 0;
    record[SettingId::AltInit] = altInit_->isChecked() ? 1 : 0;
    record[SettingId::ConnectAttempts] = attempts_->value();
    // A failed write keeps the dialog open and leaves the adapter file as it was.
    if (!app_.SavedSettings.Save(app_.SettingsPath(), app_.Notifier)) return;
    // option.cfg keeps its ten fields; the adapter's choice goes beside it.
    SaveAdapterFile(AdapterPath(), app_.Settings);
    accept();
}

void TOptionBox::StartTuning() {
    // Ignored while a run is going. A finished thread is joined before a new one replaces it.
    WaitForEndingThreads();
    if (tuningThread_ && tuningThread_->Running()) return;
    StopAndWait(tuningThread_.get());
    tuningThread_ = std::make_unique<InitParam_Thread>(app_.Link, *this);
    tuningThread_->Start();
}

void TOptionBox::BeginTuning(int range) {
    RunInGui(this, [this, range] {
        // OK and a second start stay blocked for the whole run.
        ok_->setEnabled(false);
        tuning_->setEnabled(false);
        tuning_->hide();
        StartProgress(progress_, range);
    });
}

void TOptionBox::StepTuning() {
    RunInGui(this, [this] { AdvanceProgress(progress_); });
}

void TOptionBox::EndTuning(bool found, int width) {
    RunInGui(this, [this, found, width] {
        // The new text passes through the field's handler into the settings in effect. A failed
        // run keeps the old width.
        if (found) pulseWidth_->setText(QString::number(width));
        ok_->setEnabled(true);
        // Alternative initialisation still blocks tuning after a run.
        tuning_->setEnabled(!altInit_->isChecked());
        tuning_->show();
        progress_->hide();
    });
}

} // namespace velmotra
