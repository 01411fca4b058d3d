#pragma once
#include <QString>
#include <QStringList>
#include <vector>

#include "designtools/decibel/DBTableArray.h"

// The decibel tables: the four table kinds with their range, step and reference lists, the rows
// of a table, and the calculated power and voltage columns tied together by a resistance.

namespace dbKind {
inline constexpr int DecibelsToPower = 0;
inline constexpr int PowerToDecibels = 1;
inline constexpr int DecibelsToVoltage = 2;
inline constexpr int VoltageToDecibels = 3;
}  // namespace dbKind

// The cells of a row beside the two conversion cells 0 and 1.
inline constexpr int CalcColA = 2;
inline constexpr int CalcColB = 3;
inline constexpr int IndexCol = 4;

// The reference code of a value the user types.
inline constexpr int kReferenceUser = 0;

struct DBListEntry {
    QString Text;
    int ItemData = 0;
};

// A list's entries and the index of the entry chosen when the list is filled.
struct DBList {
    std::vector<DBListEntry> Entries;
    int Default = 0;
};

DBList DBTableKinds();
DBList DBRangeList(int kind);
DBList DBStepList(int kind);
DBList DBReferenceList(int kind);

// Kinds 0 and 1 tabulate power, kinds 2 and 3 voltage or current.
bool DBIsPowerKind(int kind);
// The cell holding the ratio: 1 when decibels come first, 0 when the ratio does.
int DBRatioCol(int kind);
// The value a standard reference stands for at 0 dB (watts or volts).
double DBReferenceValue(int code);
// The headings of cells 0 to 3.
QStringList DBColumnCaptions(int kind);

// The help prompts of the calculated columns (A: cell 2, B: cell 3) and of the resistance box
// while that column is current.
struct DBPrompts {
    QString PromptA;
    QString ParamPromptA;
    QString PromptB;
    QString ParamPromptB;
};
DBPrompts DBFamilyPrompts(int kind);

// Sizes the table for the kind, range and step (item data of the lists) and fills the two
// conversion cells and the index cell of every row; the calculated cells stay empty.
void DBTableFill(DBTableArray& data, int kind, int range, int step);

// What a recalculation works from: the direction `d` (1 from a value of cell 2, 2 from a value of
// cell 3, 0 nothing), the value `v` given in row `editRow`, the ratio `rr` that row stands for and
// the resistance `ohms`.
struct DBRecalc {
    int kind = 0;
    int d = 0;
    double v = 0;
    double rr = 0;
    double ohms = 0;
    int editRow = 0;
};
// Rewrites cells 2 and 3 of every row.  A fault (a negative power under a root) raises a VbError;
// the rows done so far keep their new values.
void DBTableRecalcRows(DBTableArray& data, const DBRecalc& recalc);
// Writes the number 0 into cells 2 and 3 of every row.
void DBCalcClear(DBTableArray& data);

// Key filters by the typed character code (8 Backspace, 3 Ctrl+C, 22 Ctrl+V, 24 Ctrl+X,
// 26 Ctrl+Z): the resistance box takes whole ohms; a calculated cell takes a decimal number of
// at most 21 characters, its decimal point once unless the one it has is selected.
bool DBParamKeyAccepted(int keyAscii);
bool DBCellKeyAccepted(int keyAscii, const QString& cellText, const QString& selectedText);
