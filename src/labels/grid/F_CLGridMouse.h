#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>

class DBGrid;
class QuickViewPanel;

// The label grid's answers to the pointer and to moves of the current cell: the title line
// naming the current label and column, the remembered column, the quick view's mark of the
// current column, a click on a column header, moving a column, and highlighting a run of rows
// by dragging a cell from one visible row to another.

// "Cable ID: " and the Cable ID padded to 30 characters, then "        Editing: " and the
// current column's caption.
QString CLGridTitle(const QString& cableId, const QString& columnCaption);

// What the handlers need of the window around the grid.
struct CLGridMouseHooks {
    std::function<void()> hideFloaters;           // the type-ahead editors
    std::function<void(int col)> rememberColumn;  // the slot's current grid column
    std::function<void()> selectionChanged;       // SetLabChanged with the window's DataChanged
    std::function<QuickViewPanel*()> shownQuickView;  // the quick view while it is switched on
};

class CLGridMouse : public QObject {
    Q_OBJECT
public:
    CLGridMouse(DBGrid* grid, CLGridMouseHooks hooks);

    void rowColChange(const QByteArray& lastRow, int lastCol);
    void headClick(int colIndex);
    void colMove(int position, bool& cancel);
    void selChange(bool& cancel);
    void mouseDown(int button, int shift, double x, double y);
    void mouseMove(int button, int shift, double x, double y);
    void dragCell(int splitIndex, const QByteArray& rowBookmark, int colIndex);
    void dragDrop(QObject* source, double x, double y);

    // The visible row where the last cell drag began.
    int dragStartRow() const { return dragStartRow_; }

private:
    DBGrid* grid_;
    CLGridMouseHooks hooks_;
    int dragStartRow_ = -1;
};
