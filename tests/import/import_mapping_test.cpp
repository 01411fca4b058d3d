/*
 * Checks the table that says where each label field gets its value in an import. The tests start
 * from MappingDefaults and change their own copy. Column choices are kept apart from that table:
 * MappingAssign edits a vector of assignments, and MappingApplyColumns carries it over, so a
 * choice reaches the table only with the next apply.
 */
#include <gtest/gtest.h>

#include "import/ImportMapping.h"

namespace {

// One key pressed in a user value cell that already holds text. The expected taken and beep are
// separate because a key can be refused with or without a sound.
struct KeyRuleCase {
    MappingRow row;
    char key;
    QString text;
    bool selection;
    bool taken;
    bool beep;
};

// Trims each entry because the list indents some of them; gives -1 for a caption it does not hold.
int ListPosOf(const QString& text)
{
    const auto& list = MappingFieldList();
    for (int pos = 0; pos < int(list.size()); ++pos)
        if (list[pos].Text.trimmed() == text)
            return pos;
    return -1;
}

}  // namespace

TEST(ImportMapping, OpensWithTheDefaultsOfEveryRow)
{
    const MappingTable table = MappingDefaults();
    EXPECT_EQ(table[kRowSignalFlow].SourceCode, kSourceFlow0);
    EXPECT_EQ(table[kRowCIDMode].SourceCode, kSourceCIDMode0 + 1);
    EXPECT_EQ(table[kRowCIDMode].UserValue, "Text, Number, Text");
    EXPECT_EQ(table[kRowLeadZeros].UserValue, "4");
    EXPECT_EQ(table[kRowLayout].UserValue, "CLASSIC");
    EXPECT_EQ(table[kRowTagged].SourceCode, kSourceFalse);
    for (int row : {12, 33, 34, 35, 36, 37, 38})
        EXPECT_EQ(table[row].SourceCode, kSourceFixed) << row;
    EXPECT_EQ(MappingFieldList().size(), 36u);
    EXPECT_EQ(MappingFieldList()[13].Text, "       [Cable ID Mode]");
    // A bracketed entry carries no field index, and assigning one releases the column.
    EXPECT_EQ(MappingFieldList()[13].FieldIndex, -1);
}

TEST(ImportMapping, AFieldFeedsOneColumnAtMostAndNextCarriesTheAssignments)
{
    std::vector<ColumnAssignment> columns(6);
    MappingTable table = MappingDefaults();
    const int comment1 = ListPosOf("Comment 1");
    MappingAssign(columns, 2, comment1);
    MappingAssign(columns, 1, ListPosOf("Cable ID Number"));
    MappingApplyColumns(table, columns);
    EXPECT_EQ(table[18].SourceColumn, 2);
    EXPECT_EQ(table[kRowCIDNumber].SourceCode, kSourceImported);

    // Both columns are reported: the one that lost the field and the one that gained it.
    const std::vector<int> changed = MappingAssign(columns, 5, comment1);
    EXPECT_EQ(changed, std::vector<int>({2, 5}));
    EXPECT_FALSE(columns[2].Assigned);
    MappingAssign(columns, 1, ListPosOf("[Cable ID Mode]"));  // a bracketed entry releases its column
    EXPECT_FALSE(columns[1].Assigned);
    // Until this call the table still has row 18 on column 2. It also returns the released number
    // row to an empty user value.
    MappingApplyColumns(table, columns);
    EXPECT_EQ(table[18].SourceCode, kSourceImported);
    EXPECT_EQ(table[18].SourceColumn, 5);
    EXPECT_EQ(table[kRowCIDNumber].SourceCode, kSourceUserValue);
    EXPECT_EQ(table[kRowCIDNumber].UserValue, "");
    EXPECT_EQ(table[kRowCIDNumber].SourceColumn, -1);
}

TEST(ImportMapping, KeyRulesOfTheUserValueColumn)
{
    const MappingTable table = MappingDefaults();
    MappingRow imported = table[1];
    imported.SourceCode = kSourceImported;
    // The number row holds ten characters: '7' after nine is taken, after ten it is refused with a
    // beep unless a selection can be replaced. Key 8 is backspace, which a full cell still takes.
    // Row 1 refuses a letter silently at 30 characters but still takes a full stop.
    KeyRuleCase cases[] = {
        {imported, 'a', "", false, false, false},
        {table[kRowAEquipment], 'a', "", false, false, false},
        {table[kRowLeadZeros], '5', "", false, false, false},
        {table[kRowANote], 'a', QString(300, 'x'), false, true, false},
        {table[kRowCIDNumber], '7', "123456789", false, true, false},
        {table[kRowCIDNumber], 'x', "", false, false, false},
        {table[kRowCIDNumber], '7', "1234567890", false, false, true},
        {table[kRowCIDNumber], '7', "1234567890", true, true, false},
        {table[kRowCIDNumber], 8, "1234567890", false, true, false},
        {table[1], 'a', QString(29, 'x'), false, true, false},
        {table[1], 'a', QString(30, 'x'), false, false, false},
        {table[1], '.', QString(30, 'x'), false, true, false},
        {table[kRowDate], '1', QString(10, '1'), false, false, false},
    };
    for (const KeyRuleCase& c : cases) {
        const MappingKeyVerdict verdict = MappingKeyRule(c.row, c.key, c.text, c.selection);
        EXPECT_EQ(verdict.Taken, c.taken) << c.row.FieldIndex << " " << c.key;
        EXPECT_EQ(verdict.Beep, c.beep) << c.row.FieldIndex << " " << c.key;
    }
}

TEST(ImportMapping, RowColoursFollowTheSource)
{
    MappingTable table = MappingDefaults();
    table[1].SourceCode = kSourceImported;
    EXPECT_EQ(MappingRowColour(table[1]), QColor(192, 250, 192));
    EXPECT_EQ(MappingRowColour(table[kRowCableID]), QColor(229, 229, 229));
    EXPECT_EQ(MappingRowColour(table[kRowCIDMode]), QColor(255, 255, 208));
    EXPECT_EQ(MappingRowColour(table[kRowLayout]), QColor(255, 255, 208));
    EXPECT_FALSE(MappingRowColour(table[2]).isValid());
}
