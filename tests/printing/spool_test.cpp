/*
 * Spools labels from a label database into a print queue database, then reads both back with SQL
 * to see what was queued and what was marked printed. The fixture opens labels.cld, builds a fake
 * label window over it and hands that window to LabelsPrintSpool. Both databases have a table A:
 * queueValue and queueCount read the queue's, scalar(*labels, ...) the source's. Settings are
 * committed before a window is spooled, and several tests break a write, a key or a label on the
 * way to see which copies remain. The last test checks LPB_LabelCompat alone, without the fixture.
 */
#include "PrintQueueFixture.h"

#include <cerrno>
#include <sqlite3.h>

#include "platform/dao/Connection.h"
#include "printing/M_LabSpool.h"
#include "support/FailingWrites.h"
#include "support/StatusRecorder.h"

namespace {

// With C2 current and C1 highlighted, mode 0 takes the current label, mode 1 the highlighted one
// as well, and mode 2 every label.
struct SelectionModeCase {
    qint16 mode;
    const char* queued;
};

// `queued` holds the type codes already in the queue and `code` the candidate; the two flags are
// the expected answers.
struct PageSizeCase {
    qint16 pageType;
    QSet<QString> queued;
    const char* code;
    bool fits, oneColour;
};

class Spool : public PrintQueueTest {
protected:
    void SetUp() override
    {
        PrintQueueTest::SetUp();
        labels = open("labels.cld");
    }
    // The window was built on `labels`, so it goes first, and both go before the base fixture
    // takes down what it set up.
    void TearDown() override
    {
        window.reset();
        labels.reset();
        PrintQueueTest::TearDown();
    }
    // The new window replaces the one before it, so a reference from an earlier call dangles after
    // the next call.
    FakeLabelWindow& makeWindow(const QString& orderBy = "G_TZZPC")
    {
        window = std::make_unique<FakeLabelWindow>(labels, orderBy);
        return *window;
    }
    // Labels "C001", "C002" ... in one transaction, every third without equipment at end A;
    // `missingEndB` (1-based) names its end B equipment by a key that does not exist.
    void addLabels(int count, qint32 endA, qint32 endB, int missingEndB = 0)
    {
        labels->BeginTrans();
        // Padding to three digits makes text order the same as number order, which the tests that
        // sort on LZZIC or take its maximum rely on. The default `missingEndB` of 0 matches no
        // label, because n starts at 1.
        for (int n = 1; n <= count; ++n)
            addLabel(*labels, "C" + QString::number(n).rightJustified(3, u'0'), "KT7-W", "CLASSIC",
                     n % 3 == 0 ? 0 : endA, n == missingEndB ? 999 : endB);
        labels->CommitTrans();
    }
    // The queued labels in key order as "cable ID:copy:end A name:end B name", and whether their
    // keys follow each other without a gap.
    QString queuedCopies()
    {
        // Where the join finds no equipment row, ifnull falls back to the stored key, so an end
        // without equipment shows as 0 and a copy reads like "C003:0:0:Rack B".
        return queueValue(
                   "SELECT group_concat(LZZIC || ':' || LZZPS || ':' || ifnull(EA.TEQNA, A.LZZAPPI) || ':' "
                   "|| ifnull(EB.TEQNA, A.LZZBPPI), ' ') FROM (SELECT * FROM A ORDER BY G_TZZPC) A "
                   "LEFT JOIN TEQ EA ON EA.G_TZZPC = A.LZZAPPI LEFT JOIN TEQ EB ON EB.G_TZZPC = A.LZZBPPI")
            .toString();
    }
    bool queueKeysConsecutive()
    {
        // Keys 5, 6, 7 give 7 - 5 + 1 = 3, the row count; keys 5, 6, 8 give 4 against 3 rows. On
        // an empty queue the comparison is Null, which does not read as true.
        return queueValue("SELECT max(G_TZZPC) - min(G_TZZPC) + 1 = count(*) FROM A").toBool();
    }
    bool spool(FakeLabelWindow& view)
    {
        // The selection status is set on the window before the spool starts. The write failure
        // test makes the same call itself, so that it comes before its failure is armed.
        view.RecordSelStatusSet(true);
        return LabelsPrintSpool(view, run);
    }
    QVariant queueValue(const QString& sqliteSql) { return scalar(*queue(), sqliteSql); }

    dao::DatabasePtr labels;
    std::unique_ptr<FakeLabelWindow> window;
};

}  // namespace

TEST_F(Spool, EachCopyGetsItsOwnLabelLayoutAndEquipmentRowsAndTheLabelIsMarkedPrinted)
{
    // The quotes in the name would break an SQL statement that pasted it in unescaped.
    const qint32 rackA = addEquipment(*labels, "Rack 'A'");
    const qint32 rackB = addEquipment(*labels, "Rack B");
    const qint32 first = addLabel(*labels, "C1", "KT7-W", "CLASSIC", rackA, rackB);
    addLabel(*labels, "C2", "KT7-W", "CLASSIC", 0, rackB);
    addLabel(*labels, "C3");
    // C2 printed before, C3 never marked either way: both end marked printed like C1.
    labels->Execute("UPDATE A SET LZZPR = True WHERE LZZIC = 'C2'", dao::dbFailOnError);
    labels->Execute("UPDATE A SET LZZPR = Null WHERE LZZIC = 'C3'", dao::dbFailOnError);
    // The second argument is the number of copies, here two for each label.
    commitSettings(1, 2);
    FakeLabelWindow& view = makeWindow();
    ASSERT_TRUE(spool(view));

    // Keys are shown relative to the lowest one, so the check does not depend on where the queue's
    // numbering starts. The copies of one label stand together, numbered from 0.
    EXPECT_EQ(
        queueValue("SELECT group_concat((G_TZZPC - (SELECT min(G_TZZPC) FROM A)) || ':' || LZZPS || ':' || LZZIC, ' ') "
                   "FROM (SELECT * FROM A ORDER BY G_TZZPC)")
            .toString(),
        "0:0:C1 1:1:C1 2:0:C2 3:1:C2 4:0:C3 5:1:C3");
    EXPECT_EQ(queueCount("B"), 6);
    EXPECT_EQ(queueValue("SELECT count(*) FROM A JOIN B ON B.YZZLI = A.G_TZZPC").toInt(), 6)
        << "every layout copy names its own queued label";
    // C1 has equipment at both ends, so its two copies need four rows; C2 has it at one end and
    // needs two; C3 needs none.
    EXPECT_EQ(queueCount("TEQ"), 6) << "two per copy of C1, one per copy of C2";
    EXPECT_EQ(queueValue("SELECT group_concat(ifnull(EA.TEQNA, A.LZZAPPI) || '/' || ifnull(EB.TEQNA, A.LZZBPPI), ' ') "
                         "FROM (SELECT * FROM A ORDER BY G_TZZPC) A LEFT JOIN TEQ EA ON EA.G_TZZPC = A.LZZAPPI "
                         "LEFT JOIN TEQ EB ON EB.G_TZZPC = A.LZZBPPI")
                  .toString(),
              "Rack 'A'/Rack B Rack 'A'/Rack B 0/Rack B 0/Rack B 0/0 0/0");
    // Only C1 has equipment at end A. Its two copies must name two different rows; a shared row
    // would give 1 here.
    EXPECT_EQ(queueValue("SELECT count(DISTINCT LZZAPPI) FROM A WHERE LZZAPPI > 0").toInt(), 2)
        << "copies share no equipment rows";
    EXPECT_EQ(scalar(*labels, "SELECT count(*) FROM A WHERE LZZPR = -1").toInt(), 3);
    EXPECT_EQ(view.LabelRecordset().Fields("G_TZZPC").Value().toInt(), first) << "the window back on the first label";
    // Painting is switched off once and back on once around the whole spool, not for each label.
    EXPECT_EQ(view.paintSwitches, (QList<bool>{false, true}));
    EXPECT_FALSE(run.running());
}

// An end without equipment gets no equipment row, and its queued label holds what the label holds.
TEST_F(Spool, AnEndWithoutEquipmentKeepsItsOwnValueInTheQueue)
{
    const qint32 rack = addEquipment(*labels, "Rack");
    const qint32 empty = addLabel(*labels, "C1", "KT7-W", "CLASSIC", rack, 0);
    // Neither 0 nor -5 names equipment. Both must pass through unchanged, as the Null set on C1
    // below must, instead of ending the spool as an unknown positive key does.
    addLabel(*labels, "C2", "KT7-W", "CLASSIC", 0, -5);
    labels->Execute("UPDATE A SET LZZBPPI = Null WHERE G_TZZPC = " + QString::number(empty), dao::dbFailOnError);
    commitSettings(1, 1);
    FakeLabelWindow& view = makeWindow();
    ASSERT_TRUE(spool(view));
    // End B is shown without a join, so a row wrongly made for it would appear as a key in place
    // of null or -5.
    EXPECT_EQ(queueValue("SELECT group_concat(LZZIC || ':' || ifnull(EA.TEQNA, ifnull(A.LZZAPPI, 'null')) || ':' || "
                         "ifnull(A.LZZBPPI, 'null'), ' ') FROM (SELECT * FROM A ORDER BY G_TZZPC) A "
                         "LEFT JOIN TEQ EA ON EA.G_TZZPC = A.LZZAPPI")
                  .toString(),
              "C1:Rack:null C2:0:-5");
    EXPECT_EQ(queueCount("TEQ"), 1);
}

TEST_F(Spool, TheSelectionModeChoosesTheLabels)
{
    const qint32 a = addLabel(*labels, "C1");
    const qint32 b = addLabel(*labels, "C2");
    const qint32 c = addLabel(*labels, "C3");
    const SelectionModeCase cases[] = {{0, "C2"}, {1, "C1 C2"}, {2, "C1 C2 C3"}};
    for (const auto& c_ : cases) {
        SCOPED_TRACE(c_.mode);
        // Each pass starts the queue afresh. The expected texts hold the labels of one mode alone,
        // so rows left from the pass before would fail the comparison.
        ASSERT_TRUE(LPB_Init(gPrintQueuePath));
        commitSettings(1, 1, c_.mode);
        FakeLabelWindow& view = makeWindow();
        // The current and the highlighted label differ, so modes 0 and 1 cannot give the same
        // result by chance.
        view.current = b;
        view.highlighted = {a};
        ASSERT_TRUE(spool(view));
        EXPECT_EQ(queueValue("SELECT group_concat(LZZIC, ' ') FROM (SELECT LZZIC FROM A ORDER BY G_TZZPC)").toString(),
                  c_.queued);
    }
    (void)c;
}

TEST_F(Spool, AFailedCheckAsksToSkipOrStop)
{
    // C1 passes and is queued. C2 to C5 each fail a different check, in the order of the prompts
    // scripted below: type, layout, match with the queue, size.
    addLabel(*labels, "C1");
    addLabel(*labels, "C2", "KT7-Q");
    addLabel(*labels, "C3", "KT7-W", "GONE");
    addLabel(*labels, "C4", "KT7-B");
    addLabel(*labels, "C5", "KT7-W/L");
    addLabel(*labels, "C6");
    commitSettings(1, 1);
    ScriptedResponder responder;
    // OK skips the label and goes on to the next. The Cancel at C5 ends the spool, so C6 is not
    // queued although nothing is wrong with it.
    responder.expectMessage("Cannot find Vosta Label Type: KT7-Q", vb::vbOK)
        .expectMessage("Cannot find Vosta Label Layout: GONE", vb::vbOK)
        .expectMessage("different to those alreay in the Print Queue", vb::vbOK)
        .expectMessage("Size does not match", vb::vbCancel);
    ASSERT_TRUE(spool(makeWindow())) << "a Cancel in a prompt still ends the spool normally";
    responder.verifyAllShown();
    EXPECT_EQ(queueValue("SELECT group_concat(LZZIC, ' ') FROM A").toString(), "C1");
    EXPECT_EQ(scalar(*labels, "SELECT group_concat(LZZIC, ' ') FROM A WHERE LZZPR = -1").toString(), "C1");
    // `shown` counts from 0, so entry 1 is the second prompt, the one about the missing layout of
    // C3.
    EXPECT_TRUE(responder.shown[1].text.contains("Record# : "));
    EXPECT_TRUE(responder.shown[1].text.contains("Cable ID : C3\r\nLayout : GONE\r\nType : KT7-W\r\n\r\nSkip this"));
}

TEST_F(Spool, AFailingCopyLeavesNoHalfQueuedLabel)
{
    addLabel(*labels, "C1");
    // No equipment was added, so key 999 names a row that does not exist and the copy of C2 fails.
    addLabel(*labels, "C2", "KT7-W", "CLASSIC", 0, 999);
    addLabel(*labels, "C3");
    commitSettings(1, 2);
    EXPECT_FALSE(spool(makeWindow()));
    EXPECT_EQ(gErrRec.Source, "LabelsPrintSpool");
    // Both copies of C1 stay queued and C1 stays marked. C2 leaves nothing behind, and C3 is not
    // reached.
    EXPECT_EQ(queueValue("SELECT group_concat(LZZIC, ' ') FROM A").toString(), "C1 C1");
    EXPECT_EQ(queueCount("B"), 2);
    EXPECT_EQ(scalar(*labels, "SELECT group_concat(LZZIC, ' ') FROM A WHERE LZZPR = -1").toString(), "C1");
    EXPECT_FALSE(run.running());
}

TEST_F(Spool, ManyCopiesAreQueuedInTheWindowsOrderEachWithItsOwnRows)
{
    const qint32 rackA = addEquipment(*labels, "Rack A");
    const qint32 rackB = addEquipment(*labels, "Rack B");
    // More copies than one statement writes: they go in several, still in order.
    constexpr int kLabels = 150;
    constexpr int kCopies = 3;
    addLabels(kLabels, rackA, rackB);
    commitSettings(1, kCopies);
    // The window sorts downwards by cable ID, the reverse of the order the labels were added in,
    // so queue keys that followed the label keys would show up here.
    ASSERT_TRUE(spool(makeWindow("LZZIC DESC")));

    QStringList expected;
    for (int n = kLabels; n >= 1; --n)
        for (int copy = 0; copy < kCopies; ++copy)
            expected
                << QString("C%1:%2:%3:Rack B").arg(n, 3, 10, QChar(u'0')).arg(copy).arg(n % 3 == 0 ? "0" : "Rack A");
    EXPECT_EQ(queuedCopies(), expected.join(u' '));
    EXPECT_TRUE(queueKeysConsecutive());
    EXPECT_EQ(queueCount("B"), kLabels * kCopies);
    EXPECT_EQ(queueValue("SELECT count(*) FROM A JOIN B ON B.YZZLI = A.G_TZZPC WHERE B.YZZNA = 'CLASSIC'").toInt(),
              kLabels * kCopies);
    // 150 labels times 3 copies give 450 rows for end B. The 50 labels whose number divides by 3
    // have no end A, which leaves 100 * 3 = 300 more, 750 in all. nullif turns their 0 into Null
    // so that count passes over it.
    EXPECT_EQ(queueCount("TEQ"), queueValue("SELECT count(LZZBPPI) + count(nullif(LZZAPPI, 0)) FROM A").toInt())
        << "no copy shares an equipment row";
    EXPECT_EQ(queueValue("SELECT count(DISTINCT LZZBPPI) FROM A").toInt(), kLabels * kCopies);
    EXPECT_EQ(scalar(*labels, "SELECT count(*) FROM A WHERE LZZPR = -1").toInt(), kLabels);
}

TEST_F(Spool, ACopyFailingAmongManyEndsTheSpoolWithTheCopiesBeforeItQueued)
{
    const qint32 rack = addEquipment(*labels, "Rack");
    // Label 230 of 250 names the missing equipment, so 229 complete copies come before it.
    addLabels(250, rack, rack, 230);
    commitSettings(1, 1);
    EXPECT_FALSE(spool(makeWindow()));
    EXPECT_EQ(gErrRec.Source, "LabelsPrintSpool");
    EXPECT_EQ(queueCount("A"), 229);
    // With 229 rows queued, a highest ID of C229 shows that nothing after the failing label got
    // in.
    EXPECT_EQ(queueValue("SELECT max(LZZIC) FROM A").toString(), "C229");
    EXPECT_TRUE(queueKeysConsecutive());
    EXPECT_EQ(queueValue("SELECT count(*) FROM A JOIN B ON B.YZZLI = A.G_TZZPC").toInt(), 229);
    EXPECT_EQ(queueValue("SELECT count(*) FROM A JOIN TEQ ON TEQ.G_TZZPC = A.LZZBPPI").toInt(), 229);
    EXPECT_EQ(scalar(*labels, "SELECT count(*) FROM A WHERE LZZPR = -1").toInt(), 229);
}

// A spool of 250 labels of two copies each, one batch in one transaction, with each of its writes
// failing once in turn: a spool that says it is done has queued every copy and marked every label
// printed; one that says it failed has queued none and marked none, as other connections read
// the files, and no transaction stays open.
TEST_F(Spool, ASpoolThatAWriteFailureStopsQueuesNothingOfItsBatch)
{
    const qint32 rack = addEquipment(*labels, "Rack");
    addLabels(250, rack, rack);
    commitSettings(1, 2);
    // A second connection sees only what has been committed, so marks in a transaction still open
    // on `labels` do not count as done.
    const dao::DatabasePtr reader = open("labels.cld");
    qint64 written = 0;
    // Clears the marks and the queue, then spools with write number `failAt` failing. The clearing
    // and the window setup come before arm, so the failure can only hit a write of the spool. A
    // `failAt` of 0 fails nothing.
    const auto spoolArmed = [&](FailingWrites& writes, qint64 failAt) {
        reader->Execute("UPDATE A SET LZZPR = False", dao::dbFailOnError);
        for (const char* table : {"A", "B", "TEQ"})
            queue()->Execute(QString("DELETE * FROM ") + table, dao::dbFailOnError);
        FakeLabelWindow& view = makeWindow();
        view.RecordSelStatusSet(true);
        writes.arm(failAt, EIO);
        const bool done = LabelsPrintSpool(view, run);
        written = FailingWrites::count();
        writes.arm(0, 0);
        return done;
    };
    FailingWrites writes;
    // The run without a failure gives the number of writes, which bounds the loop below.
    ASSERT_TRUE(spoolArmed(writes, 0));
    const qint64 total = written;
    ASSERT_GT(total, 2);
    for (qint64 failAt = 1; failAt <= total; ++failAt) {
        SCOPED_TRACE(failAt);
        // Cleared so that the error source of an earlier pass is not taken for one of this pass.
        gErrRec = {};
        const bool done = spoolArmed(writes, failAt);
        // A spool may still succeed although one write failed. Either result is accepted, but the
        // rows, the marks and the error source must all agree with it: 250 labels times 2 copies
        // make 500 rows, or there are none.
        EXPECT_EQ(gErrRec.Source, done ? "" : "LabelsPrintSpool");
        EXPECT_EQ(queueCount("A"), done ? 500 : 0);
        EXPECT_EQ(queueCount("B"), done ? 500 : 0);
        EXPECT_EQ(scalar(*reader, "SELECT count(*) FROM A WHERE LZZPR = -1").toInt(), done ? 250 : 0);
        // SQLite's own state and the wrapper's flag are both checked, since a transaction could
        // stay open in one and look closed in the other.
        EXPECT_TRUE(sqlite3_get_autocommit(labels->connection().handle())) << "a transaction is left open";
        EXPECT_FALSE(labels->inTransaction());
    }
}

// Deletes a label from the database at a prompt or at a status text containing `cue`, as another
// user might while the spool runs, and answers the prompts as scripted.
class LabelDeleter : public ScriptedResponder {
public:
    LabelDeleter(dao::Database& db, qint32 key, const QString& cue) : db_(db), key_(key), cue_(cue)
    {
        // Registered in the constructor body, when all members that a status text reaches through
        // deleteAt are already initialised.
        XSetMainServices(&status_);
    }
    // Unregisters before `status_` is destroyed, so the main services do not keep a pointer to a
    // dead object.
    ~LabelDeleter() override { XSetMainServices(nullptr); }
    int messageBox(const QString& prompt, int buttons, const QString& title) override
    {
        // The label goes before the prompt is answered, so it is already missing when the spool
        // carries on.
        deleteAt(prompt);
        return ScriptedResponder::messageBox(prompt, buttons, title);
    }

private:
    // Passes each status text on to deleteAt, so that a cue can match progress texts as well as
    // prompts.
    struct Status : StatusRecorder {
        explicit Status(LabelDeleter& deleter) : deleter(deleter) {}
        void showPromptText(const QString& text) override { deleter.deleteAt(text); }
        LabelDeleter& deleter;
    };
    void deleteAt(const QString& text)
    {
        // A cue that matches again finds no row left to delete and changes nothing.
        if (text.contains(cue_))
            db_.Execute("DELETE * FROM A WHERE G_TZZPC = ?", QVariantList{key_}, dao::dbFailOnError);
    }

    dao::Database& db_;
    qint32 key_;
    QString cue_;
    Status status_{*this};
};

TEST_F(Spool, ALabelDeletedBeforeItsCopyIsWrittenEndsTheSpoolWithNothingOfItsBatchQueued)
{
    const qint32 rack = addEquipment(*labels, "Rack");
    const qint32 gone = addLabel(*labels, "C1", "KT7-W", "CLASSIC", rack, rack);
    addLabel(*labels, "C2", "KT7-W", "CLASSIC", rack, rack);
    commitSettings(1, 1);
    // The cue is a status text, not a prompt, so nothing has made the spool write out its batch
    // yet. C1 vanishes while its copy is pending, and C2 of the same batch is lost with it.
    LabelDeleter deleter(*labels, gone, "Processing Vosta Label 1");
    EXPECT_FALSE(spool(makeWindow()));
    EXPECT_EQ(gErrRec.Source, "LabelsPrintSpool");
    EXPECT_EQ(queueCount("A"), 0);
    EXPECT_EQ(queueCount("B"), 0);
    EXPECT_EQ(queueCount("TEQ"), 0);
    EXPECT_EQ(scalar(*labels, "SELECT count(*) FROM A WHERE LZZPR = -1").toInt(), 0);
}

TEST_F(Spool, TheLabelsBeforeAPromptAreQueuedWhileItWaits)
{
    const qint32 gone = addLabel(*labels, "C1");
    addLabel(*labels, "C2", "KT7-Q");
    addLabel(*labels, "C3");
    commitSettings(1, 1);
    // C1 is deleted when the prompt for C2 appears. It is still found in the queue, so its copy
    // was written before the prompt was shown.
    LabelDeleter deleter(*labels, gone, "Cannot find Vosta Label Type: KT7-Q");
    deleter.expectMessage("Cannot find Vosta Label Type: KT7-Q", vb::vbOK);
    EXPECT_TRUE(spool(makeWindow()));
    EXPECT_EQ(queueValue("SELECT group_concat(LZZIC, ' ') FROM (SELECT LZZIC FROM A ORDER BY G_TZZPC)").toString(),
              "C1 C3");
}

TEST_F(Spool, TheCancelButtonStopsAfterTheCopyInHand)
{
    addLabel(*labels, "C1");
    addLabel(*labels, "C2");
    commitSettings(1, 2);
    // The stop is asked for before the spool begins, yet the first copy is still finished. Unlike
    // Cancel in a prompt, this makes the spool return false.
    run.askToStop();
    EXPECT_FALSE(spool(makeWindow()));
    EXPECT_EQ(queueValue("SELECT group_concat(LZZIC || ':' || LZZPS, ' ') FROM A").toString(), "C1:0");
}

TEST(LabelCompat, SizeByPageTypeAndColourByTheQueuedCodes)
{
    // Page types 5 and 6 take the codes ending in /L, in these cases, and types 1 and 4 the codes
    // without it, whatever their case. The colour matches when every queued code begins with the
    // candidate: KT7-W and KT7-W/L both begin with KT7-W, but KT7-W does not begin with KT7-W/L.
    // An empty queue matches any code.
    const PageSizeCase cases[] = {
        {6, {}, "KT7-Y", false, true},
        {6, {}, "KT7-Y/L", true, true},
        {4, {}, "KT7-W", true, true},
        {1, {}, "kt7-w/l", false, true},
        {1, {"KT7-W", "KT7-W/L"}, "KT7-W", true, true},
        {5, {"KT7-W", "KT7-W/L"}, "KT7-W/L", true, false},
        {1, {"KT7-B"}, "KT7", true, true},
        {1, {"KT7-B", "XT7-B"}, "KT7", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // The page type is not a parameter; LPB_LabelCompat takes it from this global, so it must
        // be set before the call.
        gLabPrtWork.PageType = c.pageType;
        // Both flags start as the opposite of the expected answer, so a call that leaves them
        // alone fails the test.
        bool fits = !c.fits;
        bool oneColour = !c.oneColour;
        ASSERT_TRUE(LPB_LabelCompat(c.queued, c.code, fits, oneColour));
        EXPECT_EQ(fits, c.fits);
        EXPECT_EQ(oneColour, c.oneColour);
    }
    bool fits = true;
    bool oneColour = false;
    // A blank code is refused, and both flags keep the values they had.
    EXPECT_FALSE(LPB_LabelCompat({}, "   ", fits, oneColour));
    EXPECT_TRUE(fits);
    EXPECT_FALSE(oneColour);
}
