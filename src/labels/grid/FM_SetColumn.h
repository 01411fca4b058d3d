#pragma once
#include <QDialog>
#include <QPointer>

class DBGrid;
class QListWidget;
class QPushButton;

// "Set Column Options": shows, hides and reorders the columns of a label grid.  Every change
// applies to the grid at once.  The list shows one line per column in display order.
class FM_SetColumn : public QDialog {
    Q_OBJECT
public:
    // Buttons by their index: 0 Close, 1 Show/Hide, 2 Move Up, 3 Move Down, 4 Show All,
    // 5 Hide All, 6 Default.
    enum Action { kClose = 0, kToggle, kMoveUp, kMoveDown, kShowAll, kHideAll, kDefault, kActionCount };

    explicit FM_SetColumn(DBGrid* grid, QWidget* parent = nullptr);

    QListWidget* Lst_Fields = nullptr;
    QPushButton* Cmd_Action[kActionCount] = {};

    // Runs button `index` as a click on it does.
    void Cmd_Action_Click(int index);
    // Fills the list again and selects the line at the same position (the first when none was).
    void ColumnListRefresh();

private:
    void selectionChanged();
    // The column shown at the selected line, or -1.
    int selectedColumn() const;

    QPointer<DBGrid> IGrid;
};
