#pragma once
#include <QByteArray>
#include <functional>

#include "recwin/GridStyles.h"

// The colours of the label grid: each row by the state of its label, and the two equipment
// cells and the signal cell of each row in the colours the user gave that equipment or signal.

// Label state colours, the same in every label view (&HBBGGRR).
inline constexpr qint32 kLabelCurrentBack = 0x101010;
inline constexpr qint32 kLabelCurrentFore = 0xFFFFFF;
inline constexpr qint32 kLabelDeletedFore = 0x0000FF;
inline constexpr qint32 kLabelPrintedFore = 0x018000;
inline constexpr qint32 kLabelTaggedBack = 0xC0FFFF;

// Grid columns whose cells or values the colours use.
inline constexpr int kColEquipA = 0;
inline constexpr int kColSignalType = 6;
inline constexpr int kColEquipB = 7;
inline constexpr int kColPrinted = 27;
inline constexpr int kColDeleted = 29;
inline constexpr int kColTagged = 30;
inline constexpr int kColEquipAKey = 35;
inline constexpr int kColEquipBKey = 36;
inline constexpr int kColSignalKey = 37;

struct LabelRowMarks {
    bool current = false;
    bool deleted = false;
    bool printed = false;
    bool tagged = false;
};

// The current row is white on near-black whatever its marks; otherwise deleted text is red over
// printed green, and a tagged row is light yellow.  Colours not set keep the grid's own.
DBGridStyle LabelRowStyle(const LabelRowMarks& marks);

// The label grid's styler: rows by their marks, the end equipment and signal cells in their
// colours.
class CLGridStyler : public GridStyler {
    Q_OBJECT
public:
    CLGridStyler(DBGrid* grid, std::function<qint16()> slot);

protected:
    void rowStyle(const QByteArray& bookmark, DBGridStyle& style) override;
    void cellStyle(const QByteArray& bookmark, int col, DBGridStyle& style) override;
};
