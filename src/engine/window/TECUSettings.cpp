// The engine window's settings file, one per unit type: where the window was, the page, the lists'
// choices and the two user sets.

#include "TECU.h"

#include "ActuatorPanel.h"
#include "ParamSelection.h"

#include "engine/EngineProfile.h"
#include "core/AppContext.h"

#include <QComboBox>
#include <QDir>
#include <QScreen>
#include <QSettings>
#include <QTabWidget>

namespace velmotra {

namespace {

// Restores a list's choice only where the list has it.
void RestoreIndex(QComboBox* list, const QVariant& index) {
    // A non-integer value, or one outside the list (for example 7 for a five-item list), leaves
    // the current choice as it is.
    bool ok = false;
    const int value = index.toInt(&ok);
    if (ok && value >= 0 && value < list->count()) list->setCurrentIndex(value);
}

} // namespace

// Empty without a profile; otherwise the profile's SettingsFile name is resolved inside the
// program directory, giving each unit type its own file.
QString TECU::SettingsPath() const {
    if (!profile_) return {};
    return QDir(QString::fromStdString(app_.ProgramDir.string()))
        .filePath(QString::fromUtf8(profile_->SettingsFile.data(),
                                    static_cast<qsizetype>(profile_->SettingsFile.size())));
}

// The combo boxes by their number in the settings file: actuators (table), y, x, table sets, graph sets,
// actuators (graphs).
void TECU::LoadSettings() {
    // All keys live in the TECU group. ComboList10 holds the table user set and ComboList9 the
    // graph set, each parsed against its list's item count.
    QSettings file(SettingsPath(), QSettings::IniFormat);
    file.beginGroup(QStringLiteral("TECU"));
    const int paramCount = profile_ ? static_cast<int>(profile_->CheckListItems.size()) : 0;
    const int graphCount = profile_ ? static_cast<int>(profile_->GraphListItems.size()) : 0;
    tableUserSet_ =
        ParseSetText(file.value(QStringLiteral("ComboList10.Caption")).toString().toStdString(), paramCount);
    graphUserSet_ =
        ParseSetText(file.value(QStringLiteral("ComboList9.Caption")).toString().toStdString(), graphCount);
    // A file holding more graph entries than GraphLimit is cut to the first GraphLimit.
    if (graphUserSet_.size() > GraphLimit) graphUserSet_.resize(GraphLimit);
    // This order must match SaveSettings, because key number i+1 names the same box in both.
    const QComboBox* lists[] = {
        tableActuators_->List(), yList_, xList_, tableSelection_->Selector(), graphSelection_->Selector(),
        graphActuators_->List()};
    for (int i = 0; i < 6; ++i)
        RestoreIndex(const_cast<QComboBox*>(lists[i]),
                     file.value(QStringLiteral("ComboBox%1.ItemIndex").arg(i + 1)));
    // A saved page that is out of range or hidden for this profile, such as the extra page on a
    // unit without it, falls back to the table page.
    const int page = file.value(QStringLiteral("PageControl2.ActivePage"), PageTable).toInt();
    if (page >= 0 && page < pages_->count() && pages_->isTabVisible(page))
        pages_->setCurrentIndex(page);
    else
        pages_->setCurrentIndex(PageTable);
    // Each missing key defaults to the current geometry, and a zero or negative size is not
    // applied.
    const QRect geometry(file.value(QStringLiteral("Left"), x()).toInt(),
                         file.value(QStringLiteral("Top"), y()).toInt(),
                         file.value(QStringLiteral("Width"), width()).toInt(),
                         file.value(QStringLiteral("Height"), height()).toInt());
    if (geometry.width() > 0 && geometry.height() > 0) setGeometry(geometry);
    file.endGroup();
}

void TECU::SaveSettings() const {
    if (!profile_) return;
    QSettings file(SettingsPath(), QSettings::IniFormat);
    file.beginGroup(QStringLiteral("TECU"));
    file.setValue(QStringLiteral("Height"), height());
    file.setValue(QStringLiteral("Left"), x());
    file.setValue(QStringLiteral("PixelsPerInch"), logicalDpiX());
    file.setValue(QStringLiteral("Top"), y());
    file.setValue(QStringLiteral("Width"), width());
    // Stored as 2 for maximized, 1 for minimized and 0 otherwise.
    file.setValue(QStringLiteral("WindowState"), isMaximized() ? 2 : isMinimized() ? 1 : 0);
    file.setValue(QStringLiteral("PageControl2.ActivePage"), pages_->currentIndex());
    const QComboBox* lists[] = {
        tableActuators_->List(), yList_, xList_, tableSelection_->Selector(), graphSelection_->Selector(),
        graphActuators_->List()};
    for (int i = 0; i < 6; ++i)
        file.setValue(QStringLiteral("ComboBox%1.ItemIndex").arg(i + 1), lists[i]->currentIndex());
    file.setValue(QStringLiteral("ComboList9.Caption"), QString::fromStdString(SetText(graphUserSet_)));
    file.setValue(QStringLiteral("ComboList10.Caption"), QString::fromStdString(SetText(tableUserSet_)));
    file.endGroup();
}

} // namespace velmotra
