#pragma once
#include <QColor>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

// The field mapping of the import: for each of the 39 label fields, where its value comes from
// (a source column, a value the user typed or picked, or nowhere), and for each source column
// the field the user assigned to it.

// Where a mapping row's value comes from.
inline constexpr qint16 kSourceUserValue = 0;
inline constexpr qint16 kSourceImported = 1;
inline constexpr qint16 kSourceFixed = 2;
inline constexpr qint16 kSourceTrue = 3;
inline constexpr qint16 kSourceFalse = 4;
inline constexpr qint16 kSourceCIDMode0 = 5;  // to 9: cable-ID mode 0 to 4
inline constexpr qint16 kSourceFlow0 = 10;    // to 12: signal flow 0 to 2

// Rows of the mapping with a meaning of their own.
enum MappingRowIndex : int {
    kRowAEquipment = 0,
    kRowANote = 4,
    kRowSignalFlow = 5,
    kRowSignal = 6,
    kRowBEquipment = 7,
    kRowBNote = 11,
    kRowCableID = 12,
    kRowCIDMode = 13,
    kRowCIDText1 = 14,
    kRowCIDNumber = 15,
    kRowCIDText2 = 16,
    kRowLeadZeros = 17,
    kRowDate = 25,
    kRowTime = 26,
    kRowPrinted = 27,
    kRowReported = 28,
    kRowDeleted = 29,
    kRowTagged = 30,
    kRowLayout = 31,
    kRowLabelType = 32,
    kRowUnique = 33,
    kMappingRowCount = 39,
};

struct MappingRow {
    qint16 FieldIndex = 0;
    QString FieldCaption;
    qint16 SourceCode = kSourceUserValue;
    QString UserValue;
    qint16 SourceColumn = -1;
};
using MappingTable = std::array<MappingRow, kMappingRowCount>;

// The table as the window opens it.
MappingTable MappingDefaults();

// One source column's assignment: its entry of the field list (0 "Unassigned") and the field.
struct ColumnAssignment {
    qint16 ListPos = 0;
    qint16 FieldIndex = -1;
    bool Assigned = false;
};

// An entry of the field list: its shown text and the field it assigns (-1: none).
struct FieldListEntry {
    QString Text;
    qint16 FieldIndex = -1;
};
const std::vector<FieldListEntry>& MappingFieldList();

// The heading of a source column that feeds `entryText`.
QString MappingColumnHeading(const QString& entryText);

// Assigns entry `listPos` of the field list to column `column`: a field feeds one column at most,
// so any other column holding it is released, and an entry without a field releases `column`.
// The columns whose assignment changed.
std::vector<int> MappingAssign(std::vector<ColumnAssignment>& columns, int column, int listPos);

// Carries the column assignments into the table: rows fed before go back to an empty user
// value, then each assigned column feeds its row.
void MappingApplyColumns(MappingTable& table, const std::vector<ColumnAssignment>& columns);

// How the Import Source column shows a code.
QString MappingSourceText(qint16 code);

// The popup lists of the cell button.
QStringList MappingFlowTexts();
QStringList MappingCIDModeTexts();

// Whether a key typed into the User Value cell of row `row` is taken.  `cellText` is the cell's
// text and `hasSelection` whether part of it is selected; `keyAscii` may be dropped (0) by the
// key filters.  `beep` tells that a refusal beeps.
struct MappingKeyVerdict {
    bool Taken = false;
    bool Beep = false;
};
MappingKeyVerdict MappingKeyRule(const MappingRow& row, int keyAscii, const QString& cellText, bool hasSelection);
// Why the row's User Value cell takes no typing at all, for the status line; nothing when it takes
// typing.
std::optional<QString> MappingTypingRefusal(const MappingRow& row);

// The back colour of a mapping row; invalid for the grid's normal colour.
QColor MappingRowColour(const MappingRow& row);
