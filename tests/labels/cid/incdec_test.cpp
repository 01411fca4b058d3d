/*
 * Checks the stepping of letter and digit runs, first on plain texts and then on the fields of a
 * stored label. IncDecText splits a text into runs, applies the rule's entry for each run and
 * returns a map of character classes beside the result. IncDec_RS applies the rules in
 * gSlotIncDec, indexed by slot and then by field, and writes the results back to the row. That
 * array is global, so the tests that use it fill it afresh first.
 */
#include <gtest/gtest.h>

#include "core/M_DBUpgradeTables.h"
#include "core/data/M_ErrorLog.h"
#include "core/data/M_SQL.h"
#include "labelrows/M_NewLabels.h"
#include "labels/cid/M_IncDec.h"
#include "platform/dao/Recordset.h"
#include "support/LabelDatabase.h"

namespace {

// An enabled rule whose runs 0, 1, ... have the given modes and amounts.
IncDecRule enabledRule(std::initializer_list<IncDecRunRule> runs)
{
    IncDecRule rule;
    // std::copy checks no bounds, so the list must not be longer than Runs. Entries past its end
    // keep their initial values, which leave their runs unstepped: {kUp1} changes only the first
    // run of "Cat5e".
    std::copy(runs.begin(), runs.end(), rule.Runs.begin());
    rule.RuleEnabled = -1;
    return rule;
}

IncDecRule everyRun(IncDecRunRule run)
{
    IncDecRule rule = enabledRule({});
    rule.Runs.fill(run);
    return rule;
}

// The mode comes first and the amount second: mode 1 counts up and mode 2 counts down.
constexpr IncDecRunRule kUp1{1, 1};
constexpr IncDecRunRule kDown1{2, 1};
constexpr IncDecRunRule kSame{0, 0};

// The class map has one character for each character of the text before stepping: C for a letter,
// N for a digit, O for anything else. That is why "99" maps to "NN" although its result has three
// digits.
struct SteppingCase {
    const char* text;
    IncDecRule rule;
    const char* result;
    const char* classMap;
};

// Without this GoogleTest would print a failing parameter as raw bytes.
void PrintTo(const SteppingCase& step, std::ostream* os)
{
    *os << '"' << step.text << "\" -> \"" << step.result << '"';
}

class IncDecTextTest : public ::testing::TestWithParam<SteppingCase> {
protected:
    void SetUp() override
    {
        gShowPopups = false;
        gLogOn = false;
    }
};

TEST_P(IncDecTextTest, StepsTheRunsOfAText)
{
    const SteppingCase& step = GetParam();
    QString result;
    QString classMap;
    ASSERT_TRUE(IncDecText(QString::fromUtf8(step.text), result, classMap, step.rule));
    EXPECT_EQ(result, QString::fromUtf8(step.result));
    EXPECT_EQ(classMap, QString(step.classMap));
}

// A letter run counts in base 26: 30 steps from A are 26 + 4 and end at E, while "Ba" is 26, and
// 27 down gives -1, which wraps to "Zz". Downward digits wrap at their width, so 5 - 7 = -2
// becomes 8. Separators take no entry in the rule, and É counts as one, so the second entry in
// "Rack É9 Ü" belongs to the 9. In the last case 26 letters and 10000 make 31 characters, and the
// final 0 is lost.
INSTANTIATE_TEST_SUITE_P(
    Runs, IncDecTextTest,
    ::testing::Values(
        // Letter runs wrap both ways and keep each letter's case.
        SteppingCase{"ZZ", enabledRule({kUp1}), "AA", "CC"}, SteppingCase{"AA", enabledRule({kDown1}), "ZZ", "CC"},
        SteppingCase{"A", enabledRule({{1, 30}}), "E", "C"}, SteppingCase{"Az", enabledRule({kUp1}), "Ba", "CC"},
        SteppingCase{"aZ", enabledRule({kUp1}), "bA", "CC"}, SteppingCase{"Ba", enabledRule({kDown1}), "Az", "CC"},
        SteppingCase{"Ba", enabledRule({{2, 27}}), "Zz", "CC"},
        // Digit runs grow upward, keep their leading zeros and wrap downward within their width.
        SteppingCase{"99", enabledRule({kUp1}), "100", "NN"}, SteppingCase{"9", enabledRule({{1, 25}}), "34", "N"},
        SteppingCase{"007", enabledRule({{1, 5}}), "012", "NNN"}, SteppingCase{"00", enabledRule({kDown1}), "99", "NN"},
        SteppingCase{"10", enabledRule({kDown1}), "09", "NN"}, SteppingCase{"5", enabledRule({{2, 7}}), "8", "N"},
        SteppingCase{"1", enabledRule({{1, 9999}}), "10000", "N"},
        // Any nonzero mode other than 1 decrements; a zero mode or amount leaves the run alone.
        SteppingCase{"B7", enabledRule({{-5, 1}, {9, 2}}), "A5", "CN"},
        SteppingCase{"B7", enabledRule({{0, 3}, {1, 0}}), "B7", "CN"},
        // A change of class splits runs; other characters stay where they are and end a run.
        SteppingCase{"ABC123", enabledRule({kUp1, kDown1}), "ABD122", "CCCNNN"},
        SteppingCase{"AB12-C3", enabledRule({kUp1, kUp1, kUp1, kUp1}), "AC13-D4", "CCNNOCN"},
        SteppingCase{"Rack É9 Ü", enabledRule({kSame, kUp1}), "Rack É10 Ü", "CCCCOONOO"},
        // Only the first ten runs change, whether the tenth ends at a class change or at a separator.
        SteppingCase{"A1B2C3D4E5F6", everyRun(kUp1), "B2C3D4E5F6F6", "CNCNCNCNCNCN"},
        SteppingCase{"a-b-c-d-e-f-g-h-i-j-k", everyRun(kUp1), "b-c-d-e-f-g-h-i-j-k-k", "COCOCOCOCOCOCOCOCOCOC"},
        // A grown run pushes the text past 30 characters: the result is cut.
        SteppingCase{"ABCDEFGHIJKLMNOPQRSTUVWXYZ9999", enabledRule({kSame, kUp1}), "ABCDEFGHIJKLMNOPQRSTUVWXYZ1000",
                     "CCCCCCCCCCCCCCCCCCCCCCCCCCNNNN"}));

TEST(IncDecTextUnchanged, DisabledRulesAndBlankTextsReturnTheTextWhole)
{
    // Forty characters exceed the 30 at which a stepped text is cut, so an equal result shows that
    // a disabled rule skips the cut too.
    const QString longText = QString(40, u'7');
    IncDecRule disabled = everyRun(kUp1);
    disabled.RuleEnabled = 0;
    QString result;
    QString classMap = "stale";
    ASSERT_TRUE(IncDecText(longText, result, classMap, disabled));
    EXPECT_EQ(result, longText);
    EXPECT_EQ(classMap, "");

    // A disabled rule empties the class map, but a blank text leaves the caller's old map in
    // place, so the map must not be relied on after one.
    for (const QString& blank : {QString(), QString("   ")}) {
        classMap = "kept";
        ASSERT_TRUE(IncDecText(blank, result, classMap, everyRun(kUp1)));
        EXPECT_EQ(result, blank);
        EXPECT_EQ(classMap, "kept");
    }
}

TEST(IncDecTextFailure, AnAmountBeyondSixteenBitsIsLoggedAndAnsweredFalse)
{
    gShowPopups = false;
    gLogOn = false;
    // Clears what an earlier failure may have left, so the number and source below must come from
    // this call.
    gErrRec = {};
    QString result;
    QString classMap;
    // Adding 32767 to the position of Z goes past 32767, the top of a signed 16-bit integer, and
    // that raises error 6, overflow.
    EXPECT_FALSE(IncDecText("Z", result, classMap, enabledRule({{1, 32767}})));
    EXPECT_EQ(gErrRec.Number, 6);
    EXPECT_EQ(gErrRec.Source, "IncDecText");
}

class IncDecLabelTest : public LabelDatabaseTest {
protected:
    void SetUp() override
    {
        LabelDatabaseTest::SetUp();
        // The rules are shared by the whole process, so those of an earlier test would otherwise
        // step fields here too.
        std::fill(std::begin(gSlotIncDec), std::end(gSlotIncDec), IncDecSettings());
        makeDatabase("incdec.CLD");
        db = open("incdec.CLD");
        LabelInsert(*db);
        // Without a WHERE clause this sets each row in the table. LZZC1 and LZZC5 are made Null so
        // that the tests can tell a field that was written back from one left alone.
        db->Execute("UPDATE A SET LZZAD = 'Rack A1', LZZBD = 'Panel 07', LZZC1 = Null, LZZC5 = Null, LZZCT = 'Cat5e'",
                    dao::dbFailOnError);
        // Keys grow with each insert, so the largest belongs to the label just added.
        key = scalar(*db, "SELECT MAX(G_TZZPC) FROM A").toInt();
    }

    QVariant stored(const QString& column)
    {
        return scalar(*db, QString("SELECT %1 FROM A WHERE G_TZZPC = %2").arg(column).arg(key));
    }
    bool step(qint16 slot) { return IncDec_RS(*db, key, slot); }

    dao::DatabasePtr db;
    qint32 key = 0;
};

TEST_F(IncDecLabelTest, EachCopyStepsTheFieldsOfTheStoredLabelOnceMore)
{
    gSlotIncDec[1][0] = enabledRule({kSame, kSame, kUp1});  // LZZAD: "Rack", "A", "1"
    gSlotIncDec[1][3] = enabledRule({kSame, kDown1});       // LZZBD: "Panel", "07"
    gSlotIncDec[1][12] = enabledRule({kUp1});               // LZZCT: "Cat", "5", "e"

    ASSERT_TRUE(step(1));
    // The second call starts from what the first one stored: Cat becomes Cau and then Cav, and 07
    // becomes 06 and then 05.
    ASSERT_TRUE(step(1));
    EXPECT_EQ(stored("LZZAD").toString(), "Rack A3");
    EXPECT_EQ(stored("LZZBD").toString(), "Panel 05");
    EXPECT_EQ(stored("LZZCT").toString(), "Cav5e");
    // Null fields are written back as empty texts.
    for (const char* column : {"LZZC1", "LZZC5"}) {
        EXPECT_FALSE(stored(column).isNull()) << column;
        EXPECT_EQ(stored(column).toString(), "") << column;
    }
}

TEST_F(IncDecLabelTest, AFailedStepLeavesTheLabelAsItWas)
{
    gSlotIncDec[2][0] = enabledRule({kSame, kSame, kUp1});
    // This rule overflows on the 'Z' put into LZZC1 below, while the rule for LZZAD would succeed
    // by itself. LZZAD must still read "Rack A1" afterwards, so the label is changed in full or
    // not at all.
    gSlotIncDec[2][6] = enabledRule({{1, 32767}});
    db->Execute("UPDATE A SET LZZC1 = 'Z'", dao::dbFailOnError);
    const int logged = logLines().size();

    EXPECT_FALSE(step(2));
    EXPECT_EQ(stored("LZZAD").toString(), "Rack A1");
    // A completed step writes Null back as an empty text, so a Null here shows that the row was
    // not written.
    EXPECT_TRUE(stored("LZZC5").isNull());
    EXPECT_EQ(logLines().size(), logged + 1) << "logged once, by the text stepping";
    EXPECT_EQ(gErrRec.Source, "IncDecText");
}

TEST_F(IncDecLabelTest, ASelectionWithoutARowOrABadSlotIsLogged)
{
    gSlotIncDec[0][0] = enabledRule({kUp1});
    EXPECT_FALSE(IncDec_RS(*db, key + 100, 0));
    EXPECT_EQ(gErrRec.Source, "IncDec_RS");
    // 3021 is the DAO error for having no current record, which is what a selection without rows
    // leads to.
    EXPECT_EQ(gErrRec.Number, 3021);

    // Both failures name the same source, so the record is cleared to make the second one prove
    // itself.
    gErrRec = {};
    EXPECT_FALSE(step(5));
    EXPECT_EQ(gErrRec.Source, "IncDec_RS");
    EXPECT_EQ(stored("LZZAD").toString(), "Rack A1");
}

TEST(IncDecClearEnabled, DisablesOneSlotsRulesAndKeepsTheirRuns)
{
    std::fill(std::begin(gSlotIncDec), std::end(gSlotIncDec), IncDecSettings());
    // Slots 2 and 3 both start enabled, so the checks can tell clearing one slot from clearing
    // them all.
    gSlotIncDec[2].fill(enabledRule({kUp1, {2, 40}}));
    gSlotIncDec[3].fill(enabledRule({kUp1}));

    IncDec_ClearEnabled(2);
    for (const IncDecRule& rule : gSlotIncDec[2]) {
        EXPECT_EQ(rule.RuleEnabled, 0);
        EXPECT_EQ(rule.Runs[1].RunMode, 2);
        EXPECT_EQ(rule.Runs[1].RunAmount, 40);
    }
    EXPECT_EQ(gSlotIncDec[3][12].RuleEnabled, -1);

    QString result;
    QString classMap;
    // The runs still hold their modes and amounts, so the unchanged text shows that RuleEnabled
    // alone switches the stepping off.
    ASSERT_TRUE(IncDecText("B12", result, classMap, gSlotIncDec[2][0]));
    EXPECT_EQ(result, "B12");
}

}  // namespace
