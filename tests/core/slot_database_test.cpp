/*
 * Checks who shares a database connection and who gets one of their own. The first group reaches
 * the file through a slot number, with data controls for windows and SlotDatabaseOpen for
 * commands; the second goes by path through FileConnection and its kinds of use. Whether two users
 * share is judged by comparing connection pointers, because a shared connection also means shared
 * transactions.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "core/data/M_FileConnections.h"
#include "core/M_SlotDatabase.h"
#include "core/data/M_SlotRecord.h"
#include "platform/dao/Recordset.h"
#include "platform/ui/DataControl.h"
#include "platform/vb/VbError.h"
#include "support/LabelDatabase.h"

namespace {

class SlotDatabase : public LabelDatabaseTest {
protected:
    void SetUp() override
    {
        LabelDatabaseTest::SetUp();
        // The slots are global, so slot 1 is reset both before and after a test to keep its state
        // from reaching the next one.
        gSlots[1].Reset();
        gDBSlots[1].Path = makeDatabase("Plant.CLD");
    }
    void TearDown() override
    {
        gSlots[1].Reset();
        LabelDatabaseTest::TearDown();
    }
};

// Gives the number of the VbError thrown by the work, or 0 if it ends normally. Exceptions of
// other types pass through and fail the test.
int errorOf(const std::function<void()>& work)
{
    try {
        work();
    } catch (const VbError& error) {
        return error.Number;
    }
    return 0;
}

TEST_F(SlotDatabase, AWindowAndACommandShareTheSlotsFileAndKeepExclusiveOpensOut)
{
    DataControl labels;
    SlotDataControlSet(labels, 1);
    labels.RecordSource = "A";
    labels.Refresh();
    ASSERT_TRUE(labels.Database() && labels.Database()->isOpen());
    EXPECT_EQ(labels.Database()->Name(), gDBSlots[1].Path);

    const dao::DatabasePtr command = SlotDatabaseOpen(1);
    command->Execute("INSERT INTO A (LZZIC) VALUES ('C1')", dao::dbFailOnError);
    // The control shows the new row only after reading its records again.
    labels.Refresh();
    EXPECT_EQ(labels.Recordset()->Fields("LZZIC").Value().toString(), "C1") << "the window reads the command's label";

    // Both the control and the command have the file open at this point, so an exclusive open must
    // be refused.
    EXPECT_EQ(errorOf([] { FileConnection(gDBSlots[1].Path, FileUse::Alone); }), 3045) << "open elsewhere";
    // One number below the slots and one beyond them, both giving error 9, subscript out of range.
    for (const qint16 slot : {qint16(-1), qint16(5)}) {
        EXPECT_EQ(errorOf([slot] { SlotDatabaseOpen(slot); }), 9);
        EXPECT_EQ(errorOf([&labels, slot] { SlotDataControlSet(labels, slot); }), 9);
    }
}

TEST_F(SlotDatabase, TheDataControlsOfOneWindowShareOneConnectionThatAnotherWindowDoesNotTake)
{
    DataControl signalList, members, presets, otherWindow;
    // Setting the three controls in one call is what makes them a group. The control set
    // separately below uses the same slot but stays outside it.
    SlotDataControlsSet({&signalList, &members, &presets}, 1);
    SlotDataControlSet(otherWindow, 1);
    for (DataControl* control : {&signalList, &members, &presets, &otherWindow}) {
        control->RecordSource = "A";
        control->Refresh();
    }
    ASSERT_TRUE(signalList.Database() && signalList.Database()->isOpen());
    EXPECT_EQ(members.Database().get(), signalList.Database().get());
    EXPECT_EQ(presets.Database().get(), signalList.Database().get());
    EXPECT_NE(otherWindow.Database().get(), signalList.Database().get()) << "another window keeps its own transactions";

    // The change takes effect at the next Refresh, when the control leaves the group's connection
    // for one that cannot write.
    presets.ReadOnly = true;
    presets.Refresh();
    EXPECT_NE(presets.Database().get(), signalList.Database().get()) << "a read-only control is not handed a writer";
    EXPECT_FALSE(presets.Database()->Updatable());

    const dao::DatabasePtr shared = signalList.Database();
    // Closes the connection behind the controls' backs. The first of them to refresh opens a new
    // one, and the next to refresh joins it and does not open another.
    shared->Close();
    members.Refresh();
    ASSERT_TRUE(members.Database()->isOpen()) << "a closed connection is opened again";
    signalList.Refresh();
    EXPECT_EQ(signalList.Database().get(), members.Database().get());
}

class FileConnections : public LabelDatabaseTest {
protected:
    void SetUp() override
    {
        LabelDatabaseTest::SetUp();
        file = makeDatabase("Store.CLD");
        // Another spelling of the same file, through a link to its folder.
        QFile::link(appDir(), path("linked"));
        otherSpelling = path("linked") + "/./Store.CLD";
    }

    QString file;
    QString otherSpelling;
};

// Counts on the given connection, so the result shows what that connection can see, including its
// own uncommitted rows.
qint32 labelCount(dao::Database& db)
{
    return db.OpenRecordset("SELECT COUNT(*) AS N FROM A", dao::dbOpenSnapshot)->Fields("N").Value().toInt();
}

TEST_F(FileConnections, AHeldFileIsHandedToEveryOpenerButOneThatWantsItAlone)
{
    dao::DatabasePtr held = FileConnection(file, FileUse::Held);
    held->Execute("INSERT INTO A (LZZIC) VALUES ('C1')", dao::dbFailOnError);

    // While a held connection is open, other callers get the very same object, whatever spelling
    // they use. Even the reader below is given this connection, though rows were written through
    // it.
    EXPECT_EQ(FileConnection(otherSpelling), held);
    EXPECT_EQ(FileConnection(file, FileUse::Shared, true), held) << "a reader";
    EXPECT_EQ(FileConnection(otherSpelling, FileUse::Held), held) << "another holder";
    DataControl window;
    FileDataControlSet(window, otherSpelling);
    window.RecordSource = "A";
    window.Refresh();
    EXPECT_EQ(window.Database(), held);
    EXPECT_EQ(window.Recordset()->Fields("LZZIC").Value().toString(), "C1");
    EXPECT_EQ(errorOf([this] { FileConnection(file, FileUse::Alone); }), 3045);
}

TEST_F(FileConnections, AFileNoLongerHeldOpensAnewAndSharedOpenersKeepTheirOwnTransactions)
{
    // The returned pointer is dropped at once. Nothing else keeps the connection alive, so the
    // exclusive open that follows must succeed.
    FileConnection(file, FileUse::Held).reset();
    EXPECT_EQ(errorOf([this] { FileConnection(file, FileUse::Alone)->Close(); }), 0) << "released with its last user";

    dao::DatabasePtr held = FileConnection(file, FileUse::Held);
    // The variable still refers to the closed connection, so the next opener cannot get a new
    // object at the same address by chance, and comparing the pointers is meaningful.
    held->Close();
    dao::DatabasePtr reader = FileConnection(file);
    EXPECT_NE(reader, held) << "a closed held connection is not handed out";

    // A window's write is not taken into another opener's transaction, nor undone by its rollback.
    dao::DatabasePtr import = FileConnection(file);
    // With one connection for both, the insert would show up in the reader's count and the
    // rollback would reach the reader's work.
    ASSERT_NE(import, reader);
    import->BeginTrans();
    import->Execute("INSERT INTO A (LZZIC) VALUES ('Imported')", dao::dbFailOnError);
    EXPECT_EQ(labelCount(*reader), 0);
    import->Rollback();
    reader->Execute("INSERT INTO A (LZZIC) VALUES ('Typed')", dao::dbFailOnError);
    // Only the typed row is left, and the importing connection sees it once its own transaction is
    // over.
    EXPECT_EQ(labelCount(*import), 1);
}

}  // namespace
