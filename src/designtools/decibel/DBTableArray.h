#pragma once
#include <QVariant>
#include <array>
#include <vector>

// The decibel calculator's table: rows 0..N of five cells each, held as values (texts, numbers
// or empty).  The grid shows it and writes the user's cell edits back into it.  A row or column
// out of range raises VbError 9.
class DBTableArray {
public:
    static constexpr int kCols = 5;

    void Clear() { rows_.clear(); }
    // Empties the table and gives it the rows 0..lastRow.
    void ReDim(int lastRow);
    int Count() const { return int(rows_.size()); }

    const QVariant& Value(int row, int col) const;
    void setValue(int row, int col, const QVariant& value);
    // A cell as a number: empty is 0, a numeric text its value; any other text raises VbError 13.
    double Number(int row, int col) const;

private:
    void check(int row, int col) const;
    std::vector<std::array<QVariant, kCols>> rows_;
};
