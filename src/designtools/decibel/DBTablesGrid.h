#pragma once
#include <QAbstractTableModel>
#include <QColor>
#include <QPointer>
#include <QTableView>
#include <vector>

#include "designtools/decibel/DBTableArray.h"

class QLabel;
class QLineEdit;

// A grid column over one cell of the decibel table's rows.  Width in twips.
struct DBTablesColumn {
    QString Caption;
    double Width = 0;
    bool Locked = true;
    bool Visible = true;
    QColor BackColor;
};

// How the current cell is marked: a solid frame, nothing, or an editor floating over it.
enum DBTablesMarquee { dbtSolidCellBorder = 1, dbtNoMarquee = 5, dbtFloatingEditor = 6 };

class DBTablesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    DBTablesModel(DBTableArray& data, std::vector<DBTablesColumn>& columns, QObject* parent);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    void reset();
    void refresh();

signals:
    // An edit of a cell has been written to the table.
    void cellWritten(int row, int column);

private:
    DBTableArray& data_;
    std::vector<DBTablesColumn>& columns_;
};

// The decibel calculator's grid: it shows the table it is bound to, a column per entry of
// Columns, and writes a cell edit back into the table (AfterColUpdate).  Keys typed into a cell
// editor pass KeyPress first.
class DBTablesGrid : public QTableView {
    Q_OBJECT
public:
    DBTablesGrid(DBTableArray& data, QWidget* parent);

    std::vector<DBTablesColumn>& Columns() { return columns_; }
    // Shows the table anew with the columns as they stand.
    void ReBind();
    // Shows the values anew.
    void Refresh();

    int Col() const { return currentIndex().column(); }
    int Row() const { return currentIndex().row(); }
    void MoveFirst();
    void MoveLast();
    void MoveRelative(int rows);

    int MarqueeStyle() const { return marquee_; }
    void setMarqueeStyle(int style);
    // Writes an edit still open in a cell.
    void Update();
    // The current cell's text: the editor's while it is open.
    QString Text() const;
    // The text selected in the open editor.
    QString SelText() const;
    // Delivers PostEvent(msgId) later, from the event loop.
    void PostMsg(int msgId);

    QString Tag;

    // The title line shown above the column headers; none while empty.
    void setCaption(const QString& caption);

signals:
    void RowColChange();
    void KeyPress(int& keyAscii);
    // An edit of a cell of the row has been written to the table (the current cell may have
    // moved on already).
    void AfterColUpdate(int row, int colIndex);
    void PostEvent(int msgId);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void updateGeometries() override;

private:
    // Passes the key through KeyPress; false when it was refused.
    bool keyPassed(QKeyEvent* event);
    void openFloatingEditor();
    friend class DBTablesDelegate;

    std::vector<DBTablesColumn> columns_;
    DBTablesModel* model_;
    int marquee_ = dbtSolidCellBorder;
    // The cell editor while one is open.
    QPointer<QLineEdit> editor_;
    QLabel* caption_ = nullptr;
};
