/*
 * Builds a captioned panel with a set selector, a checkable list and one or two buttons, all
 * placed by hand in resizeEvent. The owner reaches the widgets through accessors. Each change made
 * here runs under a QSignalBlocker, so only the user's own ticks reach the owner's itemChanged
 * handler.
 */
#include "ParamSelection.h"

#include "widgets/Scale.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

namespace velmotra {

ParamSelection::ParamSelection(bool selectAll, const QString& userItem, QWidget* parent)
    : CaptionFrame(QStringLiteral("Выбор отображаемых параметров"), parent) {
    // The nine numbered sets take indexes 0 to 8, so the user item always lands at index 9.
    selector_ = new QComboBox(this);
    for (int i = 1; i <= 9; ++i)
        selector_->addItem(QStringLiteral("Набор параметров %1").arg(i));
    selector_->addItem(userItem);
    list_ = new QListWidget(this);
    clear_ = new QPushButton(QStringLiteral("Убрать ВСЕ"), this);
    // Without selectAll this pointer stays null, and resizeEvent and SetEditable test it before
    // use.
    if (selectAll) selectAll_ = new QPushButton(QStringLiteral("Выбрать ВСЕ"), this);
}

void ParamSelection::resizeEvent(QResizeEvent* event) {
    CaptionFrame::resizeEvent(event);
    const int margin = Scaled(4);
    const int line = Scaled(22);
    const int inner = width() - 2 * margin;
    selector_->setGeometry(margin, Top() + margin, inner, line);
    const int buttons = height() - margin - line;
    list_->setGeometry(margin, Top() + 2 * margin + line, inner, buttons - Top() - 3 * margin - line);
    if (selectAll_) {
        selectAll_->setGeometry(margin, buttons, inner / 2 - 2, line);
        clear_->setGeometry(margin + inner / 2 + 2, buttons, inner / 2 - 2, line);
    } else {
        clear_->setGeometry(margin, buttons, inner, line);
    }
}

void ParamSelection::SetItems(const QStringList& items) {
    const QSignalBlocker quiet(list_);
    list_->clear();
    for (const QString& text : items) {
        auto* item = new QListWidgetItem(text, list_);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

void ParamSelection::Tick(const std::vector<int>& members) {
    const QSignalBlocker quiet(list_);
    for (int i = 0; i < list_->count(); ++i)
        list_->item(i)->setCheckState(Qt::Unchecked);
    // Indexes outside the list are skipped, and a repeated index just ticks the same row again.
    for (const int member : members)
        if (member >= 0 && member < list_->count()) list_->item(member)->setCheckState(Qt::Checked);
}

std::vector<bool> ParamSelection::Ticked() const {
    std::vector<bool> ticked(static_cast<std::size_t>(list_->count()));
    for (int i = 0; i < list_->count(); ++i)
        ticked[static_cast<std::size_t>(i)] = list_->item(i)->checkState() == Qt::Checked;
    return ticked;
}

void ParamSelection::SetEditable(bool editable) {
    list_->setEnabled(editable);
    clear_->setEnabled(editable);
    if (selectAll_) selectAll_->setEnabled(editable);
}

void ParamSelection::TickAll() {
    const QSignalBlocker quiet(list_);
    for (int i = 0; i < list_->count(); ++i)
        list_->item(i)->setCheckState(Qt::Checked);
}

} // namespace velmotra
