#pragma once
#include <QtGlobal>
#include <array>
#include <vector>

// The working table in which a drawing is laid out before it is stored: rows from 0 upward,
// columns 0 to 18 as the stored rows have them (0 the row number, 6 to 18 the slots).  An empty
// cell holds 0.
class SchemRowStore {
public:
    static constexpr int kCols = 19;
    using Row = std::array<qint32, kCols>;

    SchemRowStore() : rows_(1, Row{}) {}

    int lowest() const { return 0; }
    int highest() const { return int(rows_.size()) - 1; }
    void appendRow() { rows_.push_back(Row{}); }
    qint32 cell(int row, int col) const { return rows_[size_t(row)][size_t(col)]; }
    void setCell(int row, int col, qint32 value) { rows_[size_t(row)][size_t(col)] = value; }
    const Row& row(int row) const { return rows_[size_t(row)]; }
    // The first row from `start` upward whose cell in `col` holds `value`; lowest() - 1 when none.
    int find(int start, int col, qint32 value) const
    {
        for (int r = start; r <= highest(); ++r)
            if (cell(r, col) == value)
                return r;
        return lowest() - 1;
    }

private:
    std::vector<Row> rows_;
};
