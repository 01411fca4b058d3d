/*
 * Keeps the rules by which an import fills label fields: a mapping table with one row per field,
 * and a list of the file's columns with the field each one feeds. MappingAssign changes the column
 * list only; MappingApplyColumns must follow for the table to show it. The source code of a table
 * row then decides its text, its colour, and whether and which keys it takes.
 */
#include "import/ImportMapping.h"

#include <set>

#include "core/data/M_XStrings.h"
#include "labelrows/M_CLFields.h"

namespace {

constexpr int kTextMax = 30;
constexpr int kDateMax = 10;
constexpr int kNumberMax = 10;
constexpr qint16 kBackspace = 8;
constexpr qint16 kDelete = 127;

// The rows that take no typing: their value comes from a column, a list or nowhere.
const std::set<int> kNoTyping{kRowAEquipment, kRowBEquipment, kRowCableID,  kRowCIDMode,
                              kRowLeadZeros,  kRowLayout,     kRowLabelType};
// These rows skip both the character filter and the length limits of MappingKeyRule.
const std::set<int> kAnyKey{kRowANote, kRowSignal, kRowBNote};
// The rows whose value is chosen with the cell button of their Import Source column.
const std::set<int> kButtonRows{kRowSignalFlow, kRowCIDMode, kRowLeadZeros, kRowPrinted,  kRowReported,
                                kRowDeleted,    kRowTagged,  kRowLayout,    kRowLabelType};
// The rows whose value is picked from a list while the code stays 0.
const std::set<int> kPickedRows{kRowLeadZeros, kRowLayout, kRowLabelType};

void SetRow(MappingTable& table, int row, qint16 code, const QString& value)
{
    table[row].SourceCode = code;
    table[row].UserValue = value;
}

}  // namespace

MappingTable MappingDefaults()
{
    MappingTable table;
    // A row's FieldIndex equals its place in the table, which lets MappingApplyColumns use a field
    // index directly as a row number.
    for (int row = 0; row < kMappingRowCount; ++row) {
        table[row].FieldIndex = qint16(row);
        table[row].FieldCaption = gCLFieldCaption[row];
    }
    for (int row : {int(kRowCableID), 33, 34, 35, 36, 37, 38})
        table[row].SourceCode = kSourceFixed;
    SetRow(table, kRowSignalFlow, kSourceFlow0, QStringLiteral("A To/From B"));
    for (int row = kRowPrinted; row <= kRowTagged; ++row)
        SetRow(table, row, kSourceFalse, QStringLiteral("False"));
    // This row and the layout, lead zeros and number rows get a value only; their source code
    // stays as the table was created.
    table[kRowLabelType].UserValue = QStringLiteral("KT7-W");
    table[kRowLayout].UserValue = QStringLiteral("CLASSIC");
    // Code and text must agree: offset 1 is the second entry of MappingCIDModeTexts, "Text,
    // Number, Text".
    SetRow(table, kRowCIDMode, kSourceCIDMode0 + 1, QStringLiteral("Text, Number, Text"));
    table[kRowLeadZeros].UserValue = QStringLiteral("4");
    table[kRowCIDNumber].UserValue = QStringLiteral("0");
    return table;
}

// ColumnAssignment::ListPos is a position in this list, so inserting or moving an entry changes
// what a stored position means. Position 0 is "Unassigned", fields 0 to 4 take positions 1 to 5,
// and the signal field takes 6.
const std::vector<FieldListEntry>& MappingFieldList()
{
    static const std::vector<FieldListEntry> entries = [] {
        std::vector<FieldListEntry> list{{QStringLiteral("Unassigned"), -1}};
        const auto plain = [&](int field) { list.push_back({gCLFieldCaption[field], qint16(field)}); };
        // Bracketed entries show a field that no column can feed; their index of -1 makes
        // MappingAssign leave the column unassigned.
        const auto bracketed = [&](int field) {
            list.push_back({QStringLiteral("       [") + gCLFieldCaption[field] + u']', -1});
        };
        for (int field = 0; field <= 4; ++field)
            plain(field);
        plain(kRowSignal);
        for (int field = kRowBEquipment; field <= kRowBNote; ++field)
            plain(field);
        bracketed(kRowCableID);
        bracketed(kRowCIDMode);
        for (int field = kRowCIDText1; field <= kRowCIDText2; ++field)
            plain(field);
        bracketed(kRowLeadZeros);
        for (int field = 18; field <= kRowTime; ++field)
            plain(field);
        for (int field = kRowPrinted; field <= 34; ++field)
            bracketed(field);
        bracketed(38);
        return list;
    }();
    return entries;
}

QString MappingColumnHeading(const QString& entryText) { return QStringLiteral("Import\r\nto: \r\n") + entryText; }

// Returns the columns whose assignment was touched, so that the caller can redraw them. If column
// 1 holds position 5 and column 3 is given it, column 1 is cleared and the result is {1, 3}. A
// column given the position it already holds appears twice.
std::vector<int> MappingAssign(std::vector<ColumnAssignment>& columns, int column, int listPos)
{
    std::vector<int> changed;
    // Clearing comes before the new assignment, since a field takes its value from one column at
    // most; run afterwards, the loop would wipe the new entry too.
    for (int other = 0; other < int(columns.size()); ++other) {
        if (columns[other].ListPos == listPos) {
            columns[other] = ColumnAssignment{};
            changed.push_back(other);
        }
    }
    const FieldListEntry& entry = MappingFieldList().at(listPos);
    columns[column] =
        entry.FieldIndex < 0 ? ColumnAssignment{} : ColumnAssignment{qint16(listPos), entry.FieldIndex, true};
    changed.push_back(column);
    return changed;
}

void MappingApplyColumns(MappingTable& table, const std::vector<ColumnAssignment>& columns)
{
    // Rows imported by an earlier call are released first, or a field whose column was since
    // unassigned would still count as imported. They return to an empty user value, not to their
    // text from MappingDefaults.
    for (MappingRow& row : table) {
        if (row.SourceCode == kSourceImported) {
            row.SourceCode = kSourceUserValue;
            row.UserValue.clear();
            row.SourceColumn = -1;
        }
    }
    for (int column = 0; column < int(columns.size()); ++column) {
        const ColumnAssignment& assignment = columns[column];
        if (assignment.ListPos <= 0 || !assignment.Assigned)
            continue;
        MappingRow& row = table.at(assignment.FieldIndex);
        row.SourceCode = kSourceImported;
        row.UserValue.clear();
        row.SourceColumn = qint16(column);
    }
}

QString MappingSourceText(qint16 code)
{
    if (code == kSourceImported)
        return QStringLiteral("Imported");
    if (code == kSourceFixed)
        return QStringLiteral("--------------");
    return QStringLiteral("User Value");
}

QStringList MappingFlowTexts()
{
    return {QStringLiteral("A To/From B"), QStringLiteral("A to B"), QStringLiteral("B to A")};
}

QStringList MappingCIDModeTexts()
{
    return {QStringLiteral("Text, Number"), QStringLiteral("Text, Number, Text"), QStringLiteral("Number, Text"),
            QStringLiteral("Number Only"), QStringLiteral("Text Only")};
}

// Judges one key before it reaches the cell. The second value of the verdict is set true only when
// a digit is refused because the number is full. The key is a copy, so the filters that turn a
// refused key into 0 don't alter the caller's.
MappingKeyVerdict MappingKeyRule(const MappingRow& row, int keyAscii, const QString& cellText, bool hasSelection)
{
    const int field = row.FieldIndex;
    if (row.SourceCode != kSourceUserValue || kNoTyping.contains(field))
        return {};
    if (kAnyKey.contains(field))
        return {true, false};
    if (field == kRowCIDNumber) {
        XKeyDigitsOnly(keyAscii);
        if (keyAscii == 0)
            return {};
        // With ten characters present, another digit passes only if a selection exists for it to
        // replace; the deletion keys still pass, so a full number can be shortened.
        if (cellText.size() >= kNumberMax && !hasSelection && keyAscii != kBackspace && keyAscii != kDelete)
            return {false, true};
        return {true, false};
    }
    // Returning before the length test keeps the deletion keys working in a full cell.
    if (keyAscii == '.' || keyAscii == kBackspace || keyAscii == kDelete)
        return {true, false};
    XKeyFilterInvalid(keyAscii);
    if (keyAscii == 0)
        return {};
    const int most = (field == kRowDate || field == kRowTime) ? kDateMax : kTextMax;
    // A text of 29 characters takes one more and one of 30 takes none; date and time stop at 10.
    return {cellText.size() < most, false};
}

// Gives the message for a row that can't be typed in, or nullopt when typing is open.
std::optional<QString> MappingTypingRefusal(const MappingRow& row)
{
    const QString& caption = row.FieldCaption;
    if (row.SourceCode == kSourceImported)
        return caption + QStringLiteral(" is Imported from a column of the file");
    if (row.SourceCode == kSourceFixed)
        return caption + QStringLiteral(" takes no value in an Import");
    // Tested before the no-typing rows because the cable ID mode, lead zeros, layout and label
    // type are in both sets, and would otherwise be said to take a value only from a column.
    if (kButtonRows.contains(row.FieldIndex))
        return caption + QStringLiteral(": choose its value with the button of its Import Source cell");
    // Uses the same condition as the start of MappingKeyRule; change both together, or keys would
    // be refused without a message.
    if (row.SourceCode != kSourceUserValue || kNoTyping.contains(row.FieldIndex))
        return caption + QStringLiteral(" takes its value only from a column of the file");
    return std::nullopt;
}

QColor MappingRowColour(const MappingRow& row)
{
    if (row.SourceCode == kSourceImported)
        return QColor(192, 250, 192);
    if (row.SourceCode == kSourceFixed)
        return QColor(229, 229, 229);
    // The comparison relies on the order of the source codes: a new code for a chosen value must
    // not be lower than kSourceTrue to get this colour.
    if (row.SourceCode >= kSourceTrue || kPickedRows.contains(row.FieldIndex))
        return QColor(255, 255, 208);
    // An invalid QColor means the row has no colour of its own.
    return QColor();
}
