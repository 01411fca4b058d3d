#include <QRegularExpression>
#include <cerrno>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "RecordsFixture.h"
#include "core/data/M_SQL.h"
#include "labelrows/M_CID.h"
#include "labelrows/M_NewLabels.h"
#include "labelrows/M_Unique.h"
#include "core/data/M_Sync.h"
#include "platform/dao/Connection.h"
#include "support/FailingWrites.h"

namespace {

struct AddedLabelCase {
    const char* name;
    qint16 cidTestMode, spaces, ignoreCase;
    CIDRecord cid;
    bool step;
    const char* existing;  // LZZIC, LZZIM, LZZIN, LZZIT1 of a stored label
    QList<qint32> masks;
};

struct FlaggedColumnCase {
    qint16 ignoreCase;
    qint32 mask;
};

struct CopyCase {
    bool newCid;
    QStringList numbers;  // source, then the copies
    int template_;
};

struct NeighbourCase {
    int label;
    qint16 mode;
    std::vector<int> skipped;
    int neighbour;
};

using Records = LabelRecordsTest;

void AddSettings(qint16 kind, qint16 count, bool newCid, bool step)
{
    DBSlotInfo& info = gDBSlots[1];
    info.AddKind = kind;
    info.AddCount = count;
    info.AddNewCID = newCid ? -1 : 0;
    info.SZZAI = step ? -1 : 0;
}

TEST_F(Records, BlankLabelsTakeTheTemplateAndStepIt)
{
    CIDRecord& cid = gSlotCID[1];
    cid = {1, 3, QStringLiteral("K-"), QString(), 41, QString()};
    ASSERT_TRUE(CID_Make(cid));
    gDBSlots[1].SZZDLA = QStringLiteral("Layout 7");
    gDBSlots[1].DZZFLO = 2;
    AddSettings(0, 3, true, true);
    LabelCommandView v = view();
    const SyncCounters before = sync;
    ASSERT_TRUE(LabelAddRun(v, false));
    EXPECT_EQ(columnOf(*db, "LZZIN"), (QStringList{"41", "42", "43"}));
    EXPECT_EQ(columnOf(*db, "LZZIC"), (QStringList{"K-041", "K-042", "K-043"}));
    EXPECT_EQ(columnOf(*db, "LZZLY & '|' & LZZPDIR & '|' & LZZPR"), QStringList(3, "Layout 7|2|0"));
    EXPECT_EQ(cid.Number, 44);
    EXPECT_EQ(status.texts.last(), "3: Vosta Labels Added");
    EXPECT_EQ(rs->Fields("LZZIN").Value().toInt(), 41);  // the view shows the first added
    EXPECT_NE(sync.C, before.C);
}

TEST_F(Records, BlankLabelsBeyondOneWrittenBatchNumberOnWithoutGaps)
{
    gSlotCID[1] = {0, 0, QStringLiteral("B-"), QString(), 1, QStringLiteral("B-1")};
    gDBSlots[1].SZZDCL = QStringLiteral("KT9-Y");
    AddSettings(0, 450, true, true);
    LabelCommandView v = view();
    ASSERT_TRUE(LabelAddRun(v, false));
    QStringList numbers;
    for (int n = 1; n <= 450; ++n)
        numbers << QString::number(n);
    EXPECT_EQ(columnOf(*db, "LZZIN"), numbers);
    EXPECT_EQ(columnOf(*db, "LZZIC").last(), "B-450");
    EXPECT_EQ(columnOf(*db, "LZZUN & '|' & LZZTY"), QStringList(450, "0|KT9-Y"));
    EXPECT_EQ(gSlotCID[1].Number, 451);
    EXPECT_EQ(status.texts.last(), "450: Vosta Labels Added");
}

// With the uniqueness test on, each added label is tested against the labels before it, as if
// it had been tested the moment it was written: of equal Cable IDs the first passes and the later
// ones fail, under the slot's Cable ID test, spaces and letter-case settings.
TEST_F(Records, AddedLabelsAreEachTestedAgainstTheLabelsBeforeThem)
{
    constexpr qint32 F = 64;  // the Cable ID's failure bit
    const CIDRecord numbered{0, 0, QStringLiteral("K-"), QString(), 1, QString()};
    const CIDRecord textOnly{4, 0, QStringLiteral("K-"), QString(), 1, QString()};
    AddedLabelCase cases[] = {
        {"whole ID, every space and case ignored", 1, 2, -1, numbered, true, "'k - 2', 0, 2, 'k -'", {0, F, 0}},
        {"whole ID, outer spaces ignored", 1, 1, 0, numbered, true, "'K-2 ', 0, 2, 'K-'", {0, F, 0}},
        {"whole ID, spaces count", 1, 0, 0, numbered, true, "'K-2 ', 0, 2, 'K-'", {0, 0, 0}},
        {"whole ID, case ignored", 1, 0, -1, numbered, true, "'k-3', 0, 3, 'k-'", {0, 0, F}},
        {"not stepped, beyond one written batch", 1, 0, 0, numbered, false, "'X', 0, 9, 'X'",
         QList<qint32>{0} + QList<qint32>(200, F)},
        {"by parts, case counts", 0, 0, 0, numbered, true, "'k-2', 0, 2, 'k-'", {0, 0, 0}},
        {"by parts, case ignored", 0, 0, -1, numbered, true, "'k-2', 0, 2, 'k-'", {0, F, 0}},
        {"by parts, another mode", 0, 0, 0, numbered, true, "'K-2', 3, 2, 'K-'", {0, 0, 0}},
        {"by parts, text 1 only", 0, 0, 0, textOnly, true, "'K-', 4, 7, 'K-'", {F, F, F}},
        {"by parts, text 1 only, first of its mode", 0, 0, 0, textOnly, true, "'K-', 0, 7, 'K-'", {0, F, F}},
    };
    for (const AddedLabelCase& c : cases) {
        db->Execute("DELETE * FROM A", dao::dbFailOnError);
        db->Execute(QStringLiteral("INSERT INTO A (LZZIC, LZZIM, LZZIN, LZZIT1, LZZUN) VALUES (%1, 5)").arg(c.existing),
                    dao::dbFailOnError);
        UniqueSettings& settings = gSlotUnique[1];
        settings = {};
        settings.FieldFlags[6] = settings.FieldFlags[7] = -1;  // the Cable ID, comment 1 (empty in a blank label)
        settings.CIDTestMode = c.cidTestMode;
        settings.SpacesMode = c.spaces;
        settings.IgnoreCase = c.ignoreCase;
        gSlotCID[1] = c.cid;
        ASSERT_TRUE(CID_Make(gSlotCID[1]));
        AddSettings(0, qint16(c.masks.size()), true, c.step);
        LabelCommandView v = view();
        ASSERT_TRUE(LabelAddRun(v, false)) << c.name;
        QList<qint32> masks;
        for (const QString& mask : columnOf(*db, "LZZUN"))
            masks << mask.toInt();
        EXPECT_EQ(masks.takeFirst(), 5) << c.name << ": the stored label is not tested again";
        EXPECT_EQ(masks, c.masks) << c.name;
    }
    EXPECT_TRUE(logLines().isEmpty());
}

TEST_F(Records, CancelKeepsTheLabelsAddedSoFar)
{
    AddSettings(0, 5, true, true);
    status.cancelAt = 2;
    LabelCommandView v = view();
    ASSERT_TRUE(LabelAddRun(v, true));
    EXPECT_EQ(columnOf(*db, "G_TZZPC").size(), 2);
    EXPECT_EQ(status.texts.last(), "2: Vosta Labels Added");
}

// An add of 450 blank labels, written a batch at a time in one transaction, with each of its
// writes failing once in turn: what the status line says was added is what the file holds, read
// by another connection, and no transaction stays open.
TEST_F(Records, AnAddThatAWriteFailureStopsSaysWhatTheFileHolds)
{
    gSlotCID[1] = {0, 0, QStringLiteral("B-"), QString(), 1, QStringLiteral("B-1")};
    AddSettings(0, 450, true, true);
    const auto add = [&] {
        LabelCommandView v = view();
        return LabelAddRun(v, false);
    };
    const auto held = [&] { return scalar(*open("slot1.CLD"), "SELECT COUNT(*) FROM A").toInt(); };
    FailingWrites writes;
    writes.arm(0, 0);
    ASSERT_TRUE(add());
    const qint64 total = FailingWrites::count();
    for (qint64 failAt = 1; failAt <= total; ++failAt) {
        SCOPED_TRACE(failAt);
        const int before = held();
        writes.arm(failAt, EIO);
        const bool done = add();
        writes.arm(0, 0);
        const QString said = status.texts.last();
        static const QRegularExpression added("^(\\d+): Vosta Labels Added");
        const QRegularExpressionMatch count = added.match(said);
        ASSERT_TRUE(count.hasMatch() || said == "Vosta Labels Not Added") << said.toStdString();
        EXPECT_EQ(held() - before, count.hasMatch() ? count.captured(1).toInt() : 0) << said.toStdString();
        EXPECT_EQ(done, said == "450: Vosta Labels Added") << said.toStdString();
        EXPECT_TRUE(sqlite3_get_autocommit(db->connection().handle())) << "a transaction is left open";
        EXPECT_FALSE(db->inTransaction());
    }
}

TEST_F(Records, CopiesOfTheCurrentLabelNumberOnFromTheirSource)
{
    addLabels({10});
    db->Execute("UPDATE A SET LZZDE = True, LZZTA = True, LZZRE = True, LZZPR = True, LZZEXCL = 5, LZZPF = 1");
    CopyCase cases[] = {{false, {"10", "11", "12"}, 12}, {true, {"10", "60", "61"}, 62}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.newCid);
        db->Execute("DELETE * FROM A WHERE LZZIN <> 10");
        gSlotCID[1] = {0, 0, QStringLiteral("C-"), QString(), 60, QString()};
        AddSettings(1, 2, c.newCid, true);
        LabelCommandView v = view(10);
        ASSERT_TRUE(LabelAddRun(v, false));
        EXPECT_EQ(columnOf(*db, "LZZIN"), c.numbers);
        EXPECT_EQ(gSlotCID[1].Number, c.template_);
        // A copy keeps the source's marks but is not printed, excluded or selected.
        EXPECT_EQ(
            columnOf(*db, "LZZDE & LZZTA & LZZRE & '|' & LZZPR & LZZEXCL & '|' & IIf(LZZPF = 1, 'marked', 'none')")
                .mid(1),
            QStringList(2, "-1-1-1|00|none"));
    }
}

TEST_F(Records, CopiesOfHighlightedLabelsFollowEachSource)
{
    addLabels({1, 5});
    AddSettings(2, 3, false, true);
    LabelCommandView v = view(1);
    v.highlighted = {bookmarkOf(5), bookmarkOf(1)};
    ASSERT_TRUE(LabelAddRun(v, false));
    EXPECT_EQ(columnOf(*db, "LZZIN"), (QStringList{"1", "5", "6", "7", "8", "2", "3", "4"}));
    EXPECT_EQ(status.texts.last(), "Total Added Vosta Labels Added: 6");
}

TEST_F(Records, CopyToAnotherSlotLeavesTheSourcesLinksBehind)
{
    addLabels({3, 4});
    db->Execute(
        "UPDATE A SET LZZAPPI = 7, LZZAPNO = 'a note', LZZBPPI = 8, LZZBPNO = 'b note', LZZST = 9, LZZPR = True");
    auto target = open("slot2.CLD");
    LabelInsert(*target);  // the target's own keys go on from 1
    target->Close();
    gDBSlots[1].CopyWhich = 1;
    gDBSlots[1].CopyTarget = 2;
    LabelCommandView v = view(3);
    v.highlighted = {bookmarkOf(4), bookmarkOf(3)};
    ASSERT_TRUE(LabelCopyToRun(v));
    EXPECT_EQ(status.texts.last(), "2 Vosta Labels Copied");
    target = open("slot2.CLD");
    EXPECT_EQ(
        columnOf(
            *target,
            "G_TZZPC & '|' & LZZIN & '|' & LZZAPPI & LZZAPNO & LZZBPPI & LZZBPNO & LZZST & '|' & LZZPR & '|' & LZZC1")
            .mid(1),
        (QStringList{"2|4|000|-1|label 4", "3|3|000|-1|label 3"}));
    target->Close();
    EXPECT_EQ(columnOf(*db, "LZZAPPI").join(','), "7,7");  // the sources stay as they were
}

// The flagged columns are tested together: rows found for one column neither stand for another's
// nor hide an equal value behind one that differs only in letter case.
TEST_F(Records, TheUniqueTestFindsEachFlaggedColumnsOwnDuplicates)
{
    for (const QString values : {"0, 7, 'id ', 'ab', 'q'", "0, 8, 'ID ', 'AB', 'r'", "0, 7, 'ID ', 'AB', 'q'"})
        db->Execute("INSERT INTO A (LZZIM, LZZIN, LZZIT1, LZZC1, LZZC5) VALUES (" + values + ")", dao::dbFailOnError);
    const qint32 tested = scalar(*db, "SELECT max(G_TZZPC) FROM A").toInt();
    constexpr qint32 cableId = 64, comment1 = 128, comment5 = 2048;
    FlaggedColumnCase cases[] = {{0, comment1 + comment5}, {-1, cableId + comment1 + comment5}};
    for (const FlaggedColumnCase& c : cases) {
        UniqueSettings& settings = gSlotUnique[1];
        settings = {};
        settings.FieldFlags[6] = settings.FieldFlags[7] = settings.FieldFlags[11] = -1;
        settings.IgnoreCase = c.ignoreCase;
        EXPECT_TRUE(CLabelUniqueDB(*db, "A", 1, tested));
        EXPECT_EQ(columnOf(*db, "LZZUN").last().toInt(), c.mask) << "ignore case " << c.ignoreCase;
    }
    EXPECT_TRUE(logLines().isEmpty());
}

TEST_F(Records, CopiesToAnotherSlotAreTestedUnderItsUniqueSettings)
{
    addLabels({3, 4});
    auto target = open("slot2.CLD");
    target->Execute("INSERT INTO A (LZZIC, LZZIM, LZZIN, LZZIT1, LZZC1) VALUES ('C-4', 0, 4, 'c-', 'LABEL 4')",
                    dao::dbFailOnError);
    target->Close();
    gSlotUnique[2] = {};
    gSlotUnique[2].FieldFlags[6] = gSlotUnique[2].FieldFlags[7] = -1;  // the Cable ID by its parts, comment 1
    gSlotUnique[2].IgnoreCase = -1;
    gDBSlots[1].SZZCU = -1;
    gDBSlots[1].CopyWhich = 1;
    gDBSlots[1].CopyTarget = 2;
    LabelCommandView v = view(3);
    v.highlighted = {bookmarkOf(3), bookmarkOf(4)};
    ASSERT_TRUE(LabelCopyToRun(v));
    target = open("slot2.CLD");
    EXPECT_EQ(columnOf(*target, "LZZIN & '|' & LZZUN"), (QStringList{"4|", "3|0", "4|192"}));
    target->Close();
}

TEST_F(Records, APermanentDeleteBacksUpIntoTheTempStoreAndShowsTheLabelBefore)
{
    addLabels({1, 2, 3});
    gDBSlots[1].DeleteWhich = 0;
    gDBSlots[1].DeleteMode = 1;
    gDBSlots[1].SZZDS = -1;
    LabelCommandView v = view(2);
    ASSERT_TRUE(LabelDeleteRun(v));
    EXPECT_EQ(columnOf(*db, "LZZIN"), (QStringList{"1", "3"}));
    EXPECT_EQ(rs->Fields("LZZIN").Value().toInt(), 1);
    EXPECT_EQ(status.texts.last(), "Vosta Label Deleted");
    auto store = open("slot4.CLD");
    EXPECT_EQ(columnOf(*store, "LZZIN & '|' & LZZC1"), QStringList{"2|label 2"});
    store->Close();

    // Marked deleted, the label stays and is shown again; clearing the mark brings it back.
    gDBSlots[1].DeleteMode = 0;
    v = view(3);
    ASSERT_TRUE(LabelDeleteRun(v));
    EXPECT_EQ(columnOf(*db, "IIf(LZZDE, 'marked', '-')"), (QStringList{"-", "marked"}));
    EXPECT_EQ(rs->Fields("LZZIN").Value().toInt(), 3);
    EXPECT_EQ(status.texts.last(), "Vosta Label Marked as Deleted");
    db->Execute("UPDATE A SET LZZDE = False WHERE G_TZZPC = " + rs->Fields("G_TZZPC").Value().toString());
    EXPECT_EQ(columnOf(*db, "IIf(LZZDE, 'marked', '-')"), (QStringList{"-", "-"}));
}

TEST_F(Records, AFailedBackupDeletesNothing)
{
    addLabels({1, 2});
    gDBSlots[kTempStoreSlot].Path = path("missing/none.CLD");
    gDBSlots[1].DeleteWhich = 0;
    gDBSlots[1].DeleteMode = 1;
    gDBSlots[1].SZZDS = -1;
    LabelCommandView v = view(2);
    EXPECT_FALSE(LabelDeleteRun(v));
    EXPECT_EQ(columnOf(*db, "LZZIN"), (QStringList{"1", "2"}));
    EXPECT_EQ(status.texts.last(), "Vosta Labels Not Deleted");
}

// A run over five highlighted labels that a refused row stops at the fourth.
struct StoppedRunCase {
    const char* name;
    const char* trigger;  // on table A of the slot the run writes to
    bool (*run)(LabelCommandView&);
    qint16 written;  // that slot
    const char* said;
    int held;  // its labels afterwards
};

class StoppedRun : public LabelRecordsTest, public ::testing::WithParamInterface<StoppedRunCase> {};

// The run keeps the three labels done before the refusal: the status line says so, the window's
// labels are read again and the other windows of the database written to are told.
TEST_P(StoppedRun, SaysShowsAndTellsWhatItKept)
{
    const StoppedRunCase& c = GetParam();
    addLabels({1, 2, 3, 4, 5});
    AddSettings(2, 1, false, true);
    DBSlotInfo& info = gDBSlots[1];
    info.DeleteWhich = 1;
    info.DeleteMode = 1;
    info.SZZDS = 0;
    info.CopyTarget = 2;
    info.CopyWhich = 1;
    {
        const dao::DatabasePtr written = c.written == 1 ? db : open("slot2.CLD");
        written->connection().exec(
            QStringLiteral("CREATE TRIGGER refuse BEFORE %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                .arg(QString::fromLatin1(c.trigger)));
        if (written != db)
            written->Close();
    }
    LabelCommandView v = view(1);
    for (const int number : {1, 2, 3, 4, 5})
        v.highlighted.push_back(bookmarkOf(number));
    SyncCounters otherWindow;
    SYNC_GetAll(c.written, otherWindow);
    EXPECT_FALSE(c.run(v));
    EXPECT_EQ(status.texts.last(), c.said);
    EXPECT_FALSE(SYNC_SameData(c.written, otherWindow)) << "the other windows were not told";
    if (c.written == 1) {
        EXPECT_EQ(columnOf(*db, "LZZIN").size(), c.held);
        v.recordset->MoveLast();
        EXPECT_EQ(v.recordset->RecordCount(), c.held) << "the window's labels were not read again";
    } else {
        const dao::DatabasePtr written = open("slot2.CLD");
        EXPECT_EQ(columnOf(*written, "LZZIN").size(), c.held);
        written->Close();
    }
}

INSTANTIATE_TEST_SUITE_P(Records, StoppedRun,
                         ::testing::Values(StoppedRunCase{"Delete", "DELETE ON A WHEN OLD.LZZIN = 4", LabelDeleteRun, 1,
                                                          "3 Vosta Labels Deleted before a failure", 2},
                                           StoppedRunCase{"CopyTo", "INSERT ON A WHEN NEW.LZZIN = 4", LabelCopyToRun, 2,
                                                          "3 Vosta Labels Copied before a failure", 3},
                                           StoppedRunCase{"Add", "INSERT ON A WHEN NEW.LZZIN = 4",
                                                          [](LabelCommandView& v) { return LabelAddRun(v, false); }, 1,
                                                          "3: Vosta Labels Added before a failure", 8}),
                         [](const ::testing::TestParamInfo<StoppedRunCase>& info) {
                             return std::string(info.param.name);
                         });

// The same runs on a disk that fills up at each of their writes in turn, the commit of what they
// did among them: what the status line says was kept is what the file holds, read by another
// connection ("Not ..." when nothing), and no transaction stays open.
TEST_P(StoppedRun, OnADiskThatFillsUpSaysWhatTheFileKept)
{
    const StoppedRunCase& c = GetParam();
    DBSlotInfo& info = gDBSlots[1];
    AddSettings(2, 1, false, true);
    info.DeleteWhich = 1;
    info.DeleteMode = 1;
    info.SZZDS = 0;
    info.CopyTarget = 2;
    info.CopyWhich = 1;
    const auto held = [&] {
        const dao::DatabasePtr written = open(c.written == 1 ? "slot1.CLD" : "slot2.CLD");
        const int count = scalar(*written, "SELECT COUNT(*) FROM A").toInt();
        written->Close();
        return count;
    };
    // Five labels again in slot 1 and none in slot 2, the view on them highlighted.
    const auto prepare = [&] {
        // A rollback the full disk refused closed the connection as broken: the window opens anew.
        if (!db->isOpen()) {
            rs.reset();
            db = open("slot1.CLD");
        }
        db->Execute("DELETE FROM A");
        addLabels({1, 2, 3, 4, 5});
        const dao::DatabasePtr target = open("slot2.CLD");
        target->Execute("DELETE FROM A");
        target->Close();
        LabelCommandView v = view(1);
        for (const int number : {1, 2, 3, 4, 5})
            v.highlighted.push_back(bookmarkOf(number));
        return v;
    };
    FailingWrites writes;
    LabelCommandView counted = prepare();
    writes.arm(0, 0);
    c.run(counted);
    const qint64 total = FailingWrites::count();
    ASSERT_GT(total, 0);
    static const QRegularExpression kept("^(\\d+):? Vosta Labels (Added|Copied|Deleted) before a failure$");
    for (qint64 failAt = 1; failAt <= total; ++failAt) {
        SCOPED_TRACE(failAt);
        LabelCommandView v = prepare();
        const int before = held();
        writes.arm(failAt, ENOSPC, true);
        const bool done = c.run(v);
        writes.arm(0, 0);
        if (done)
            continue;
        const QString said = status.texts.last();
        const QRegularExpressionMatch count = kept.match(said);
        ASSERT_TRUE(count.hasMatch() || said.startsWith("Vosta Labels Not ")) << said.toStdString();
        EXPECT_EQ(std::abs(held() - before), count.hasMatch() ? count.captured(1).toInt() : 0) << said.toStdString();
        // A connection closed as broken (its rollback refused too) holds no transaction either.
        if (db->isOpen()) {
            EXPECT_TRUE(sqlite3_get_autocommit(db->connection().handle())) << "a transaction is left open";
        }
    }
}

TEST_F(Records, TheNeighbourOfADeletedLabel)
{
    addLabels({1, 2, 3, 4});
    view();
    const auto key = [&](int number) { return number; };  // keys follow the numbers here
    const NeighbourCase cases[] = {
        {2, 0, {}, 1}, {1, 0, {}, 2}, {3, 1, {2, 1}, 4}, {4, 1, {3}, 2}, {1, 1, {2, 3, 4}, -1}};
    for (const auto& c : cases) {
        std::vector<QByteArray> skipped;
        for (const int number : c.skipped)
            skipped.push_back(bookmarkOf(number));
        qint32 neighbour = 0;
        FindCloseRec(*rs, key(c.label), neighbour, c.mode, skipped);
        EXPECT_EQ(neighbour, c.neighbour) << c.label << " mode " << c.mode;
    }
    db->Execute("DELETE * FROM A WHERE LZZIN > 1");
    view();
    qint32 neighbour = 0;
    EXPECT_FALSE(FindCloseRec(*rs, 1, neighbour, 0));
    EXPECT_EQ(neighbour, -1);
}

}  // namespace
