/*
 * Takes the cable library through its life: made on a first start, upgraded, merged with an update
 * file, backed up, set aside when unusable, and closed again. CCDB_Init does the work from three
 * paths and leaves its result in gLibReady, gLibPath and gLibDB; CCDB_InitDe closes the library.
 * The library is held exclusively in between, so the tests close it before they read, replace or
 * compare the file. Many tests also count the log lines, because a start can succeed and still
 * have something to report.
 */
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <functional>
#include <gmock/gmock.h>

#include "session/M_DBCreate.h"
#include "core/data/M_DBKit.h"
#include "core/data/M_ErrorLog.h"
#include "core/data/M_System.h"
#include "library/M_CCDB.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/DaoErrors.h"
#include "platform/dao/Recordset.h"
#include "support/CommittingWriter.h"
#include "support/LabelDatabase.h"
#include "support/ScriptedResponder.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

struct LibraryMakerCase {
    const char* what;
    std::function<void(const QString&)> make;
};

class LibraryDatabaseTest : public LabelDatabaseTest {
protected:
    // The library is closed before the base class tears down, while its file is still in use by
    // gLibDB.
    void TearDown() override
    {
        CCDB_InitDe();
        LabelDatabaseTest::TearDown();
    }

    QString library() const { return SysDataFile("SORVATLI.CCL"); }
    QString update() const { return SysDataFile("_WCLDBLU._LU"); }
    QString backup() const { return SysDataFile("SORVATLI.BLI"); }

    bool start() { return CCDB_Init(library(), update(), backup()); }
    // A failed ASSERT leaves this helper but not the calling test, which is why the tests check
    // gLibReady again after it.
    void restart()
    {
        CCDB_InitDe();
        ASSERT_TRUE(start());
    }

    // A library file of the structure before the print table and the upgrade mark, built through
    // the database layer; `size` is the size of the entries' text field `sizedField`.
    static dao::DatabasePtr makeOlderLibrary(const QString& file, qint32 size = 30, const char* sizedField = "CCDD")
    {
        dao::DatabasePtr db = DBWorkspace().CreateDatabase(file, dao::dbLangGeneral, dao::dbVersion20);
        // EXPECT is used here because the function returns a value, and a gtest ASSERT can stand
        // only in a function returning void.
        EXPECT_TRUE(DBPropertyCreateSys(*db, 1, 0));
        for (const char* name : {"TCCDAB", "TCCDON"}) {
            auto table = db->CreateTableDef(name);
            EXPECT_TRUE(CabConMakeTab_(*table));
            // The size has to be set before the table is appended, while the field is still a
            // definition. A field wider than the library's own lets a test build an entry that
            // does not fit.
            table->Fields(sizedField)->Size = size;
            db->TableDefs().Append(table);
        }
        auto presets = db->CreateTableDef("TCCDPST");
        EXPECT_TRUE(PresetMakeTab_(*presets));
        db->TableDefs().Append(presets);
        return db;
    }

    // The name is pasted between quotes, so a caller doubles an apostrophe: O''Brien is stored as
    // O'Brien. The fixed date and the text made from the name let a test recognise the entry after
    // a merge.
    static void addEntry(dao::Database& db, const QString& table, const QString& name, int userEntry = 0)
    {
        db.Execute("INSERT INTO " + table + " (CCDDT, CCDUD, CCDD, CCDCU) VALUES (#2019-03-04 05:06:07#, "
                       + QString::number(userEntry) + ", '" + name + "', 'from " + name + "')",
                   dao::dbFailOnError);
    }

    // The names of a library table's entries in key order.
    static QStringList names(dao::Database& db, const QString& table)
    {
        QStringList found;
        auto rows = db.OpenRecordset("SELECT CCDD FROM " + table + " ORDER BY CCDPC", dao::dbOpenSnapshot);
        for (; !rows->EOF_(); rows->MoveNext())
            found << rows->Fields(0).Value().toString();
        return found;
    }

    static QString property(dao::Database& db, const QString& name) { return db.Properties(name)->Value().toString(); }
};

// Starts with neither library nor backup present. The tables begin empty and the presets come with
// their texts, in six kinds whose order is checked as well.
TEST_F(LibraryDatabaseTest, FirstStartCreatesTheDefaultLibraryAndItsBackup)
{
    ASSERT_TRUE(start());
    EXPECT_TRUE(gLibReady);
    EXPECT_EQ(gLibPath, library());
    ASSERT_TRUE(gLibDB);
    dao::Database& db = *gLibDB;

    for (const char* name : {"TCCDAB", "TCCDON"}) {
        SCOPED_TRACE(name);
        auto table = db.TableDefs(name);
        EXPECT_EQ(table->Fields().names(), QStringList({"CCDPC", "CCDDT", "CCDUD", "CCDD", "CCDA", "CCDM", "CCDP",
                                                        "CCDS", "CCDN", "CCDT", "CCDCU"}));
        EXPECT_TRUE(table->Fields("CCDPC")->isCounter());
        EXPECT_EQ(table->Fields("CCDD")->Size, 30);
        EXPECT_EQ(table->Fields("CCDN")->Size, 255);
        EXPECT_EQ(table->Fields("CCDT")->Type, dao::dbMemo);
        EXPECT_TRUE(table->Fields("CCDA")->AllowZeroLength);
        auto key = table->Indexes("CCDPI");
        EXPECT_TRUE(key->Primary && key->Unique);
        EXPECT_EQ(table->RecordCount(), 0);
    }
    EXPECT_EQ(db.TableDefs("TCCDPRTCC")->Fields().names(),
              QStringList({"G_TZZPC", "CCDPRTCAT", "CCDPRTSEQ", "CCDPRTPRO", "CCDPRTDAT"}));
    EXPECT_EQ(property(db, "PSZZMAV"), "1");
    EXPECT_EQ(property(db, "PSZZMIV"), "0");
    EXPECT_EQ(property(db, "upg4_0"), "CCDB007");

    QList<int> kinds;
    QStringList texts;
    auto presets = db.OpenRecordset("TCCDPST", dao::dbOpenDynaset);
    for (; !presets->EOF_(); presets->MoveNext()) {
        kinds << presets->Fields("CCDPSTM").Value().toInt();
        texts << presets->Fields("CCDCU").Value().toString();
    }
    EXPECT_THAT(kinds, ElementsAre(0, 1, 10, 11, 30, 40));
    ASSERT_EQ(texts.size(), 6);
    EXPECT_EQ(texts[3], "\r\nPin: \r\nConnector: \r\n");
    EXPECT_EQ(texts[5], "\r\nGround\r\nEarth\r\nSignal\r\nSignal + \r\nSignal - \r\nData\r\n");
    // Counts line breaks, not entries. A text that begins and ends with a break has one more break
    // than entries, as texts[5] shows with 7 breaks around 6 entries.
    EXPECT_EQ(texts[0].count("\r\n"), 23);
    EXPECT_EQ(texts[2].count("\r\n"), 26);
    EXPECT_TRUE(texts[4].contains("\r\nInput & Output\r\n"));

    // The library is held exclusively while the program runs.
    try {
        // Opening must throw while gLibDB holds the file; the next line is reached only if it does
        // not, and reports the failure.
        DBWorkspace().OpenDatabase(library());
        ADD_FAILURE() << "the library opened twice";
    } catch (const VbError& error) {
        EXPECT_EQ(error.Number, dao::err::CannotOpen);
    }
    CCDB_InitDe();
    EXPECT_FALSE(gLibDB);
    EXPECT_EQ(contents(backup()), contents(library()));
    EXPECT_TRUE(logLines().isEmpty());
}

// The text of every table of the library file without its moments of making, and those moments.
std::pair<QString, QStringList> WithoutMoments(const QString& text)
{
    QStringList kept;
    QStringList moments;
    // The conditional picks one of the two lists, and the line is appended to that one. A line
    // beginning with PSZZDC| or PUZZDO| goes to the moments and the rest stays as text that two
    // libraries can be compared by.
    for (const QString& line : text.split(u'\n'))
        (line.startsWith("PSZZDC|") || line.startsWith("PUZZDO|") ? moments : kept) << line;
    return {kept.join(u'\n'), moments};
}

// The prepared library beside the program spares the making of a new one: a copy of it is the
// library that building it step by step makes, table by table, with the moments of now.
TEST_F(LibraryDatabaseTest, ALibraryCopiedFromThePreparedOneIsTheLibraryBuildingItMakes)
{
    // Reads the library three ways: as copied from the prepared file, the prepared file itself,
    // and as built with no prepared file present. The first and the last must match line by line
    // once the moments are taken out. PreparedContent may stand in the prepared file but not in
    // the copy.
    const QString prepared = SysAppFile(kPreparedLibraryFile);
    ASSERT_TRUE(QFile::exists(prepared));
    ASSERT_TRUE(start());
    CCDB_InitDe();
    const auto [copied, copiedMoments] = WithoutMoments(databaseText(library()));
    const auto [built, builtMoments] = WithoutMoments(databaseText(prepared));
    // Both files have to go: with the library in place the next start would open it, and with the
    // prepared file in place it would copy that again.
    ASSERT_TRUE(QFile::remove(library()));
    ASSERT_TRUE(QFile::remove(prepared));
    ASSERT_TRUE(start());
    CCDB_InitDe();
    const auto [builtNow, builtNowMoments] = WithoutMoments(databaseText(library()));

    EXPECT_EQ(copied, builtNow);
    EXPECT_FALSE(copied.contains("PreparedContent"));
    EXPECT_TRUE(built.contains("PreparedContent")) << "the prepared file says what it was given";
    // Makes sure that the filter found the moments at all, so the comparison below is not one of
    // two empty lists.
    ASSERT_EQ(copiedMoments.size(), 2);
    EXPECT_NE(copiedMoments, builtMoments) << "the copy is dated with its own making";
    EXPECT_TRUE(logLines().isEmpty()) << logLines().join("\n").toStdString();
}

// A prepared library that another program's making gave other contents is not copied.
TEST_F(LibraryDatabaseTest, AStalePreparedLibraryIsNotCopied)
{
    {
        dao::DatabasePtr prepared = DBWorkspace().OpenDatabase(SysAppFile(kPreparedLibraryFile), true);
        // This entry would turn up in the new library if the file were copied in spite of its
        // changed PreparedContent mark. An empty cable table with six presets shows that the
        // library was built instead.
        addEntry(*prepared, "TCCDAB", "Only In The Stale File");
        ASSERT_TRUE(DBPropertyCreate(*prepared, "PreparedContent", "another making"));
    }
    ASSERT_TRUE(start());
    EXPECT_TRUE(gLibReady);
    EXPECT_EQ(names(*gLibDB, "TCCDAB"), QStringList());
    EXPECT_EQ(gLibDB->TableDefs("TCCDPST")->RecordCount(), 6);
    EXPECT_FALSE(gLibDB->Properties().find("PreparedContent"));
}

// The second start must open the library and not make it anew. The entry survives, the presets
// remain six and are not written twice, and the backup takes in the entry that was added after the
// first start.
TEST_F(LibraryDatabaseTest, ExistingLibraryKeepsItsEntriesAndRefreshesTheBackup)
{
    ASSERT_TRUE(start());
    addEntry(*gLibDB, "TCCDAB", "Mic Cable", -1);
    restart();
    EXPECT_TRUE(gLibReady);
    EXPECT_EQ(names(*gLibDB, "TCCDAB"), QStringList({"Mic Cable"}));
    EXPECT_EQ(gLibDB->TableDefs("TCCDPST")->RecordCount(), 6);
    CCDB_InitDe();
    EXPECT_EQ(contents(backup()), contents(library()));
    EXPECT_TRUE(logLines().isEmpty());
}

// The backup made at each start of a library that another program commits to all the while holds
// one commit of the library: whole transactions of the other program only.
TEST_F(LibraryDatabaseTest, TheBackupOfALibraryAnotherProgramCommitsToHoldsOneCommit)
{
    ASSERT_TRUE(start());
    CCDB_InitDe();
    CommittingWriter writer(library());
    // Set to the first backup's round once that is known; -1 means not yet. copyProblem hands back
    // the round a backup holds through lastRound.
    qint64 firstRound = -1;
    qint64 lastRound = 0;
    for (int started = 0; started < 25; ++started) {
        ASSERT_TRUE(start()) << started << ": " << logLines().join(" | ").toStdString();
        CCDB_InitDe();
        const QString problem = CommittingWriter::copyProblem(backup(), lastRound);
        ASSERT_TRUE(problem.isEmpty()) << started << ": " << problem.toStdString();
        if (firstRound < 0)
            firstRound = lastRound;
    }
    writer.stop();
    // Guards against a writer that stood still, with which the loop would prove nothing. If the
    // first backup held round 3, the last one must hold round 9 or later.
    EXPECT_GT(lastRound, firstRound + 5) << "the other program committed while the backups were made";
}

// The older file has entries but neither the print table nor the upg4_0 mark. Finding the mark in
// the backup shows that the upgrade was done before the copy was taken.
TEST_F(LibraryDatabaseTest, OlderLibraryIsUpgradedBeforeItIsBackedUp)
{
    {
        dao::DatabasePtr older = makeOlderLibrary(library());
        addEntry(*older, "TCCDON", "BNC Male", -1);
    }
    ASSERT_TRUE(start());
    EXPECT_TRUE(gLibReady);
    EXPECT_EQ(names(*gLibDB, "TCCDON"), QStringList({"BNC Male"}));
    EXPECT_EQ(property(*gLibDB, "upg4_0"), "CCDB007");
    auto print = gLibDB->TableDefs("TCCDPRTCC");
    EXPECT_EQ(print->Fields("CCDPRTSEQ")->Type, dao::dbInteger);
    EXPECT_EQ(print->Fields("CCDPRTPRO")->Size, 30);
    EXPECT_EQ(print->Fields("CCDPRTDAT")->Size, 255);
    // An upgraded library has no presets until the user writes them.
    EXPECT_EQ(gLibDB->TableDefs("TCCDPST")->RecordCount(), 0);
    CCDB_InitDe();

    dao::DatabasePtr saved = DBWorkspace().OpenDatabase(backup(), true, true);
    EXPECT_EQ(property(*saved, "upg4_0"), "CCDB007");
    EXPECT_EQ(names(*saved, "TCCDON"), QStringList({"BNC Male"}));
}

// Names are compared without regard to case, both with the library and within the update: rg59
// COAX meets RG59 Coax and is passed over, and of the two XLR entries the first stays. Entries
// with an empty or no name are left out. The apostrophe is dropped from O'Brien on the way in.
TEST_F(LibraryDatabaseTest, UpdateAddsOnlyNewNamesAndIsDeleted)
{
    ASSERT_TRUE(start());
    addEntry(*gLibDB, "TCCDAB", "RG59 Coax", -1);
    {
        dao::DatabasePtr maker = makeOlderLibrary(update());
        addEntry(*maker, "TCCDAB", "rg59 COAX");
        addEntry(*maker, "TCCDAB", "O''Brien 4 Pair");
        addEntry(*maker, "TCCDAB", "");
        maker->Execute("INSERT INTO TCCDAB (CCDUD) VALUES (0)", dao::dbFailOnError);
        addEntry(*maker, "TCCDON", "XLR 3 Pin");
        addEntry(*maker, "TCCDON", "XLR 3 PIN");
        addEntry(*maker, "TCCDON", "Speakon 4");
    }
    restart();
    EXPECT_TRUE(gLibReady);
    EXPECT_FALSE(QFile::exists(update()));
    // A name is stored as the library's name box takes it.
    EXPECT_EQ(names(*gLibDB, "TCCDAB"), QStringList({"RG59 Coax", "OBrien 4 Pair"}));
    EXPECT_EQ(names(*gLibDB, "TCCDON"), QStringList({"XLR 3 Pin", "Speakon 4"}));

    // Merged entries get keys of their own and keep the maker's flag, date and texts.
    auto added = gLibDB->OpenRecordset("SELECT * FROM TCCDON WHERE CCDD = 'Speakon 4'", dao::dbOpenSnapshot);
    // In the update this entry is the third of its table; here it gets key 2, because the second
    // XLR entry was not taken.
    EXPECT_EQ(added->Fields("CCDPC").Value().toInt(), 2);
    EXPECT_EQ(added->Fields("CCDUD").Value().toInt(), 0);
    EXPECT_EQ(added->Fields("CCDDT").Value().toDateTime(), QDateTime(QDate(2019, 3, 4), QTime(5, 6, 7)));
    EXPECT_EQ(added->Fields("CCDCU").Value().toString(), "from Speakon 4");
    EXPECT_TRUE(gLibDB->TableDefs("TCCDABA")->isLinked());
    EXPECT_TRUE(gLibDB->TableDefs("TCCDONA")->isLinked());
    EXPECT_TRUE(logLines().isEmpty());

    // The links point at a file that is gone until the next update arrives.
    restart();
    EXPECT_TRUE(gLibReady);
    EXPECT_EQ(names(*gLibDB, "TCCDAB").size(), 2);
}

// The maker text of 52 characters fits the update's field of 60 but not the library's. Jack Plug
// would fit, yet it must not be added either, so the merge of both tables stands or falls as one.
// The start still succeeds, and the update file stays for another try.
TEST_F(LibraryDatabaseTest, FailedMergeChangesNothingAndKeepsTheUpdate)
{
    ASSERT_TRUE(start());
    {
        dao::DatabasePtr maker = makeOlderLibrary(update(), 60, "CCDM");
        addEntry(*maker, "TCCDON", "Jack Plug");
        maker->Execute(
            "INSERT INTO TCCDAB (CCDUD, CCDD, CCDM) VALUES (0, 'Long Maker', "
            "'A maker whose name is longer than the library allows')",
            dao::dbFailOnError);
    }
    restart();
    EXPECT_TRUE(gLibReady);
    EXPECT_TRUE(QFile::exists(update()));
    EXPECT_EQ(gLibDB->TableDefs("TCCDON")->RecordCount(), 0);
    ASSERT_EQ(logLines().size(), 1);
    EXPECT_THAT(logLines()[0].toStdString(), HasSubstr("PerformUpdate"));
}

// A file that cannot be read as a library would fail again at the next start, so it is removed,
// with one log line, and the library is ready without it.
TEST_F(LibraryDatabaseTest, UpdateThatIsNoLibraryIsDeletedUnmerged)
{
    writeFile(update(), "not a database");
    ASSERT_TRUE(start());
    EXPECT_TRUE(gLibReady);
    EXPECT_FALSE(QFile::exists(update()));
    ASSERT_EQ(logLines().size(), 1);
    EXPECT_THAT(logLines()[0].toStdString(), HasSubstr("VersionOk"));
}

// Covers a file that is no database and one that is a database of another structure. Both are
// renamed, not deleted, and a default library takes their place.
TEST_F(LibraryDatabaseTest, UnusableLibraryIsKeptAsideAndTheBackupStays)
{
    const LibraryMakerCase cases[] = {
        {"text file", [](const QString& file) { writeFile(file, "SORVATLI library?"); }},
        {"label database", [](const QString& file) { EXPECT_TRUE(DBMakeStruct(file)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Closes the library of the previous case before the folder is emptied, and restarts the
        // log so that its lines can be counted for each case.
        CCDB_InitDe();
        QDir(dataDir()).removeRecursively();
        QDir().mkpath(dataDir());
        ELogOpenClose(false);
        QFile::remove(path("log.txt"));
        ELogOpenClose(true);
        c.make(library());
        const QByteArray original = contents(library());
        // Not a real library, but a text that any new backup would replace. It must outlast this
        // start, because a backup of the fresh default library would destroy the last copy of the
        // user's entries.
        writeFile(backup(), "the last good library");

        ScriptedResponder responder;
        responder.expectMessage("could not be used");
        ASSERT_TRUE(start());
        responder.verifyAllShown();

        EXPECT_TRUE(gLibReady);
        EXPECT_EQ(gLibDB->TableDefs("TCCDPST")->RecordCount(), 6);
        EXPECT_EQ(contents(backup()), "the last good library");
        const QStringList aside = QDir(dataDir()).entryList({"SORVATLI.CCL.unusable-*"}, QDir::Files);
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(contents(dataDir() + "/" + aside[0]), original);
        EXPECT_THAT(responder.shown[0].text.toStdString(), HasSubstr(aside[0].toStdString()));
        const QStringList lines = logLines();
        ASSERT_EQ(lines.size(), 2);
        EXPECT_THAT(lines[0].toStdString(), HasSubstr("VersionOk"));
        EXPECT_THAT(lines[1].toStdString(), HasSubstr(aside[0].toStdString()));
    }
}

// A library another program holds open is no unusable library: it stays where it is, whole, and
// the user is told why start-up ends.
TEST_F(LibraryDatabaseTest, ALibraryInUseElsewhereIsLeftWhereItIs)
{
    ASSERT_TRUE(start());
    CCDB_InitDe();
    const QByteArray original = contents(library());
    // Opened exclusively for writing, as another program would hold it. The start must tell this
    // from an unusable file: it reports FileInUse, gives up and sets nothing aside.
    dao::DatabasePtr elsewhere = DBWorkspace().OpenDatabase(library(), true, false);

    ScriptedResponder responder;
    responder.expectMessage("in use");
    EXPECT_FALSE(start());
    responder.verifyAllShown();
    EXPECT_FALSE(gLibReady);
    EXPECT_EQ(gErrRec.Number, dao::err::FileInUse);
    EXPECT_EQ(gErrRec.Source, library() + ": CCDB_Init");
    EXPECT_TRUE(QDir(dataDir()).entryList({"SORVATLI.CCL.unusable-*"}, QDir::Files).isEmpty());
    elsewhere->Close();
    EXPECT_EQ(contents(library()), original);
}

// The folder missing does not exist and is not created for the library, so making the file fails
// with InvalidPath, and the error source begins with the path that was tried.
TEST_F(LibraryDatabaseTest, LibraryThatCannotBeMadeEndsStartUp)
{
    const QString nowhere = dataDir() + "/missing/SORVATLI.CCL";
    EXPECT_FALSE(CCDB_Init(nowhere, update(), backup()));
    EXPECT_FALSE(gLibReady);
    EXPECT_EQ(gErrRec.Source, nowhere + ": CCDB_Init");
    EXPECT_EQ(gErrRec.Number, dao::err::InvalidPath);
}

// The first call, with no library open, must succeed as well. Afterwards the two windows are
// handed over through the globals, and closing the library has to delete them, so the test does
// not delete them itself.
TEST_F(LibraryDatabaseTest, ShutDownUnloadsTheLibraryWindowsAndClosesTheLibrary)
{
    EXPECT_TRUE(CCDB_InitDe());
    ASSERT_TRUE(start());
    gCableLibForm = new QWidget;
    gPresetForm = new QWidget;
    // A second guarded pointer to the same window. It becomes null only when the window is
    // deleted, which clearing gCableLibForm alone would not show.
    QPointer<QWidget> cableEditor = gCableLibForm;
    EXPECT_TRUE(CCDB_InitDe());
    EXPECT_TRUE(cableEditor.isNull());
    EXPECT_TRUE(gPresetForm.isNull());
    EXPECT_FALSE(gLibDB);
    // Closed, the library opens again.
    DBWorkspace().OpenDatabase(library(), true);
}

}  // namespace
