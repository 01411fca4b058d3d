#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>

class DBGrid;

// A record grid's answers to the pointer and to moves of the current cell: the grid's title line
// for the current cell, the remembered column, a click on a column header, moving a column, and
// highlighting a run of rows by dragging a cell from one visible row to another.

// What the handlers need of the window around the grid.  Hooks left empty do nothing.
struct GridMouseHooks {
    std::function<void()> hideFloaters;           // leaves the window's floating editors
    std::function<void(int col)> rememberColumn;  // the slot's current grid column
    std::function<void()> selectionChanged;       // the window's selection count and menus
    // The grid's title line for column `col` of the current record.
    std::function<QString(int col)> title;
    // The current column moved from `lastCol` (-1 for none) to `col`.
    std::function<void(int lastCol, int col)> columnEntered;
    // A column is being moved to another place.
    std::function<void()> columnMoved;
    // The records' name in the status prompts ("Vosta Labels").
    QString recordsName;
    // The log source of an error in handler `handler` ("RowColChange", "DragDrop" ...).
    std::function<QString(const char* handler)> logSource;
};

class GridMouse : public QObject {
    Q_OBJECT
public:
    GridMouse(DBGrid* grid, GridMouseHooks hooks);

    void rowColChange(const QByteArray& lastRow, int lastCol);
    void headClick(int colIndex);
    void colMove(int position, bool& cancel);
    void selChange(bool& cancel);
    void mouseDown(int button, int shift, double x, double y);
    void mouseMove(int button, int shift, double x, double y);
    void dragCell(int splitIndex, const QByteArray& rowBookmark, int colIndex);
    void dragDrop(QObject* source, double x, double y);

private:
    void logTrapped(const std::exception& error, const char* handler) const;

    DBGrid* grid_;
    GridMouseHooks hooks_;
    int dragStartRow_ = -1;
};
