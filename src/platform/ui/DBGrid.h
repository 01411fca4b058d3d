#pragma once
#include <QByteArray>
#include <QPointer>
#include <QSet>
#include <QTableView>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/ui/DBGridColumns.h"
#include "platform/ui/DataControl.h"
#include "platform/ui/DBGridModel.h"
#include "platform/ui/DBGridStyle.h"

class QLabel;
class QLineEdit;
class QComboBox;

// How the current cell or row is marked.
enum DBGridMarqueeStyle {
    dbgDottedCellBorder = 0,
    dbgSolidCellBorder = 1,
    dbgHighlightCell = 2,
    dbgHighlightRow = 3,
    dbgHighlightRowRaiseCell = 4,
    dbgNoMarquee = 5,
    dbgFloatingEditor = 6,
};

// The highlighted rows of a grid, by bookmark, in the order they were added.  They stay
// highlighted while the grid scrolls and across a requery that keeps their rows.
class DBGridSelBookmarks {
public:
    int Count() const { return int(items_.size()); }
    // Raises 9 for an index out of range.
    QByteArray Item(int index) const;
    QByteArray operator()(int index) const { return Item(index); }
    void Add(const QByteArray& bookmark);
    void Remove(int index);
    void Clear();
    bool contains(const QByteArray& bookmark) const { return set_.contains(bookmark); }
    // Keeps the bookmarks `keep` accepts.
    void retain(const std::function<bool(const QByteArray&)>& keep);

    std::function<void()> onChange;

private:
    void changed();
    std::vector<QByteArray> items_;
    QSet<QByteArray> set_;
};

// A data-bound grid: row i shows the i-th record of its data control's recordset, one column per
// entry of Columns.  Typed keys pass KeyPress before the cell editor sees them (a paste passes the
// same filter); a changed cell is kept as the row's pending edit (BeforeColUpdate, AfterColUpdate)
// and the row is written through the recordset when the current row changes, on Update, and when
// the data control moves (BeforeUpdate, AfterUpdate; a failed write raises Error and keeps the
// edit).  Rows are highlighted by bookmark (SelBookmarks) by dragging over the record selectors.
// Rows and cells take their look from the alternating row colours and the FetchRowStyle and
// FetchCellStyle hooks while they paint.  Sizes are in twips.  A leading split keeps its columns
// in view while the other split scrolls.
class DBGrid : public QTableView {
    Q_OBJECT
public:
    explicit DBGrid(QWidget* parent = nullptr);
    ~DBGrid() override;

    // Binding.
    DataControl* DataSource() const { return dataSource_; }
    void setDataSource(DataControl* control);
    // What writes a row's edit into the recordset standing on the row in edit mode: unless set,
    // the grid sets the changed cells in their fields and updates it.  A window whose rows follow
    // rules of their own (other rows written in the same unit) sets it, and writes the pending
    // edit itself (held in its own store, DBGridModel::setRowEdit, or read from pendingValues).
    void setRowWriter(std::function<void(dao::Recordset&)> writer) { rowWriter_ = std::move(writer); }
    // Binds again to the data control's recordset: a grid without held fields makes one column
    // per field; highlighted rows that are still there stay highlighted.
    void ReBind();
    // Shows the rows again (values, count) keeping position and highlight.
    void Refresh();
    // Drops the columns; the next binding makes one per field.
    void ClearFields();
    // Keeps the columns as they are across new recordsets.
    void HoldFields() { holdFields_ = true; }

    DBGridColumns& Columns() { return columns_; }
    DBGridColumn& Columns(int index) { return columns_(index); }

    // Splits: with two, split 0 on the left keeps its columns in view (its Size wide, in
    // twips) while split 1 scrolls.  Visibility of a column is per split; Columns(i).Visible is
    // that of the last split.
    int SplitCount() const { return frozen_ ? 2 : 1; }
    void AddSplit();
    void RemoveSplit();
    int SplitSize(int split) const;
    void setSplitSize(int split, int twips);
    bool SplitColumnVisible(int split, int column) const;
    void setSplitColumnVisible(int split, int column, bool visible);
    QTableView* splitView(int split) const;
    // Brings a cell into view; a cell of a column the scrolling split does not show brings its
    // row into view and leaves the columns where they are.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

    // Look.
    int MarqueeStyle() const { return marqueeStyle_; }
    void setMarqueeStyle(int style);
    bool AlternatingRowStyle() const { return alternating_; }
    void setAlternatingRowStyle(bool alternating);
    // The styles of alternating rows (rows 0, 2 ... are even); changes made through them show
    // at the next paint, which taking them schedules.
    DBGridStyle& EvenRowStyle();
    DBGridStyle& OddRowStyle();
    // Whether FetchRowStyle is raised for each row painted (the signal keeps the member's name).
    bool fetchRowStyle() const { return fetchRowStyle_; }
    void setFetchRowStyle(bool fetch);
    // The grid's font (QWidget::setFont) sets the cells' font and the row height.
    QFont Font() const { return font(); }
    int RowHeight() const;
    void setRowHeight(int twips);
    int HeadLines() const { return headLines_; }
    void setHeadLines(int lines);
    bool RecordSelectors() const;
    void setRecordSelectors(bool shown);
    bool ExtendRightColumn() const;
    void setExtendRightColumn(bool extend);
    // Whether the visible columns of the scrolling split are scaled, in proportion to their
    // widths, to fill the grid's width exactly (their Width settings stay as set).
    bool FitColumns() const { return fitColumns_; }
    void setFitColumns(bool fit);
    // The title line above the column headers (none while empty) and its font.
    QString Caption() const { return caption_; }
    void setCaption(const QString& caption);
    QFont CaptionFont() const;
    void setCaptionFont(const QFont& font);
    // The colours of every cell below the alternating, column and fetched styles.
    QColor BackColor() const { return backColor_; }
    void setBackColor(const QColor& color);
    QColor ForeColor() const { return foreColor_; }
    void setForeColor(const QColor& color);

    bool AllowUpdate() const { return allowUpdate_; }
    void setAllowUpdate(bool allow) { allowUpdate_ = allow; }
    // Kept for the owner's rules; the grid offers no row for adding records.
    bool AllowAddNew() const { return allowAddNew_; }
    void setAllowAddNew(bool allow) { allowAddNew_ = allow; }
    bool AllowDelete() const { return allowDelete_; }
    void setAllowDelete(bool allow) { allowDelete_ = allow; }
    bool AllowRowSelect() const { return allowRowSelect_; }
    void setAllowRowSelect(bool allow) { allowRowSelect_ = allow; }
    bool AllowColMove() const;
    void setAllowColMove(bool allow);
    bool AllowColSelect() const { return allowColSelect_; }
    void setAllowColSelect(bool allow) { allowColSelect_ = allow; }

    // Position: Row is counted from the first row shown; Col is a Columns index.
    int Row() const;
    void setRow(int row);
    int Col() const;
    void setCol(int col);
    int LeftCol() const;
    void setLeftCol(int col);
    QByteArray FirstRow() const;
    void setFirstRow(const QByteArray& bookmark);
    int VisibleRows() const;
    int VisibleCols() const;
    QByteArray Bookmark() const;
    void setBookmark(const QByteArray& bookmark);
    // The bookmark of the i-th row shown, and of the row `offset` rows from the current one;
    // empty when there is no such row.
    QByteArray RowBookmark(int row) const;
    QByteArray GetBookmark(int offset) const;
    // Places in twips, relative to the grid: the top of the i-th row shown; the row shown at
    // height y and the column at x (-1 outside the rows or columns).
    int RowTop(int row) const;
    int RowContaining(double y) const;
    int ColContaining(double x) const;
    // Reads a column's (or every column's) cells again from the records.
    void RefreshCol(int col = -1);
    DBGridSelBookmarks& SelBookmarks() { return selBookmarks_; }
    // The selected columns, from SelStartCol to SelEndCol (-1: none): a click on a column header
    // selects its column where AllowColSelect, with Shift up to it; a plain cell click ends it.
    int SelStartCol() const { return selStartCol_; }
    int SelEndCol() const { return selEndCol_; }
    void setSelStartCol(int col);
    void setSelEndCol(int col);

    // Editing state: the current row has changes not yet written (setting false drops them); a
    // cell editor is open (setting opens or closes it, closing commits the cell); the open
    // editor's text differs from the cell.
    bool DataChanged() const;
    void setDataChanged(bool changed);
    bool EditActive() const { return editor_ != nullptr; }
    void setEditActive(bool active);
    bool CurrentCellModified() const;
    QWidget* editorWidget() const { return editor_; }
    // True when the cells of column `colIndex` are edited as text: the column is not locked and
    // offers no list or check box.
    bool ColumnTakesText(int colIndex) const;
    // The clipboard into the current cell as typing would put it: with no cell editor open, the
    // paste first passes KeyPress as the paste key (22), which may drop it, and then replaces the
    // cell's text; with an editor open, it goes over the editor's selection.
    void PasteIntoCell();
    // The selection in the open cell editor (0 and empty without one); setting SelText replaces it.
    int SelStart() const;
    int SelLength() const;
    QString SelText() const;
    void setSelText(const QString& text);

    // Begins (1) or ends (2) dragging: the release of the mouse button over the grid then raises
    // DragDrop; 0 cancels the drag.
    void Drag(int action = 1);

    // Writes the current row's pending edit; false when it was cancelled or failed.
    bool Update();
    // Delivers PostEvent(msgId) later, from the event loop.
    void PostMsg(int msgId);

    // The character code a key gives (Tab 9, Enter 13, Esc 27, Ctrl+letter 1 to 26); 0 for none.
    static int asciiOf(const QKeyEvent* event);
    // A key code that puts a character into the cell: the Delete key's 127 edits instead.
    static bool typesCharacter(int key) { return key >= 32 && key != 127; }

    // The model row of the current cell (for the owner's code; Row counts from the top).
    int currentRecord() const { return currentIndex().row(); }
    DBGridModel* gridModel() const { return model_; }

signals:
    void RowColChange(const QByteArray& lastRow, int lastCol);
    void BeforeColEdit(int colIndex, int keyAscii, bool& cancel);
    void KeyPress(int& keyAscii);
    void KeyDown(int& keyCode, int shift);
    void Change();
    void ComboSelect(int colIndex);
    void AfterColEdit(int colIndex);
    void BeforeColUpdate(int colIndex, const QVariant& oldValue, bool& cancel);
    void AfterColUpdate(int colIndex);
    void BeforeUpdate(bool& cancel);
    void AfterUpdate();
    void BeforeDelete(bool& cancel);
    void ButtonClick(int colIndex);
    void HeadClick(int colIndex);
    void ColMove(int position, bool& cancel);
    void ColResize(int colIndex, bool& cancel);
    void SelChange(bool& cancel);
    void Click();
    void DblClick();
    void Scroll(bool& cancel);
    // Button: 1 left, 2 right, 4 middle; shift: 1 Shift, 2 Ctrl, 4 Alt; x, y in twips.
    void MouseDown(int button, int shift, double x, double y);
    void MouseMove(int button, int shift, double x, double y);
    void MouseUp(int button, int shift, double x, double y);
    void DragCell(int splitIndex, const QByteArray& rowBookmark, int colIndex);
    void DragDrop(QObject* source, double x, double y);
    void Error(const VbError& error, int& response);
    void FetchRowStyle(int split, const QByteArray& bookmark, DBGridStyle& rowStyle);
    void FetchCellStyle(int condition, int split, const QByteArray& bookmark, int col, DBGridStyle& cellStyle);
    void PostEvent(int msgId);
    // A cell editor was opened or closed.
    void EditorShown(bool shown);
    // DataChanged may have turned: a cell's text was edited, a value was set or picked into the
    // row, or the row's edit was written or dropped.  A window offers Save from DataChanged here.
    void PendingEditChanged();

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void updateGeometries() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class DBGridColumn;
    friend class DBGridColumns;
    friend class DBGridDelegate;

    // Binding.
    void bindRecordset();
    void followRecordset();
    void moveRecordsetTo(int row);
    void makeColumnsFromFields();
    void pruneSelection();
    // Whether a column is shown, in either split.
    bool columnShown(int column) const;
    // The column a new current cell takes: `preferred` while it is shown, else the first shown
    // column that takes edits, in the order shown (the first shown one when none does).
    int cellColumn(int preferred) const;
    // Columns.
    void applyColumn(int index);
    void applyColumns();
    int shownWidth(int index) const;
    void autoSizeColumn(int index);
    void columnsReset();
    void columnInserted(int index);
    void columnRemoving();
    // The title line, made hidden when first asked for.
    QLabel* captionLabel();
    QVariant cellValue(int column) const;
    void setCellValue(int column, const QVariant& value);
    QVariant valueOfText(int column, const QString& text) const;
    // Editing.
    bool openEditor(int initialKey);
    // The most characters the editor of a column takes (0: no limit).
    int textLimit(int colIndex) const;
    bool commitCellEdit();
    void cancelCellEdit();
    void closeEditor();
    bool filterEditorKey(QKeyEvent* event);
    // The table's own handling of a key; a row key that leaves no row writes the row's edit.
    void moveByKey(QKeyEvent* event);
    void pasteIntoEditor();
    bool typeIntoEditor(int key);
    bool commitRow();
    void reportError(const VbError& error);
    void toggleCheckBox(const QModelIndex& index);
    void deleteCurrentRow();
    void tellRowColChange(const QByteArray& lastRow, int lastCol);
    void loseCurrentRow();
    // Selection by record selectors.
    void pressRecordSelector(int row, Qt::KeyboardModifiers modifiers);
    void dragRecordSelector(int y);
    void endRecordSelectorDrag();
    void scrollDragEdge();
    void selectRows(const std::vector<QByteArray>& base, int from, int to);
    // Look.
    DBGridStyle lookOf(int row, int column) const;
    // Looks are asked again and the cells repainted.
    void restyle();
    const DBGridStyle& rowStyleOf(int row) const;
    // The cell button's place in a cell.
    static QRect buttonArea(const QRect& cell);
    bool buttonShown(const QModelIndex& index) const;
    void updateHeaderHeight();
    void setRowPixels(int pixels);
    void selectColumns(int column, bool extend);
    void layoutSplits();
    QPointF twipsOf(const QPoint& viewportPos) const;
    static int mouseButtons(Qt::MouseButtons buttons);
    static int shiftState(Qt::KeyboardModifiers modifiers);

    DBGridColumns columns_{this};
    DBGridModel* model_;
    QPointer<DataControl> dataSource_;
    dao::RecordsetPtr boundRecordset_;
    std::function<void(dao::Recordset&)> rowWriter_;
    QTableView* frozen_ = nullptr;
    int frozenTwips_ = 1440;
    std::vector<bool> splitVisible_;  // the columns split 0 shows
    QWidget* editor_ = nullptr;
    QString editorOriginal_;
    DBGridSelBookmarks selBookmarks_;
    DBGridStyle evenRowStyle_;
    DBGridStyle oddRowStyle_;
    mutable std::unordered_map<int, DBGridStyle> rowStyles_;
    QString caption_;
    QLabel* captionLabel_ = nullptr;
    QColor backColor_;
    QColor foreColor_;
    QPoint pressPos_;
    QModelIndex pressIndex_;
    bool dragCellRaised_ = false;
    bool dragging_ = false;
    int marqueeStyle_ = dbgFloatingEditor;
    int headLines_ = 1;
    int selStartCol_ = -1;
    int selEndCol_ = -1;
    int dragAnchor_ = -1;               // the row a drag over the record selectors started on
    QByteArray selAnchor_;              // the row a Shift+press extends from
    std::vector<QByteArray> dragBase_;  // the rows kept highlighted beside the range
    QTimer edgeScroll_;                 // scrolls while a drag is held past the rows shown
    int edgeStep_ = 0;
    int lastVertical_ = 0;
    int lastHorizontal_ = 0;
    bool alternating_ = false;
    bool fitColumns_ = false;
    bool fetchRowStyle_ = false;
    bool holdFields_ = false;
    bool autoColumns_ = false;  // the columns were made from the fields
    bool allowUpdate_ = true;
    bool allowAddNew_ = false;
    bool allowDelete_ = false;
    bool allowRowSelect_ = true;
    bool allowColSelect_ = true;
    bool following_ = false;             // the grid follows the recordset's move
    bool writing_ = false;               // the grid writes or moves the recordset itself
    bool restoring_ = false;             // the current cell goes back after a refused change
    std::optional<QByteArray> toldRow_;  // the row the last RowColChange made current
    bool scrollGuard_ = false;
};
