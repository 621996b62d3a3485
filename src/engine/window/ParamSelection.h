#pragma once

#include "widgets/CaptionFrame.h"

#include <vector>

class QComboBox;
class QListWidget;
class QPushButton;

namespace velmotra {

// "Выбор отображаемых параметров": the set selector, the check list and its buttons ("Выбрать ВСЕ" only
// on the table page).
class ParamSelection : public CaptionFrame {
public:
    ParamSelection(bool selectAll, const QString& userItem, QWidget* parent);

    void SetItems(const QStringList& items);
    // Ticks exactly the members given, without reporting an edit.
    void Tick(const std::vector<int>& members);
    std::vector<bool> Ticked() const;
    void SetEditable(bool editable);
    void TickAll();

    QComboBox* Selector() const { return selector_; }
    QListWidget* List() const { return list_; }
    QPushButton* SelectAllButton() const { return selectAll_; }
    QPushButton* ClearButton() const { return clear_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QComboBox* selector_;
    QListWidget* list_;
    QPushButton* selectAll_ = nullptr;
    QPushButton* clear_;
};

} // namespace velmotra
