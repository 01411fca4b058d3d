#pragma once
#include <QPointer>
#include <QTableView>
#include <vector>

#include "platform/ui/FlexGridModel.h"

class QToolButton;
class FlexSelectionModel;

// How an assignment to the current cell's text or look spreads: to the current cell only, or
// to every cell of the selection.
enum FlexFillStyle { flexFillSingle = 0, flexFillRepeat = 1 };

// Whether cells can be edited: never, from the keyboard, or from the keyboard and the mouse.
enum FlexEditable { flexEDNone = 0, flexEDKbd = 1, flexEDKbdMouse = 2 };

// Merging of equal neighbouring cells in the columns and rows that allow it.
enum FlexMergeCells { flexMergeNever = 0, flexMergeFree = 1 };

// Row orders: "generic" compares numbers by value and other texts alphabetically.  Sorting
// with flexSortUseColSort takes each key column's own order.
enum FlexSort {
    flexSortNone = 0,
    flexSortGenericAscending = 1,
    flexSortGenericDescending = 2,
    flexSortUseColSort = 10,
};

// What AutoSize fits: column widths to the widest text, or row heights to the tallest.
enum FlexAutoSizeMode { flexAutoSizeColWidth = 0, flexAutoSizeRowHeight = 1 };

// A combo list of exactly this text gives the current cell an ellipsis button that raises
// CellButtonClick instead of a drop-down list.
inline const QString kFlexCellButtonList = QStringLiteral("...");

// An unbound grid of text cells addressed by row and column, fixed rows and columns included.
// Fixed rows stay at the top and fixed columns at the left while the rest scrolls; they are
// never selected by the user.  Sizes and positions are in twips.  An index out of range raises
// VbError 381.
class FlexGrid : public QTableView {
    Q_OBJECT
public:
    explicit FlexGrid(QWidget* parent = nullptr);
    ~FlexGrid() override;

    // Size.
    int Rows() const;
    void setRows(int rows);
    int Cols() const;
    void setCols(int cols);
    int FixedRows() const;
    void setFixedRows(int rows);
    int FixedCols() const;
    void setFixedCols(int cols);

    // Cell texts.
    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    // The numeric value of a cell's text (0 when it holds no number).
    double ValueMatrix(int row, int col) const;
    // The current cell's text; setting it with flexFillRepeat fills the whole selection.
    QString Text() const;
    void setText(const QString& text);
    // Cells by index Cols * row + col.
    QString TextArray(int index) const;
    void setTextArray(int index, const QString& text);
    // The selection's texts: TAB between cells, CR between rows.  Setting it lays the text
    // over the selection from its top-left cell; a selected cell the text does not reach is
    // emptied and text beyond the selection is dropped.
    QString Clip() const;
    void setClip(const QString& text);

    // Any cell setting over an inclusive range (row2/col2 -1: the single cell).
    QVariant Cell(FlexCellSetting setting, int row, int col) const;
    void setCell(FlexCellSetting setting, int row1, int col1, int row2, int col2, const QVariant& value);
    void setCell(FlexCellSetting setting, int row, int col, const QVariant& value);

    // The current cell's look; setting it with flexFillRepeat sets the whole selection.
    QColor CellBackColor() const;
    void setCellBackColor(const QColor& color);
    QColor CellForeColor() const;
    void setCellForeColor(const QColor& color);
    QString CellFontName() const;
    void setCellFontName(const QString& name);
    double CellFontSize() const;
    void setCellFontSize(double points);
    bool CellFontBold() const;
    void setCellFontBold(bool bold);
    bool CellFontItalic() const;
    void setCellFontItalic(bool italic);
    bool CellFontUnderline() const;
    void setCellFontUnderline(bool underline);
    bool CellFontStrikethru() const;
    void setCellFontStrikethru(bool strikethru);
    int CellAlignment() const;
    void setCellAlignment(int alignment);
    QPixmap CellPicture() const;
    void setCellPicture(const QPixmap& picture);
    int CellPictureAlignment() const;
    void setCellPictureAlignment(int alignment);
    int FillStyle() const { return m_fillStyle; }
    void setFillStyle(int style) { m_fillStyle = style; }

    // Columns.  ColWidth(-1) and RowHeight(-1) set every column or row.
    int ColWidth(int col) const;
    void setColWidth(int col, int twips);
    int ColWidthMax() const { return m_colWidthMax; }
    void setColWidthMax(int twips) { m_colWidthMax = twips; }
    bool ColHidden(int col) const;
    void setColHidden(int col, bool hidden);
    QString ColKey(int col) const;
    void setColKey(int col, const QString& key);
    // The column whose key is `key`, -1 when none.
    int ColIndex(const QString& key) const;
    int ColAlignment(int col) const;
    void setColAlignment(int col, int alignment);
    int FixedAlignment(int col) const;
    void setFixedAlignment(int col, int alignment);
    QString ColComboList(int col) const;
    void setColComboList(int col, const QString& list);
    // The number format the column shows numeric texts with (as Format writes them).
    QString ColFormat(int col) const;
    void setColFormat(int col, const QString& format);
    // A column of tick boxes: a cell whose text is "True" shows ticked, any other unticked; the
    // texts stay as they are.
    bool ColTicks(int col) const;
    void setColTicks(int col, bool ticks);
    int ColSort(int col) const;
    void setColSort(int col, int order);
    // Sorts the selected rows, or every scrolling row when the selection lies on one row, keyed
    // on the selected columns from left to right; whole rows move and the current cell and the
    // selection keep their places.
    void setSort(int order);

    // Rows.
    int RowHeight(int row) const;
    void setRowHeight(int row, int twips);
    // The top of a row relative to the grid.
    int RowPos(int row) const;
    // Inserts a row before `row` (-1: after the last); TABs in the text separate its cells.
    void AddItem(const QString& text, int row = -1);
    void RemoveItem(int row);
    // Moves a row to another position, the rows between closing up.
    void setRowPosition(int row, int newPosition);
    // Empties every cell and drops the cells' own look; sizes and settings stay.
    void Clear();
    // The rows from `first` to the present last read their texts from `source` a block of rows
    // at a time, when a cell of theirs is first read (shown, asked for or set).
    void setRowSource(int first, FlexGridModel::RowSource source, int block);
    // The first row from `startRow` (-1: the first non-fixed row) whose cell in `col` holds the
    // text; -1 when none.
    int FindRow(const QString& text, int startRow = -1, int col = 0, bool caseSensitive = true,
                bool fullMatch = true) const;

    // Merging.
    int MergeCells() const { return m_mergeCells; }
    void setMergeCells(int mode);
    bool MergeCol(int col) const;
    void setMergeCol(int col, bool merge);
    bool MergeRow(int row) const;
    void setMergeRow(int row, bool merge);

    // Fitting sizes to the contents, over columns col1 to col2 (-1: col1 only).
    int AutoSizeMode() const { return m_autoSizeMode; }
    void setAutoSizeMode(int mode) { m_autoSizeMode = mode; }
    void AutoSize(int col1, int col2 = -1);

    // The current cell and the selection (from the current cell to RowSel, ColSel).  Setting
    // Row or Col collapses the selection to the new current cell.
    int Row() const;
    void setRow(int row);
    int Col() const;
    void setCol(int col);
    int RowSel() const { return m_rowSel; }
    void setRowSel(int row);
    int ColSel() const { return m_colSel; }
    void setColSel(int col);
    void Select(int row, int col, int rowSel = -1, int colSel = -1);
    bool AllowSelection() const { return m_allowSelection; }
    void setAllowSelection(bool allow);
    // Whether the selection is shown highlighted; without it the current cell shows only a
    // solid frame over its own colours.
    bool HighLight() const { return m_highLight; }
    void setHighLight(bool highLight);
    // Whether that frame is drawn; a grid that only shows figures goes without it.
    bool FocusRect() const { return m_focusRect; }
    void setFocusRect(bool shown);
    int TopRow() const;
    void setTopRow(int row);
    void ShowCell(int row, int col);

    // The current cell's place and size, relative to the grid.
    int CellLeft() const;
    int CellTop() const;
    int CellWidth() const;
    int CellHeight() const;
    // The cell under the mouse pointer, -1 outside the cells.
    int MouseRow() const { return m_mouseRow; }
    int MouseCol() const { return m_mouseCol; }
    // The grid's width.
    int Width() const;

    // Drawing: while off, changes collect and the grid is drawn once when it is switched on.
    bool Redraw() const { return m_redraw; }
    void setRedraw(bool redraw);

    // Grid colours.
    QColor BackColor() const;
    void setBackColor(const QColor& color);
    QColor ForeColor() const;
    void setForeColor(const QColor& color);
    QColor BackColorFixed() const;
    void setBackColorFixed(const QColor& color);
    QColor ForeColorFixed() const;
    void setForeColorFixed(const QColor& color);

    // Editing.  The effective drop-down list of a cell is ComboList when set, else the
    // column's list; items are separated by "|".
    int Editable() const { return m_editable; }
    void setEditable(int editable);
    QString ComboList() const { return m_comboList; }
    void setComboList(const QString& list);
    // The item last chosen from a drop-down list, -1 when none.
    int ComboIndex() const { return m_comboIndex; }
    // The text being edited; ValidateEdit may change what is committed.
    QString EditText() const;
    void setEditText(const QString& text);
    // Opens the editor on the current cell.
    void EditCell();
    // A cell editor is open; setting it false closes the editor, its text kept as a commit keeps it.
    bool EditActive() const { return !m_activeEditor.isNull(); }
    void setEditActive(bool active);

signals:
    void Click();
    void DblClick();
    // Button: 1 left, 2 right, 4 middle; shift: 1 Shift, 2 Ctrl, 4 Alt; x, y in twips.
    void MouseDown(int button, int shift, double x, double y);
    void MouseMove(int button, int shift, double x, double y);
    // A character typed on the grid; set it to 0 to drop it or change it.
    void KeyPress(int& keyAscii);
    // A character typed into the cell editor; set it to 0 to drop it or change it.
    void KeyPressEdit(int row, int col, int& keyAscii);
    void BeforeRowColChange(int oldRow, int oldCol, int newRow, int newCol, bool& cancel);
    void LeaveCell();
    void EnterCell();
    void RowColChange();
    void AfterRowColChange(int oldRow, int oldCol, int newRow, int newCol);
    // The selection changed, by the user or by code.
    void SelChange();
    void BeforeEdit(int row, int col, bool& cancel);
    // The edit is about to be committed; cancel keeps the old text.
    void ValidateEdit(int row, int col, bool& cancel);
    void AfterEdit(int row, int col);
    // An item was chosen from a cell's drop-down list (ComboIndex tells which).
    void ComboCloseUp(int row, int col);
    void CellButtonClick(int row, int col);
    void BeforeScroll();
    void AfterScroll();
    void GotFocus();

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyboardSearch(const QString& search) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class FlexGridDelegate;
    friend class FlexSelectionModel;

    void checkRow(int row) const;
    void checkCol(int col) const;
    QModelIndex cellIndex(int row, int col) const;
    QTableView* paneShowing(int row, int col) const;
    std::vector<QTableView*> allViews() const;
    QTableView* makePane();
    void makePanes();
    void applyColHidden(int col);
    void applyFixedLayout();
    void applyFixedRowsHidden();
    void layoutPanes();
    void onRowsInserted(int first, int last);
    void ensureCurrentCell(bool leaveFixedCells = false);
    bool allowCurrentChange(const QModelIndex& next);
    void setCurrentCell(int row, int col);
    void syncSelection();
    void extendSelection(int rowSel, int colSel);
    bool extendSelectionByKey(const QKeyEvent* event);
    QRect cellRectInGrid(int row, int col) const;
    void placeCellButton();
    QString effectiveComboList(int col) const;
    void applyToSelection(FlexCellSetting setting, const QVariant& value);
    void scheduleMerges();
    void applyMerges();
    void trackMouse(QTableView* view, const QPoint& viewportPos);
    QWidget* createCellEditor(QWidget* parent, const QModelIndex& index);
    void commitCellEditor(QWidget* editor, const QModelIndex& index);
    void onComboChosen(QWidget* editor, int item);
    bool filterEditorKey(QWidget* editor, QKeyEvent* event);

    FlexGridModel* m_model;
    FlexSelectionModel* m_selection;
    QTableView* m_topPane;
    QTableView* m_leftPane;
    QTableView* m_cornerPane;
    QToolButton* m_cellButton;
    QPointer<QWidget> m_activeEditor;

    std::vector<QString> m_colKeys;
    // The widths the columns were given, -1 for the default width; the defaults given, -1 for the
    // style's: the panes of the fixed cells are made with them.
    std::vector<int> m_colPixels;
    int m_defaultColPixels = -1;
    int m_defaultRowPixels = -1;
    std::vector<bool> m_colHidden;
    std::vector<bool> m_mergeCol;
    std::vector<int> m_colSort;
    std::vector<QString> m_colComboLists;
    std::vector<bool> m_mergeRow;
    int m_rowSel = -1;
    int m_colSel = -1;
    int m_fillStyle = flexFillSingle;
    int m_mergeCells = flexMergeNever;
    int m_autoSizeMode = flexAutoSizeColWidth;
    int m_colWidthMax = 0;
    int m_editable = flexEDNone;
    int m_comboIndex = -1;
    int m_mouseRow = -1;
    int m_mouseCol = -1;
    QString m_comboList;
    QString m_editText;
    bool m_allowSelection = true;
    bool m_highLight = true;
    bool m_focusRect = true;
    bool m_redraw = true;
    bool m_quiet = false;
    bool m_syncingSelection = false;
    bool m_mergePending = false;
    bool m_hasSpans = false;
    bool m_committing = false;
    bool m_dragging = false;
    int m_appliedFixedRows = 0;
};
