/*
 * Checks how LabelEdit gathers pending field values with a uniqueness rule, and how LabelEditWrite
 * carries them into a stored label. The database tests add a label, choose the columns the
 * uniqueness test looks at, fill an edit, and write it through a recordset standing on the label.
 * They then read the row back with stored(), so that what counts is the database content and not
 * the recordset's view of it. LZZUN holds the resulting mask, with a bit for a duplicated column,
 * and G_TZZV the version.
 */
#include <gmock/gmock.h>

#include "labelrows/LabelEdit.h"
#include "platform/dao/DaoConstants.h"
#include "platform/dao/Recordset.h"
#include "platform/vb/VbError.h"
#include "support/LabelSlotDatabase.h"

namespace {

class LabelEditWriteTest : public LabelSlotDatabaseTest {
protected:
    // The label `key` as a label window's recordset stands on it.
    dao::RecordsetPtr labelRow(qint32 key)
    {
        // A dynaset, because LabelEditWrite changes the label through this recordset.
        return db->OpenRecordset("SELECT * FROM A WHERE G_TZZPC = " + QString::number(key), dao::dbOpenDynaset);
    }
};

TEST(LabelEdit, HoldsOneValuePerFieldInTheOrderFirstSet)
{
    LabelEdit edit;
    EXPECT_TRUE(edit.isEmpty());
    edit.set("LZZC1", "a");
    edit.set("LZZAD", "b");
    // Setting a field again replaces its value in place: three calls leave two entries, and LZZC1
    // stays first although it was set last.
    edit.set("LZZC1", "c");
    EXPECT_TRUE(edit.changes("LZZC1"));
    EXPECT_FALSE(edit.changes("LZZC2"));
    EXPECT_EQ(edit.value("LZZC1"), QVariant("c"));
    // A field without a pending value gives back the caller's fallback, here 7.
    EXPECT_EQ(edit.value("LZZC2", 7), QVariant(7));
    ASSERT_EQ(edit.values().size(), 2u);
    EXPECT_EQ(edit.values()[0].first, "LZZC1");
    edit.applyRule(1, LabelUniqueRule::Test, "here");
    EXPECT_TRUE(edit.appliesRule());
    edit.clear();
    EXPECT_TRUE(edit.isEmpty());
    EXPECT_FALSE(edit.appliesRule());
}

// The rule is decided on the values the label is about to hold: the pending ones over the stored.
TEST_F(LabelEditWriteTest, TheRuleTestsThePendingValuesAndRaisesTheHeldVersion)
{
    struct Case {
        const char* name;
        // The columns the uniqueness test compares; a pending value in another column cannot set a
        // mask bit.
        std::vector<int> flagged;
        std::vector<std::pair<QString, QVariant>> pending;
        std::optional<LabelUniqueRule> rule;
        // What the label holds after the write. It starts with mask 55 and version 5, so 55 means
        // the mask was left alone and 6 means one raise.
        qint32 mask, version;
    };
    const Case cases[] = {
        {"no column flagged clears an old mark", {}, {{"LZZC1", "x"}}, LabelUniqueRule::Test, 0, 6},
        {"a typed duplicate", {kComment1Flag, kTypeFlag}, {{"LZZC1", "dup"}}, LabelUniqueRule::Test, 1 << 7, 6},
        {"both flagged columns duplicated",
         {kComment1Flag, kTypeFlag},
         {{"LZZC1", "dup"}, {"LZZCT", "T1"}},
         LabelUniqueRule::Test,
         (1 << 7) + (1 << 12),
         6},
        {"a pending version counts", {}, {{"G_TZZV", 9}}, LabelUniqueRule::Test, 0, 10},
        {"the cable ID by its parts",
         {kCIDFlag},
         {{"LZZIM", 3}, {"LZZIN", 4}, {"LZZIC", "new"}},
         LabelUniqueRule::Test,
         1 << 6,
         6},
        {"kept mask", {kComment1Flag}, {{"LZZC1", "dup"}}, LabelUniqueRule::Keep, 55, 6},
        {"cleared mask", {kComment1Flag}, {{"LZZC1", "dup"}}, LabelUniqueRule::Clear, 0, 6},
        {"no rule: written as it is", {kComment1Flag}, {{"LZZC1", "dup"}}, std::nullopt, 55, 5},
    };
    // The label the others are compared with. A pending 'dup' matches its LZZC1 and sets bit 7
    // (128), while the stored 'T2' differs from 'T1' and leaves bit 12 clear; with 'T1' pending
    // too, the mask is 128 + 4096 = 4224. For the cable ID, the parts 3 and 4 match and set bit 6
    // although the text 'new' differs from 'old'.
    addLabel("LZZC1, LZZCT, LZZIM, LZZIN, LZZIC", "'dup', 'T1', 3, 4, 'old'");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint32 key = addLabel("LZZC1, LZZCT, LZZUN, G_TZZV", "'mine', 'T2', 55, 5");
        flags(c.flagged, 0);
        LabelEdit edit;
        for (const auto& [field, value] : c.pending)
            edit.set(field, value);
        // Without a rule the write touches neither LZZUN nor G_TZZV.
        if (c.rule)
            edit.applyRule(kSlot, *c.rule, "test");
        const dao::RecordsetPtr row = labelRow(key);
        LabelEditWrite(*db, *row, edit);
        EXPECT_EQ(stored(key, "LZZUN").toInt(), c.mask);
        EXPECT_EQ(stored(key, "G_TZZV").toInt(), c.version);
        // The version is left out because a pending 9 is itself raised and stored as 10, which was
        // checked above.
        for (const auto& [field, value] : c.pending)
            if (field != "G_TZZV") {
                EXPECT_EQ(stored(key, field).toString(), value.toString()) << field.toStdString();
            }
        // A row left behind would be a second label to compare with: its 'T2' would make the next
        // case's 'T2' a duplicate and add bit 12.
        db->Execute("DELETE FROM A WHERE G_TZZPC = " + QString::number(key), dao::dbFailOnError);
    }
}

TEST_F(LabelEditWriteTest, ANullVersionIsWrittenAsOne)
{
    const qint32 key = addLabel("LZZC1", "'a'");
    // Needs no WHERE, as the label just added is the one row of the table.
    db->Execute("UPDATE A SET G_TZZV = NULL", dao::dbFailOnError);
    LabelEdit edit;
    edit.set("LZZC2", "b");
    edit.applyRule(kSlot, LabelUniqueRule::Test, "test");
    // A Null version counts as 0 and is raised to 1; the returned values must agree with the
    // stored row.
    EXPECT_EQ(LabelEditWrite(*db, *labelRow(key), edit).Version, 1);
    EXPECT_EQ(stored(key, "G_TZZV").toInt(), 1);
}

// Another user marked the label deleted after the window showed it: only an edit of the mark is
// written; a refused edit leaves the file and the recordset as they were, and the edit to retry.
TEST_F(LabelEditWriteTest, ALabelStoredDeletedTakesOnlyAnEditOfItsMark)
{
    const qint32 key = addLabel("LZZC1, G_TZZV", "'a', 5");
    // Opened before the mark is stored, so the recordset stands on the label as it was before the
    // deletion.
    const dao::RecordsetPtr row = labelRow(key);
    db->Execute("UPDATE A SET LZZDE = -1 WHERE G_TZZPC = " + QString::number(key), dao::dbFailOnError);
    LabelEdit edit;
    edit.set("LZZC1", "b");
    edit.applyRule(kSlot, LabelUniqueRule::Test, "test");
    EXPECT_THROW(LabelEditWrite(*db, *row, edit), VbError);
    // The refusal must not leave an edit open on the recordset, since the same one is used for the
    // retry below.
    EXPECT_EQ(row->EditMode(), dao::dbEditNone);
    EXPECT_EQ(stored(key, "LZZC1").toString(), "a");
    EXPECT_EQ(stored(key, "G_TZZV").toInt(), 5);
    EXPECT_EQ(edit.value("LZZC1"), QVariant("b"));

    // The same edit, now with the mark added, is accepted whole: LZZC1 goes in with it, and the
    // version rises from 5 to 6 once, the refused attempt not counting.
    edit.set("LZZDE", 0);
    LabelEditWrite(*db, *row, edit);
    EXPECT_EQ(stored(key, "LZZC1").toString(), "b");
    EXPECT_EQ(stored(key, "LZZDE").toInt(), 0);
    EXPECT_EQ(stored(key, "G_TZZV").toInt(), 6);
}

TEST_F(LabelEditWriteTest, ATestThatCannotRunKeepsTheMaskAndRaisesTheVersion)
{
    const qint32 key = addLabel("LZZC1, LZZUN, G_TZZV", "'a', 55, 5");
    flags({kComment1Flag});
    LabelEdit edit;
    edit.applyRule(kSlot, LabelUniqueRule::Test, "the window");
    const dao::RecordsetPtr row = labelRow(key);
    makeDatabase("other.CLD");
    const dao::DatabasePtr withoutLabels = open("other.CLD");
    // The row still comes from the intact database; it is the database to be tested against that
    // has no table A.
    withoutLabels->Execute("DROP TABLE A", dao::dbFailOnError);
    for (dao::Database* tested : {static_cast<dao::Database*>(nullptr), withoutLabels.get()}) {
        const LabelRowValues values = edit.ruleValues(tested, *row);
        // No value, rather than 0, because 0 is the mask of a label found unique and would wipe
        // out the stored 55.
        EXPECT_FALSE(values.Unique.has_value());
        EXPECT_EQ(values.Version, 6);
    }
    EXPECT_THAT(logLines().join("\n").toStdString(), ::testing::HasSubstr("the window"));
}

}  // namespace
