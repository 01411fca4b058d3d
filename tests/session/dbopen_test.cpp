/*
 * Exercises opening, closing, creating and saving label databases under a new name, and checks
 * what each step leaves in the slots, the recent-files list, the error log and on disk. A typical
 * test builds stamped files with the fixture's helpers, opens them with NewDBOpen, then reads the
 * result from the globals gDBSlots, gMRU and gErrRec or from the file through a second connection.
 * Prompts are answered by a ScriptedResponder, so an expected box or file choice has to be queued
 * before the call that raises it. The slots are shared global state, and the slot numbers a test
 * expects follow from the order of its opens and closes.
 */
#include <QApplication>
#include <QFile>
#include <QTest>
#include <sqlite3.h>
#include <gtest/gtest.h>

#include "core/data/M_DBKit.h"
#include "core/data/M_ErrorLog.h"
#include "session/M_DBUpgrade.h"
#include "core/M_SlotForms.h"
#include "core/data/M_SlotRecord.h"
#include "core/data/M_System.h"
#include "session/M_Session.h"
#include "shell/F_Main.h"
#include "platform/dao/Recordset.h"
#include "support/CommittingWriter.h"
#include "support/LabelDatabase.h"
#include "support/ScriptedResponder.h"
#include "session/DatabaseOpenTest.h"

namespace {

// The texts of the boxes shown, and the last error logged: what a failed open told the user.
QString shownTexts(const ScriptedResponder& prompts)
{
    QStringList texts;
    for (const ScriptedResponder::Shown& box : prompts.shown)
        texts << box.text;
    return texts.join(QLatin1String(" | ")) + QLatin1String(" / logged: ") + gErrRec.Description + QLatin1String(" - ")
           + gErrRec.Source;
}

TEST_F(DatabaseOpen, SlotsFillLowestFirstAndAFifthDatabaseIsRefused)
{
    ScriptedResponder prompts;
    QStringList files;
    for (const char* name : {"one.CLD", "two.CLD", "three.CLD", "four.CLD", "five.CLD"})
        files << makeStamped(name);
    // Fills slots 0, 1 and 2 and leaves slot 3 unused, so that closing slot 1 next gives two gaps
    // to choose between.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(NewDBOpen(files[i]));
    ASSERT_TRUE(DBClose(1));
    ASSERT_TRUE(NewDBOpen(files[3]));
    EXPECT_EQ(gDBSlots[1].Path, files[3]) << "the freed slot 1 is taken before slot 3";
    // With four.CLD in slot 1 the one gap left is slot 3. After this open all four slots are
    // taken, which is the state the refusal below needs.
    ASSERT_TRUE(NewDBOpen(files[1]));
    EXPECT_EQ(gDBSlots[3].Path, files[1]);

    // Both lists are copied before the refused open, so a refusal that came only after five.CLD
    // had entered a slot or the recent files would show as a difference.
    const QStringList slotsBefore = openPaths();
    const QStringList mruBefore(std::begin(gMRU), std::end(gMRU));
    prompts.expectMessage("There are already 4 Databases Open");
    EXPECT_FALSE(NewDBOpen(files[4]));
    EXPECT_EQ(openPaths(), slotsBefore);
    EXPECT_EQ(QStringList(std::begin(gMRU), std::end(gMRU)), mruBefore);
    prompts.verifyAllShown();
}

// A database moved away while open, another file put in its place: closing it writes the slot's
// settings into neither, and says so.
TEST_F(DatabaseOpen, ClosingADatabaseReplacedWhileOpenWritesNothingIntoTheFileInItsPlace)
{
    ScriptedResponder prompts;
    prompts.allowAnyMessage();
    const QString opened = makeStamped("opened.CLD");
    // The 2 ends up in C.DZZVW, as the assertion below confirms, and serves as the mark by which
    // the swapped-in file is recognised.
    const QString other = makeStamped("other.CLD", 2);
    ASSERT_TRUE(NewDBOpen(opened));
    const qint16 slot = qint16(openPaths().indexOf(opened));
    ASSERT_GE(slot, 0);
    // The rename has to come first, because QFile::copy does not overwrite an existing name.
    // Afterwards the path the slot remembers names a different file, so comparing paths alone
    // cannot reveal the swap.
    ASSERT_TRUE(QFile::rename(opened, opened + ".moved"));
    ASSERT_TRUE(QFile::copy(other, opened));
    const QString before = firstValue(opened, "SELECT DZZVW FROM C");
    ASSERT_EQ(before, "2");
    DBClose(slot);
    EXPECT_EQ(firstValue(opened, "SELECT DZZVW FROM C"), before) << "the slot's settings went into another file";
    EXPECT_TRUE(gErrRec.Description.contains("replaced")) << gErrRec.Description.toStdString();
}

TEST_F(DatabaseOpen, AnOpenDatabaseAskedForAgainIsBroughtForwardNotLoadedTwice)
{
    ScriptedResponder prompts;
    const QString file = makeStamped("plant.CLD");
    ASSERT_TRUE(NewDBOpen(file));
    // The "/./" makes the text of the path differ while it still names the same file. A plain
    // string comparison would miss the match and load the database again into slot 1.
    EXPECT_TRUE(NewDBOpen(appDir() + "/./plant.CLD"));
    EXPECT_EQ(prompts.beeps, 1) << "the 'is already Open' prompt beeps";
    EXPECT_TRUE(gDBSlots[1].Path.isEmpty());
}

TEST_F(DatabaseOpen, AMissingFileCostsOnlyItsPrompt)
{
    ScriptedResponder prompts;
    // The result is true even though nothing was loaded, so a true result does not prove that a
    // slot was filled. The empty slot 0 is what shows it.
    EXPECT_TRUE(NewDBOpen(path("nowhere.CLD")));
    EXPECT_EQ(prompts.beeps, 1);
    EXPECT_TRUE(gDBSlots[0].Path.isEmpty());
}

TEST_F(DatabaseOpen, RecentFilesPutTheOpenedPathFirstWithoutCaseDuplicates)
{
    ScriptedResponder prompts;
    const QString a = makeStamped("a.CLD");
    gMRU[0] = path("b.CLD");
    // Differs from a.CLD only in case. Opening a.CLD must drop this entry: b.CLD moves from 0 to 1
    // to make room at the front, and c.CLD keeps index 2.
    gMRU[1] = path("A.CLD");
    gMRU[2] = path("c.CLD");
    ASSERT_TRUE(NewDBOpen(a));
    EXPECT_EQ(gMRU[0], a);
    EXPECT_EQ(gMRU[1], path("b.CLD"));
    EXPECT_EQ(gMRU[2], path("c.CLD"));
    EXPECT_TRUE(gMRU[3].isEmpty());
    EXPECT_EQ(gLastDir, appDir());
    // Closed so that the next open of the same path is a real one and does not end at the prompt
    // for a database that is already open.
    ASSERT_TRUE(DBClose(0));

    // An empty entry is an entry like the others: the first is kept where it stands, later ones
    // collapse into it.
    for (QString& entry : gMRU)
        entry.clear();
    gMRU[0] = path("b.CLD");
    gMRU[2] = path("c.CLD");
    ASSERT_TRUE(NewDBOpen(a));
    // The list starts as b, empty, c and seven more empties. With a put in front, b, the first
    // empty and c follow in their old order, the later empties collapse, and the tail is blank
    // again up to ten entries.
    const QStringList expected{a, path("b.CLD"), "", path("c.CLD"), "", "", "", "", "", ""};
    EXPECT_EQ(QStringList(std::begin(gMRU), std::end(gMRU)), expected);
}

TEST_F(DatabaseOpen, TheFirstWindowFollowsTheDatabasesSetting)
{
    ScriptedResponder prompts;
    // The second argument is the database's first view: 0 opens no window, and the 2 used for
    // grid.CLD opens the label grid.
    const QString quiet = makeStamped("quiet.CLD", 0);
    const QString grid = makeStamped("grid.CLD", 2);
    ASSERT_TRUE(NewDBOpen(quiet));
    qint16 any = 0;
    // The answer comes back through the argument and follows the windows, not the slots: quiet.CLD
    // is loaded in slot 0 here and the answer is still false.
    DBAnyUserDBsOpen(any);
    EXPECT_FALSE(any) << "a database whose first view is 0 opens no window";
    ASSERT_TRUE(NewDBOpen(grid));
    // An ASSERT, because the lines below dereference the pointer. The index is 1 because quiet.CLD
    // still occupies slot 0.
    ASSERT_TRUE(gSlotForms[1].LabelGrid);
    EXPECT_EQ(gSlotForms[1].LabelGrid->windowTitle(), grid + " - Vosta Labels");
    EXPECT_EQ(gSlotForms[1].LabelGrid->IMyIndex, 1);
    EXPECT_EQ(gSlotForms[1].LabelGrid->MyFType, kKindLabelGrid);
    DBAnyUserDBsOpen(any);
    EXPECT_TRUE(any);
    ASSERT_TRUE(DBClose(1));
    EXPECT_FALSE(gSlotForms[1].LabelGrid) << "closing the database unloads its windows";
}

TEST_F(DatabaseOpen, OnlyAnUnstampedExistingDatabaseAsksBeforeItsUpgrade)
{
    ScriptedResponder prompts;
    const QString old = makeDatabase("old.CLD");
    // Cancel must abandon the open before anything is written. The property stays absent, so the
    // next open of the same file asks again, which the second expectation relies on.
    prompts.expectMessage("Upgrade this Database", vb::vbCancel);
    EXPECT_FALSE(NewDBOpen(old));
    EXPECT_TRUE(gDBSlots[0].Path.isEmpty());
    QString stamp;
    EXPECT_FALSE(DBPropertyGet(old, "W4_0UPGRADEPROP", stamp)) << "declining leaves it unstamped";

    prompts.expectMessage("Upgrade this Database", vb::vbOK);
    ASSERT_TRUE(NewDBOpen(old));
    EXPECT_TRUE(DBPropertyGet(old, "W4_0UPGRADEPROP", stamp));
    // The slot is freed first, since asking for a file that is still open would only bring it
    // forward and would not test the stamp.
    ASSERT_TRUE(DBClose(0));
    ASSERT_TRUE(NewDBOpen(old)) << "a stamped database opens without the question";

    // A database created through the open dialog is upgraded without a question.
    prompts.expectFile(path("fresh.CLD")).expectMessage("Do you want to create it?", vb::vbYes);
    ASSERT_TRUE(NewDBOpen(QString()));
    // Slot 0 still holds old.CLD, so the created database lands in slot 1.
    EXPECT_EQ(gDBSlots[1].Path, path("fresh.CLD"));
    EXPECT_EQ(gDBSlots[1].Name, "fresh.CLD");
    prompts.verifyAllShown();
}

// A signal preset file that is there but cannot be read stops the making of a new database, asked
// for with the main window's Ctrl+N, with its failure said: no database is made without its
// preset signals.
TEST_F(DatabaseOpen, APresetFileThatCannotBeReadStopsANewDatabaseAndIsSaid)
{
    F_Main main;
    main.show();
    QApplication::processEvents();
    main.activateWindow();
    // Qt delivers a shortcut only to an active window, so without this wait the Ctrl+N below could
    // be lost and no prompt would appear.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    const QString presets = appDir() + "/SorvatQZF2011_sigpstdef._aw";
    // The existing file has to go first, because QFile::link does not replace a name that is
    // already taken. The link target exists on Linux only.
    ASSERT_TRUE(QFile::remove(presets));
    ASSERT_TRUE(QFile::link("/proc/self/mem", presets)) << "a file that opens and fails every read";
    ScriptedResponder prompts;
    prompts.expectFile(path("fresh.CLD"))
        .expectMessage("Do you want to create it?", vb::vbYes)
        .expectMessage("Path/File access error: " + presets);
    QTest::keyClick(&main, Qt::Key_N, Qt::ControlModifier);
    prompts.verifyAllShown();
    EXPECT_TRUE(gDBSlots[0].Path.isEmpty());
    EXPECT_FALSE(QFile::exists(path("fresh.CLD")));
}

TEST_F(DatabaseOpen, VersionTwoOrMinorZeroPasses)
{
    ScriptedResponder prompts;
    prompts.allowAnyMessage();
    const QString three0 = makeStamped("three0.CLD");
    const QString three1 = makeStamped("three1.CLD");
    // Both files get major number 3 and differ only in the minor number, so 3.0 passing and 3.1
    // failing shows that the minor number decides. The handle is declared inside the loop and is
    // dropped before NewDBOpen needs the file.
    for (const auto& [file, minor] : {std::pair{three0, "0"}, std::pair{three1, "1"}}) {
        dao::DatabasePtr db = DBWorkspace().OpenDatabase(file, true);
        db->Properties("PSZZMAV")->setValue(3);
        db->Properties("PSZZMIV")->setValue(QString(minor).toInt());
    }
    EXPECT_TRUE(NewDBOpen(three0));
    EXPECT_FALSE(NewDBOpen(three1));
    EXPECT_TRUE(logHas(three1 + ": Failed Version Test  - DBSysInfoLoad 3.1"));
    EXPECT_TRUE(gDBSlots[1].Path.isEmpty());
}

TEST_F(DatabaseOpen, AnEmptyUserDatabaseGetsOneNumberedLabelAndTheTempStoreNone)
{
    ScriptedResponder prompts;
    const QString user = makeStamped("empty.CLD");
    const QString store = makeStamped("store._TS");
    ASSERT_EQ(labelCount(user), 0);
    ASSERT_TRUE(NewDBOpen(user));
    ASSERT_EQ(labelCount(user), 1);
    dao::DatabasePtr db = DBWorkspace().OpenDatabase(user);
    EXPECT_EQ(scalar(*db, "SELECT LZZIC FROM A").toString(), "Cable ID - 000001");
    EXPECT_EQ(scalar(*db, "SELECT LZZIN FROM A").toInt(), 1);
    EXPECT_EQ(scalar(*db, "SELECT LZZUN FROM A").toInt(), 0);
    db->Close();

    // A real close and reopen: the label added by the first open now counts as content, so the
    // count must stay at 1.
    ASSERT_TRUE(DBClose(0));
    ASSERT_TRUE(NewDBOpen(user));
    EXPECT_EQ(labelCount(user), 1) << "a database with labels gets no further one";

    // Loaded straight into its own slot without NewDBOpen. The table is as empty as the user
    // database's was, so the missing label comes from how the store is loaded, not from its
    // contents.
    ASSERT_TRUE(DBSysInfoLoad(store, "Temp Store", kTempStoreSlot, false, false));
    EXPECT_EQ(labelCount(store), 0);
    EXPECT_EQ(SlotCaptionText(kTempStoreSlot), "Temp Store");
}

// Files that are no label database of this system fail to open, are logged, leave the slot
// free and are not changed.
TEST_F(DatabaseOpen, FilesThatAreNoLabelDatabaseAreNotOpenedNorChanged)
{
    ScriptedResponder prompts;
    prompts.allowAnyMessage();
    // Backups are switched on so that the check for a missing backup means something; with them
    // off there would be none in any case.
    gBackupOnOpen = -1;
    writeFile(path("notes.CLD"), "just some text\r\n");
    writeFile(path("empty.CLD"), QByteArray());
    sqlite3* foreign = nullptr;
    ASSERT_EQ(sqlite3_open(path("foreign.CLD").toUtf8().constData(), &foreign), SQLITE_OK);
    // A valid SQLite file with a table A, a name the label database uses too, but without its
    // columns. Neither the file format nor that table name may be enough to accept it.
    ASSERT_EQ(sqlite3_exec(foreign, "CREATE TABLE A (x INTEGER)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(foreign);
    const QString readOnly = makeStamped("readonly.CLD");
    QFile(readOnly).setPermissions(QFile::ReadOwner | QFile::ReadGroup);
    const QString busy = makeStamped("busy.CLD");
    // Holds busy.CLD open exclusively until the test ends, so the loop meets it as a file in use.
    dao::DatabasePtr holder = DBWorkspace().OpenDatabase(busy, true);

    for (const QString& file : {path("notes.CLD"), path("empty.CLD"), path("foreign.CLD"), readOnly, busy}) {
        SCOPED_TRACE(file.toStdString());
        const QByteArray before = contents(file);
        // The log grows from file to file, so each failure is measured against the count just
        // before its own open.
        const int logged = logLines().size();
        EXPECT_FALSE(NewDBOpen(file));
        EXPECT_TRUE(gDBSlots[0].Path.isEmpty());
        EXPECT_GT(logLines().size(), logged) << "the failure is logged";
        EXPECT_EQ(contents(file), before);
        EXPECT_FALSE(QFile::exists(DBBackupName(file))) << "a file that fails its tests leaves no backup";
    }
    QFile(readOnly).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

// A text file given the database ending is refused the way the platform refuses a file that
// is no database: an error line with the number, the text naming the file and the loader; shown
// in a box when errors are to be displayed, and only logged and told in the status line when not.
TEST_F(DatabaseOpen, ATextFileNamedAsADatabaseIsLoggedAsAnUnrecognizedFormat)
{
    const QString file = path("cables.CLD");
    writeFile(file, "Cable list\r\nA1;B2\r\n");
    // Compared with endsWith, so whatever the log writes in front of the error number does not
    // matter.
    const QString line = "3343 - Unrecognized database format '" + file + "'. - DBSysInfoLoad";
    for (const bool popups : {false, true}) {
        SCOPED_TRACE(popups);
        gShowPopups = popups;
        // A new responder for each pass keeps the box expected with popups on from carrying over
        // to the pass without them.
        ScriptedResponder prompts;
        if (popups)
            prompts.expectMessage("Error/Status Log");
        EXPECT_FALSE(NewDBOpen(file));
        prompts.verifyAllShown();
        ASSERT_FALSE(logLines().isEmpty());
        EXPECT_TRUE(logLines().last().endsWith(line)) << logLines().last().toStdString();
        if (popups) {
            EXPECT_TRUE(prompts.shown.back().text.endsWith(line)) << prompts.shown.back().text.toStdString();
        }
    }
    gShowPopups = false;
}

TEST_F(DatabaseOpen, TheBackupIsReplacedOnlyByAFileThatPassedItsTests)
{
    ScriptedResponder prompts;
    prompts.allowAnyMessage();
    gBackupOnOpen = -1;
    const QString file = makeStamped("plant.CLD");
    // Recognisable text instead of a database: if the failed open touched the backup at all, the
    // comparison below would show it.
    writeFile(DBBackupName(file), "last good backup");
    const QByteArray good = contents(file);
    writeFile(file, "damaged");
    EXPECT_FALSE(NewDBOpen(file));
    EXPECT_EQ(contents(DBBackupName(file)), "last good backup");

    writeFile(file, good);
    // Taken before the open, because opening a database without labels adds its first one. A
    // backup equal to this text was therefore made before that change.
    const QString goodText = databaseText(file);
    ASSERT_TRUE(NewDBOpen(file));
    EXPECT_EQ(databaseText(DBBackupName(file)), goodText) << "the backup holds the database as it was opened";
    EXPECT_EQ(DBBackupName(file), path("BAK_plant.CLD"));
}

// Adds nothing to the fixture; TEST_F names the suite after the class, so this gives the Save As
// tests a suite of their own.
class DatabaseSaveAs : public DatabaseOpen {};

TEST_F(DatabaseSaveAs, TheOldFileReturnsToItsBackupAndTheNewOneIsOpen)
{
    ScriptedResponder prompts;
    // Must be set before the open, since Save As returns the old file to the backup made by that
    // open.
    gBackupOnOpen = -1;
    const QString plant = makeStamped("Plant.CLD");
    ASSERT_TRUE(NewDBOpen(plant));
    {
        // The edit is made after the backup, so the live file and its backup now differ. After
        // Save As it must be found in the new file only, and the old file must match its backup
        // byte for byte.
        dao::DatabasePtr db = DBWorkspace().OpenDatabase(plant);
        db->Execute("UPDATE A SET LZZC1 = 'edited'");
    }
    const QString plant2 = path("Plant2.CLD");
    prompts.expectFile(plant2);
    ASSERT_TRUE(DBDatabaseSaveAs(0));
    prompts.verifyAllShown();

    EXPECT_EQ(contents(plant), contents(DBBackupName(plant)));
    EXPECT_EQ(gDBSlots[0].Path, plant2) << "the new file took the freed slot";
    EXPECT_TRUE(QFile::exists(DBBackupName(plant2)));
    dao::DatabasePtr db = DBWorkspace().OpenDatabase(plant2);
    EXPECT_EQ(scalar(*db, "SELECT LZZC1 FROM A").toString(), "edited");
    db->Close();
    for (const DBSlotInfo& slot : gDBSlots)
        EXPECT_NE(slot.Path, plant);
}

// Save As of a database that another program commits to all the while: the new file and its
// backup each hold one commit of the file, whole transactions of the other program only.
TEST_F(DatabaseSaveAs, CopiesOfADatabaseAnotherProgramCommitsToHoldOneCommitEach)
{
    ScriptedResponder prompts;
    prompts.allowAnyMessage();
    gBackupOnOpen = -1;
    const QString plant = makeStamped("Plant.CLD");
    CommittingWriter writer(plant);
    const QString plant2 = path("Plant2.CLD");
    // Minus one means that no copy has been checked yet. The first check sets it from lastRound,
    // which changes nowhere but in copyProblem.
    qint64 firstRound = -1;
    qint64 lastRound = 0;
    int problems = 0;
    for (int made = 0; made < 25; ++made) {
        ASSERT_TRUE(NewDBOpen(plant)) << made << ": " << shownTexts(prompts).toStdString();
        prompts.expectFile(plant2);
        ASSERT_TRUE(DBDatabaseSaveAs(0)) << made;
        // After Save As slot 0 holds the new file. Closing it frees the slot, so the next pass can
        // open the original there again.
        ASSERT_TRUE(DBClose(0)) << made;
        for (const QString& copy : {plant2, DBBackupName(plant2)}) {
            const QString problem = CommittingWriter::copyProblem(copy, lastRound);
            if (firstRound < 0)
                firstRound = lastRound;
            // Each faulty copy is counted, but only the first five of a possible fifty are
            // described, which keeps the output readable; the total is checked after the loop.
            if (!problem.isEmpty() && ++problems <= 5)
                ADD_FAILURE() << "copy " << made << " " << copy.toStdString() << ": " << problem.toStdString();
            // Removed so that the next pass finds the name free and cannot check a copy left from
            // this one.
            QFile::remove(copy);
        }
    }
    writer.stop();
    EXPECT_EQ(problems, 0);
    // Guards against a writer that stood still, with which the copies would prove nothing. If the
    // first copy held round 3, the last must hold at least round 9.
    EXPECT_GT(lastRound, firstRound + 5) << "the other program committed while the copies were made";
}

TEST_F(DatabaseSaveAs, RefusesWithoutABackupOfThisOpenAndNamesThatWouldOverwriteASource)
{
    ScriptedResponder prompts;
    const QString plant = makeStamped("Plant.CLD");
    const QString other = makeStamped("Other.CLD");
    // A backup file exists although this open makes none, so the refusal has to rest on what the
    // open did and not on finding a file of that name.
    writeFile(DBBackupName(plant), "backup of an earlier run");
    ASSERT_TRUE(NewDBOpen(plant));
    prompts.expectMessage("SaveAs Disabled");
    EXPECT_FALSE(DBDatabaseSaveAs(0)) << "a backup this open did not make is not restored";
    EXPECT_EQ(gDBSlots[0].Path, plant);
    ASSERT_TRUE(DBClose(0));

    gBackupOnOpen = -1;
    ASSERT_TRUE(NewDBOpen(plant));
    ASSERT_TRUE(NewDBOpen(other));
    // The three names are the open file itself, the backup it would be restored from, and a
    // database open in another slot.
    for (const QString& target : {plant, DBBackupName(plant), other}) {
        SCOPED_TRACE(target.toStdString());
        const QByteArray before = contents(target);
        // The question about replacing is answered with yes, so the user's answer does not protect
        // the file; the refusal that follows must do it.
        prompts.expectFile(target).expectMessage("Do you want to replace it?", vb::vbYes);
        prompts.expectMessage("Please choose another name");
        EXPECT_FALSE(DBDatabaseSaveAs(0));
        EXPECT_EQ(gDBSlots[0].Path, plant) << "the database stays open";
        EXPECT_EQ(contents(target), before);
    }
    prompts.verifyAllShown();
}

}  // namespace
