#pragma once
#include <QString>
#include <array>

class FlexGrid;

namespace dao {
class Database;
}

// The attribute presets of a database (SDP_) edited in one unbound grid: a column per attribute
// (1 Type, 2 System, 3 Format/Coding, 4 Modulation, 5 Transport), a preset name per cell.  The
// cells of a column are a list of their own; a row means nothing across the columns.  The grid
// is loaded once and written back whole: the table then holds exactly its non-empty cells, a
// row per cell flagged for that cell's column.

// The flag fields of SDP_ (and attribute fields of SD_) in the order of the grid's columns 1 to 5.
inline const std::array<QString, 5> kSignalAttributeFields = {"SY", "FM", "EN", "MO", "TR"};

class SignalPresetsGrid {
public:
    // The rows a loaded grid has at least, its header row included.
    static constexpr int kRowsLoaded = 300;
    static constexpr int kNameLength = 30;

    explicit SignalPresetsGrid(FlexGrid& grid);

    // Lays out the header row and the columns.
    void setUp();

    // Load (true) fills the grid from SDP_; save (false) writes the grid back into SDP_ in one
    // transaction.  A column longer than the grid's data rows makes the grid grow, so that every
    // preset is shown and none is lost by a save.  False after a logged failure.
    bool Sig_PstData_LoadSave(bool load, dao::Database& db);

    bool Pst_ColOK() const;
    bool Pst_RowOK() const;
    void Pst_CellOK(bool& ok) const;
    // Empties the current cell when it holds a name.
    void Pst_ClearCell();
    // The row after the lowest name of the current column (`row` unchanged when it holds none);
    // false outside a data column or when the column's last row holds a name.
    bool Pst_NextFreeRow(qint32& row) const;
    // Makes `row` of the current column current, puts `text` in it when not empty, and opens
    // its editor.
    void Pst_PutAndEdit(qint32 row, const QString& text);
    // Sorts the data rows, whole rows moving, on column `col` (1 to 5).
    void Pst_Sort(int col, bool ascending);

    // The key rule of the cell editor: every key counts as a change; a character beyond the
    // 30th is refused with a beep.
    void keyPressEdit(int& keyAscii);

    // The grid differs from the table.
    bool PstChanged = false;

private:
    void load(dao::Database& db);
    void save(dao::Database& db);
    bool holdsText(int row, int col) const;

    FlexGrid& grid_;
};
