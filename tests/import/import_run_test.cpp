/*
 * Runs imports into a slot database and checks what they leave there: labels in table A, equipment
 * names in TEQ, rows in TEAL_ and the sync counters. The fixture opens dest.CLD and prepares a
 * mapping that takes three fields from source columns and types in the parts of the Cable ID; a
 * test adjusts that mapping before it calls run. Cancelling keeps the labels already made, while a
 * failing record or a killed process must not leave part of a run behind. The checks made before a
 * run and the progress display are tested on their own.
 */
#include <gtest/gtest.h>

#include "core/data/M_SlotRecord.h"
#include "core/data/M_Sync.h"
#include "core/FM_Cancel.h"
#include "core/M_XScreen.h"
#include "import/ImportRun.h"
#include "platform/dao/DaoConstants.h"
#include "platform/vb/VbError.h"
#include "support/FailingWrites.h"
#include "support/KillSwitch.h"
#include "support/LabelSlotTest.h"
#include "support/StatusRecorder.h"

namespace {

// One set of choices that ImportCheck must refuse. The message need only be contained in the
// refusal's text, and destination tells whether the refusal concerns the destination.
struct RunCheckCase {
    const MappingTable* table;
    QString text;
    std::optional<qint16> slot;
    bool highlightedOnly;
    QString message;
    bool destination;
};

// Columns of the source records below.
enum { kColEquipment = 0, kColComment = 1, kColSignal = 2, kColNumber = 3 };

class ImportRunTest : public LabelSlotTest {
protected:
    void SetUp() override
    {
        LabelSlotTest::SetUp();
        openSlotDatabase("dest.CLD", 0, false);
        mapping = MappingDefaults();
        feed(kRowAEquipment, kColEquipment);
        feed(18, kColComment);
        feed(kRowSignal, kColSignal);
        mapping[kRowCIDText1].UserValue = "TX";
        mapping[kRowCIDText2].UserValue = "A";
        mapping[kRowCIDNumber].UserValue = "100";
    }
    // Sets all three parts of the row together, so that no typed value is left beside the imported
    // one.
    void feed(int row, int column)
    {
        mapping[row].SourceCode = kSourceImported;
        mapping[row].UserValue.clear();
        mapping[row].SourceColumn = qint16(column);
    }
    // The callback cancels by returning true. The default -1 matches no count of records done, so
    // the run goes to its end.
    ImportResult run(const ImportRecords& records, int stopAt = -1)
    {
        return ImportRun(mapping, records, kSlot, false, [stopAt](qint32 done, qint32) { return done == stopAt; });
    }
    qint32 count(const QString& table) { return scalar(*db, "SELECT COUNT(*) FROM " + table).toInt(); }
    // Ordered by G_TZZPC, so that nth from 0 is also the place of the record the label came from.
    QVariant field(const QString& column, int nth)
    {
        return scalar(*db, QString("SELECT %1 FROM A ORDER BY G_TZZPC LIMIT 1 OFFSET %2").arg(column).arg(nth));
    }

    MappingTable mapping;
    // "EQ1" and "eq1 " differ in case and a trailing blank but must meet in one name; the empty
    // texts must give a label without a reference.
    const ImportRecords fiveRecords{
        {"EQ1", "first", "SIG"}, {"eq1 ", "second", "sig"}, {"EQ2", "third", ""},
        {"", "fourth", "SIG"},   {"EQ1", "fifth", "SIG"},
    };
};

}  // namespace

TEST_F(ImportRunTest, LabelsTakeTheMappingWithNumbersCountedOnAndNamesAddedOnce)
{
    SyncCounters before;
    SYNC_GetAll(kSlot, before);
    const qint32 equipment = count("TEQ");
    const ImportResult result = run(fiveRecords);
    EXPECT_EQ(result.Outcome, ImportOutcome::Done);
    ASSERT_EQ(result.Imported, 5);
    ASSERT_EQ(count("A"), 5);
    for (int nth = 0; nth < 5; ++nth) {
        EXPECT_EQ(field("LZZIN", nth).toInt(), 100 + nth);
        // Padded to four digits by the default of the leading zeros row: 100 gives TX0100A.
        EXPECT_EQ(field("LZZIC", nth).toString(), QString("TX%1A").arg(100 + nth, 4, 10, QChar('0')));
        EXPECT_EQ(field("LZZC1", nth).toString(), fiveRecords[nth][kColComment]);
        EXPECT_EQ(field("LZZLY", nth).toString(), "CLASSIC");
        EXPECT_EQ(field("LZZPDIR", nth).toInt(), 0);
        EXPECT_EQ(field("LZZUN", nth).toInt(), 0);
    }
    // Four records name equipment, but only EQ1 and EQ2 are new names.
    EXPECT_EQ(count("TEQ"), equipment + 2);
    EXPECT_EQ(field("LZZAPPI", 0), field("LZZAPPI", 1));
    EXPECT_EQ(field("LZZAPPI", 0), field("LZZAPPI", 4));
    EXPECT_NE(field("LZZAPPI", 0), field("LZZAPPI", 2));
    EXPECT_EQ(field("LZZAPPI", 3).toInt(), 0);
    EXPECT_EQ(field("LZZST", 0), field("LZZST", 1));
    EXPECT_EQ(field("LZZST", 2).toInt(), 0);
    EXPECT_EQ(count("TEAL_"), 8);  // two rows for each label with equipment
    SyncCounters after;
    SYNC_GetAll(kSlot, after);
    // These counters go up by one for the whole run, not for each label.
    for (int counter : {2, 8, 9})
        EXPECT_EQ(after.C[counter], before.C[counter] + 1) << counter;
}

TEST_F(ImportRunTest, ImportedNumbersAndListChoicesReachTheLabel)
{
    feed(kRowCIDNumber, kColNumber);
    mapping[kRowSignalFlow].SourceCode = kSourceFlow0 + 2;
    mapping[kRowTagged].SourceCode = kSourceTrue;
    mapping[kRowCIDMode].SourceCode = kSourceCIDMode0 + 3;  // Number Only
    mapping[kRowLeadZeros].UserValue = "0";
    const QStringList numbers{"12.5", "13.5", "abc", "1,234", " 42 "};
    ImportRecords records;
    for (const QString& number : numbers)
        records.push_back({"", "", "", number});
    ASSERT_EQ(run(records).Imported, numbers.size());
    // Halves go to the even neighbour, so 12.5 gives 12 and 13.5 gives 14. Text that is no number
    // gives 0, and a thousands comma or surrounding blanks do not matter.
    const int expected[] = {12, 14, 0, 1234, 42};
    for (int nth = 0; nth < numbers.size(); ++nth)
        EXPECT_EQ(field("LZZIN", nth).toInt(), expected[nth]) << numbers[nth].toStdString();
    EXPECT_EQ(field("LZZIC", 3).toString(), "1234");
    EXPECT_EQ(field("LZZIC", 1).toString(), "14");
    EXPECT_EQ(field("LZZPDIR", 0).toInt(), 2);
    // True is stored as -1.
    EXPECT_EQ(field("LZZTA", 0).toInt(), -1);
    EXPECT_EQ(field("LZZPR", 0).toInt(), 0);
}

TEST_F(ImportRunTest, TextsAreCutToTheirFieldWidths)
{
    feed(kRowDate, kColNumber);
    feed(kRowANote, kColSignal);
    // The fixture feeds the signal from the same column; putting its default back leaves the long
    // text to the note alone.
    mapping[kRowSignal] = MappingDefaults()[kRowSignal];
    ASSERT_EQ(run({{"", QString(40, 'c'), QString(300, 'n'), "2024-05-06 10:11:12"}}).Imported, 1);
    EXPECT_EQ(field("LZZC1", 0).toString(), QString(30, 'c'));
    EXPECT_EQ(field("LZZAPNO", 0).toString(), QString(255, 'n'));
    EXPECT_EQ(field("LZZDA", 0).toString(), "2024-05-06");
}

TEST_F(ImportRunTest, CancelKeepsTheLabelsBeforeIt)
{
    // The callback sees a record after it is counted, so stopping at 3 keeps three labels. All
    // three name equipment, which gives the six TEAL_ rows.
    const ImportResult result = run(fiveRecords, 3);
    EXPECT_EQ(result.Outcome, ImportOutcome::Cancelled);
    EXPECT_EQ(result.Imported, 3);
    EXPECT_EQ(count("A"), 3);
    EXPECT_EQ(count("TEAL_"), 6);
}

TEST_F(ImportRunTest, AFailingRecordLeavesTheDatabaseAsItWas)
{
    feed(kRowCIDNumber, kColNumber);
    const qint32 equipment = count("TEQ");
    // The second number is past 2147483647, the largest a label holds. The first record is valid
    // and brings a new name, so the counts show that both its label and its name are taken back.
    const ImportResult result = run({{"NEW1", "", "", "1"}, {"NEW2", "", "", "99999999999"}});
    EXPECT_EQ(result.Outcome, ImportOutcome::RunFailed);
    EXPECT_EQ(count("A"), 0);
    EXPECT_EQ(count("TEQ"), equipment);
}

// A run killed at any write, or on a disk that fails part-way, leaves every label of it or none,
// and a run that did not finish is not reported as done.
TEST_F(ImportRunTest, ARunKilledOrOnAFailingDiskKeepsAllItsLabelsOrNone)
{
    const auto importAll = [this] { run(fiveRecords); };
    // A kill point of 0 lets the child finish, and the result is the number of writes over which
    // the kill points are spread.
    const qint64 total = RunInChild([] {}, importAll, 0);
    ASSERT_GT(total, 0);
    // Empties A after checking it, so that the next round starts without labels.
    const auto expectAllOrNone = [this](bool done) {
        EXPECT_EQ(scalar(*db, "PRAGMA integrity_check").toString(), "ok");
        EXPECT_EQ(count("A"), done ? 5 : 0);
        db->Execute("DELETE FROM A", dao::dbFailOnError);
    };
    expectAllOrNone(true);
    for (qint64 killAt : KillPoints(total, 12)) {
        SCOPED_TRACE(killAt);
        RunInChild([] {}, importAll, killAt);
        // The child cannot report its outcome, so the count decides: five labels pass as a
        // finished run, and any other count is then held against 0, which fails a partial run.
        expectAllOrNone(count("A") == 5);
    }
    // Here the run reports its own outcome, so Done must go with five labels and anything else
    // with none.
    RunOnFailingDisks(
        KillPoints(total, 12), [this] { return run(fiveRecords).Outcome == ImportOutcome::Done; }, expectAllOrNone);
}

TEST_F(ImportRunTest, ChecksBeforeTheRun)
{
    ImportChoices choices;
    choices.Mapping = &mapping;
    choices.DestinationText = "dest.CLD";
    choices.DestinationSlot = kSlot;
    // An empty result means that the run may start.
    EXPECT_FALSE(ImportCheck(choices));

    MappingTable nothingImported = MappingDefaults();
    MappingTable noNumber = mapping;
    noNumber[kRowCIDNumber].UserValue = "";
    MappingTable tooBig = mapping;
    tooBig[kRowCIDNumber].UserValue = "9999999999";
    MappingTable textOnly = mapping;
    textOnly[kRowCIDMode].SourceCode = kSourceCIDMode0 + 4;
    // Blanks alone count as an empty text.
    textOnly[kRowCIDText1].UserValue = "  ";
    // The destination text and the slot have to agree: a name with no slot, another name for the
    // open slot, or a slot that is not open is refused.
    RunCheckCase cases[] = {
        {&nothingImported, "dest.CLD", kSlot, false, "Please select at least one Excel field to Import", false},
        {&mapping, "", std::nullopt, false, "Please select a Destination Database", true},
        {&mapping, "other.CLD", kSlot, false, "Please select a Destination Database", true},
        {&mapping, "free", qint16(2), false, "Please select a Destination Database", true},
        {&noNumber, "dest.CLD", kSlot, false, "The Number portion of the Cable ID is empty.", false},
        {&tooBig, "dest.CLD", kSlot, false, "The Number portion of the Cable ID is larger than 2147483647.", false},
        {&textOnly, "dest.CLD", kSlot, false, "However the \"Text 1\" field is empty.", false},
        {&mapping, "dest.CLD", kSlot, true, "Please Select at least one Record to Import", false},
    };
    for (const RunCheckCase& c : cases) {
        choices.Mapping = c.table;
        choices.DestinationText = c.text;
        choices.DestinationSlot = c.slot;
        choices.HighlightedOnly = c.highlightedOnly;
        const std::optional<ImportRefusal> refusal = ImportCheck(choices);
        ASSERT_TRUE(refusal) << c.message.toStdString();
        EXPECT_TRUE(refusal->Message.contains(c.message)) << refusal->Message.toStdString();
        EXPECT_EQ(refusal->Destination, c.destination);
    }
    // The blanks around the name do not prevent a match with the temporary store.
    choices = {&mapping, "  Temp  ", qint16(kTempStoreSlot), false, 0};
    EXPECT_FALSE(ImportCheck(choices));
}

TEST_F(ImportRunTest, TheUniqueTestMarksALabelRepeatingAnEarlierOne)
{
    // These flags are global, so they are cleared before use and again at the end to keep them
    // from later tests.
    gSlotUnique[kSlot] = {};
    gSlotUnique[kSlot].FieldFlags[7] = -1;  // comment 1
    // Calls ImportRun directly because run leaves the unique test off.
    const ImportResult result = ImportRun(mapping, {{"", "same", ""}, {"", "other", ""}, {"", "same", ""}}, kSlot, true,
                                          [](qint32, qint32) { return false; });
    ASSERT_EQ(result.Imported, 3);
    EXPECT_EQ(field("LZZUN", 0).toInt(), 0);
    EXPECT_EQ(field("LZZUN", 1).toInt(), 0);
    EXPECT_NE(field("LZZUN", 2).toInt(), 0);
    gSlotUnique[kSlot] = {};
}

// What the window shows while a run writes: the first record, then at most once an interval, and
// always the last; the cancel box is polled at every record.
TEST(ImportProgress, IsShownAtMostOnceAnIntervalAndAlwaysForTheLastRecord)
{
    struct Shown : StatusRecorder {
        void showPercent(int percent, quint32) override { percents << percent; }
        QList<int> percents;
    } shown;
    XSetMainServices(&shown);
    QPointer<FM_Cancel> box = new FM_Cancel;
    // An interval of one hour cannot pass during the test, so only the first and last records are
    // due to be shown.
    const auto progress = ImportProgressShown(box, 60 * 60 * 1000);
    for (qint32 done = 1; done < 1000; ++done)
        EXPECT_FALSE(progress(done, 1000));
    // The tag "C" stands for a pressed cancel, which the next call must report.
    box->Tag = "C";
    EXPECT_TRUE(progress(1000, 1000));
    // The services point to a local object and have to be detached before it goes out of scope.
    XSetMainServices(nullptr);
    delete box;

    EXPECT_EQ(shown.texts, QStringList({"1: Vosta Labels Imported", "1000: Vosta Labels Imported"}));
    // The first of 1000 records is 0.1 percent, shown as 0.
    EXPECT_EQ(shown.percents, QList<int>({0, 100}));
}
