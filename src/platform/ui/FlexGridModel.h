#pragma once
#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Alignment codes of cells and columns: horizontal part (left, centre, right) times 3 plus the
// vertical part (top, centre, bottom); "general" puts numbers right and other texts left.
enum FlexAlignment {
    flexAlignLeftTop = 0,
    flexAlignLeftCenter = 1,
    flexAlignLeftBottom = 2,
    flexAlignCenterTop = 3,
    flexAlignCenterCenter = 4,
    flexAlignCenterBottom = 5,
    flexAlignRightTop = 6,
    flexAlignRightCenter = 7,
    flexAlignRightBottom = 8,
    flexAlignGeneral = 9,
};

// The settings a cell carries, addressed one at a time over a range of cells.
enum class FlexCellSetting {
    Text,
    BackColor,
    ForeColor,
    FontName,
    FontSize,
    FontBold,
    FontItalic,
    FontUnderline,
    FontStrikethru,
    Alignment,
    Picture,
    PictureAlignment,
};

Qt::Alignment FlexToQtAlignment(int flexAlignment);

// The cells of an unbound flex grid: text and look of every cell, the fixed rows and columns,
// the grid-wide colours and the column alignments.  Rows and columns count from 0 and include
// the fixed ones.
class FlexGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit FlexGridModel(QObject* parent = nullptr);
    ~FlexGridModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void setRows(int rows);
    void setCols(int cols);
    int fixedRows() const { return m_fixedRows; }
    int fixedCols() const { return m_fixedCols; }
    void setFixedRows(int rows);
    void setFixedCols(int cols);
    bool isFixed(int row, int col) const { return row < m_fixedRows || col < m_fixedCols; }

    const QString& text(int row, int col) const;
    void setText(int row, int col, const QString& text);
    QVariant cellSetting(FlexCellSetting setting, int row, int col) const;
    // Applies one setting to every cell of the inclusive range.
    void setCellSetting(FlexCellSetting setting, int row1, int col1, int row2, int col2, const QVariant& value);
    // The font a cell is drawn with: the grid's font with the cell's own font settings.
    QFont cellFont(int row, int col) const;
    QPixmap cellPicture(int row, int col) const;
    int cellPictureAlignment(int row, int col) const;

    // Inserts a row before `row` (at the end when row is -1); the text fills its cells, one
    // TAB-separated piece per column.
    void insertRowWithText(int row, const QString& text);
    void removeRowAt(int row);
    void moveRowTo(int row, int newPosition);
    // Puts the rows from `first` on into the order given by their old numbers; the current
    // cell and the selection keep their places.
    void reorderRows(int first, const std::vector<int>& oldRows);
    // Empties every cell and drops every cell's own look.
    void clearCells();

    // The texts of rows first to last, each row's cells from column 0 on.
    using RowSource = std::function<std::vector<QStringList>(int first, int last)>;
    // The rows from `first` to the present last take their texts from `source` when a cell of
    // theirs is first read, the source asked for `block` rows at a time; a text set in such a row
    // reads its row first, and the cells' looks stay as set.  Adding, removing or moving a row
    // reads them all first; clearing the cells, or setting another source, ends it.
    void setRowSource(int first, RowSource source, int block);

    int colAlignment(int col) const;
    void setColAlignment(int col, int alignment);
    int fixedAlignment(int col) const;
    void setFixedAlignment(int col, int alignment);
    // The number format a column shows its numeric texts with; the texts stay as they are.
    QString colFormat(int col) const;
    void setColFormat(int col, const QString& format);
    // Whether a column shows its cells as tick boxes: "True" ticked, any other text not.
    bool colTicks(int col) const;
    void setColTicks(int col, bool ticks);

    // While changes are held, changed texts and looks are told to the views in one dataChanged
    // over the cells they reach when the hold ends: a grid filled cell by cell while it is not
    // drawn tells its views once.
    void holdChanges(bool hold);

    void setEditable(bool editable);
    void setGridFont(const QFont& font);
    QColor backColor() const { return m_backColor; }
    QColor foreColor() const { return m_foreColor; }
    QColor backColorFixed() const { return m_backColorFixed; }
    QColor foreColorFixed() const { return m_foreColorFixed; }
    void setBackColor(const QColor& color);
    void setForeColor(const QColor& color);
    void setBackColorFixed(const QColor& color);
    void setForeColorFixed(const QColor& color);

private:
    // A cell's own font settings; unset ones take the grid's.
    struct FontSettings {
        QString name;
        double size = 0;
        std::optional<bool> bold;
        std::optional<bool> italic;
        std::optional<bool> underline;
        std::optional<bool> strikethru;
        bool operator==(const FontSettings&) const = default;
    };
    struct CellStyle;
    struct Cell {
        QString text;
        std::unique_ptr<CellStyle> style;
    };
    struct Column {
        int alignment = flexAlignGeneral;
        int fixedAlignment = flexAlignGeneral;
        QString format;
        bool ticks = false;
    };

    // A cell as stored, its row's texts perhaps not yet read from the row source.
    Cell& cell(int row, int col) { return m_cells[row][col]; }
    // A cell with its row's texts read.
    const Cell& cell(int row, int col) const
    {
        readRow(row);
        return m_cells[row][col];
    }
    // Reads a row's texts from the row source when they are still to be read: the source's
    // block of rows that holds it, into the rows of the block not read yet.
    void readRow(int row) const
    {
        if (row < int(m_unread.size()) && m_unread[row])
            readBlock(row);
    }
    void readBlock(int row) const;
    // Reads every row still to be read, before rows are added, removed or moved.
    void readAllRows();
    QString displayText(int row, int col) const;
    static void applySetting(Cell& cell, FlexCellSetting setting, const QVariant& value);
    void repaintAll();
    void changed(int top, int left, int bottom, int right);

    // The rows of a row source are filled when first read, from const reads as well.
    mutable std::vector<std::vector<Cell>> m_cells;
    RowSource m_rowSource;
    int m_sourceFirst = 0;
    int m_sourceBlock = 1;
    // By row: 1 while the row's texts are still to be read from the row source.
    mutable std::vector<char> m_unread;
    std::vector<Column> m_columns;
    int m_cols = 0;
    int m_fixedRows = 0;
    int m_fixedCols = 0;
    bool m_editable = false;
    QFont m_gridFont;
    QColor m_backColor;
    QColor m_foreColor;
    QColor m_backColorFixed;
    QColor m_foreColorFixed;
    // The font last made for a cell's own settings: neighbouring cells mostly share theirs.
    mutable std::optional<std::pair<FontSettings, QFont>> m_lastCellFont;
    bool m_holdingChanges = false;
    QRect m_heldChanges;
};
