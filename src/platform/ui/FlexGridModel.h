#pragma once
#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QVariant>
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

    Cell& cell(int row, int col) { return m_cells[row][col]; }
    const Cell& cell(int row, int col) const { return m_cells[row][col]; }
    QString displayText(int row, int col) const;
    static void applySetting(Cell& cell, FlexCellSetting setting, const QVariant& value);
    void repaintAll();
    void changed(int top, int left, int bottom, int right);

    std::vector<std::vector<Cell>> m_cells;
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
