#pragma once
#include <QDialog>
#include <array>

#include "library/PickList.h"

class QListWidget;
class QPushButton;

// The pick list: a small modal window that any caller fills through its inputs (PickList), shows
// modally and reads back through its outputs once it has closed.  The list keeps the order of the
// text; the first item is selected when the window opens.  Ok (or a double click on an item)
// picks the selected item, Details picks it and asks for the entry's details, Cancel (or Esc)
// picks nothing; Ok or Details without a selected item count as a cancel.
class FM_Browse : public QDialog, public PickList {
    Q_OBJECT
public:
    explicit FM_Browse(QWidget* parent = nullptr);

    void showModal() override;

    // Esc, and any close not made by a button, act as Cancel.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void formLoad();
    void loadFailed();
    // Ok (details false) or Details (true) on the selected item.
    void choose(bool details);
    void arrange();

    QListWidget* Lst_Browse = nullptr;
    std::array<QPushButton*, 4> Cmd_Action{};
    bool loaded_ = false;
};
