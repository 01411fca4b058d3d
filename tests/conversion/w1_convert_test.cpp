/*
 * Converts small version-1 databases, held as tables in memory, and reads the new database back to
 * see what reached it. The fixture fills old_ with system data, two labels and one layout; a test
 * changes those tables, passes them to W1ConvertInto with a new path and queries the result. Tests
 * that go through dialogs script the user's answers before the call, because W2DBNameAsk and
 * W1toW2_DBConvert ask while they run. Progress and failure texts arrive in status_, which is
 * registered globally while a fixture test runs.
 */
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <map>

#include "conversion/CW1Utils.h"
#include "conversion/ConversionDialogs.h"
#include "conversion/W1CableID.h"
#include "core/data/M_DBKit.h"
#include "core/data/M_ErrorLog.h"
#include "core/data/M_System.h"
#include "layouts/M_Layout.h"
#include "platform/dao/DaoErrors.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/mdb/JetTables.h"
#include "conversion/ConversionKills.h"
#include "conversion/W1Tables.h"
#include "core/FM_Cancel.h"
#include "core/ReaderWaitBox.h"
#include "platform/mdb/JetReaderStream.h"
#include "platform/readers/ReaderProcess.h"
#include "support/HangingReader.h"
#include "support/LabelDatabase.h"
#include "support/ScriptedResponder.h"
#include "support/StatusRecorder.h"
#include "support/TestPaths.h"

namespace {

// An old cable ID as text, number and packed flag word, with the parts it must decode to. As the
// cases show, W1Flags packs the mode, the leading-zero switch, the digit count and the lengths of
// the two texts, in that order.
struct FlagWordCase {
    QString text;
    qint32 number;
    qint32 flags;
    QString text1, text2, cableID;
    qint16 mode, leadZeros;
};

// In the first case lengths 2 and 1 split "ABX" into "AB" and "X", and four digits turn 7 into
// 0007, giving AB0007X. With the zero switch off the digit count is dropped and LeadZeros is 0.
// Mode 6 falls back to the default mode, lengths beyond the text are cut to what is there, and the
// extra bits 3 and 19 in the last case do not change the result. Mode 3 leaves both texts out of
// the ID but still returns them.
TEST(W1CableID, DecodesTheFlagWordAndComposesUnderTheCurrentRules)
{
    // The mode 6 case takes its expected value from this global, so it must be reset before the
    // list is built.
    gCIDDefault = CIDDefaults();
    for (const FlagWordCase& decoded : {
             FlagWordCase{"ABX", 7, W1Flags(1, true, 4, 2, 1), "AB", "X", "AB0007X", 1, 4},
             FlagWordCase{"ABX", 7, W1Flags(1, false, 4, 2, 1), "AB", "X", "AB7X", 1, 0},
             FlagWordCase{"ABX", 7, 0, "", "", "7", 0, 0},
             FlagWordCase{"ABX", 7, W1Flags(6, false, 0, 1, 2), "A", "BX", "A7BX", gCIDDefault.Mode, 0},
             FlagWordCase{"AB", 7, W1Flags(1, false, 0, 5, 3), "AB", "", "AB7", 1, 0},
             FlagWordCase{"ABX", 7, W1Flags(3, true, 2, 2, 1) | 1 << 3 | 1 << 19, "AB", "X", "07", 3, 2},
         }) {
        const CIDRecord cid = W1CIDCompose(W1CID_Decode(decoded.text, decoded.number, decoded.flags));
        EXPECT_EQ(cid.Text1, decoded.text1) << decoded.cableID.toStdString();
        EXPECT_EQ(cid.Text2, decoded.text2) << decoded.cableID.toStdString();
        EXPECT_EQ(cid.CableID, decoded.cableID);
        EXPECT_EQ(cid.Mode, decoded.mode) << decoded.cableID.toStdString();
        EXPECT_EQ(cid.LeadZeros, decoded.leadZeros) << decoded.cableID.toStdString();
        EXPECT_EQ(cid.Number, 7);
    }
}

// Supplies a complete old database in old_, so that a test states only what differs from it.
// Column names come first in each table and the rows must give their values in that same order.
class W1Conversion : public LabelDatabaseTest {
protected:
    void SetUp() override
    {
        LabelDatabaseTest::SetUp();
        // Routes status line texts to status_; the pointer is global, so TearDown has to take it
        // back before this fixture is destroyed.
        XSetMainServices(&status_);
        old_.tables["B"] = {{"A", "B"}, {{1, 0}}};
        // The surrounding blanks are deliberate input: the converted notes must begin with "Site
        // notes" directly.
        old_.tables["C"] = {{"A"}, {{"  Site notes  "}}};
        // The last three columns hold the default cable ID: "CBL", 40 and a flag word with mode 0,
        // three digits and a first text of three characters, which together become CBL040.
        old_.tables["E"] = {{"A", "B", "C", "D", "E", "F", "K", "AA", "AB", "AC"},
                            {{-1, 0, -1, 0, -1, 0, "Ask the supervisor", "CBL", 40, W1Flags(0, true, 3, 3, 0)}}};
        // Rack 1 has its marks at 0 and Rack 2 at -1, the value Jet stores for true, so one test
        // can check both states.
        old_.tables["A"] = {{"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L",
                             "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W"},
                            {label("Rack 1", 0, 0), label("Rack 2", -1, -1)}};
        mdb::JetTable& layouts = old_.tables["D"];
        layouts.Rows << LayoutRow(layouts, "CLASSIC", {});
    }
    void TearDown() override
    {
        XSetMainServices(nullptr);
        LabelDatabaseTest::TearDown();
    }

    // An old label at end A `endA`, its marks (deleted, printed, tagged, reported) all `mark`,
    // with a null comment 5 and the cable ID AB0007X.
    QVariantList label(const QString& endA, int mark, int reported)
    {
        // Follows the 23 columns A to W of the old label table by position; adding or moving a
        // value here shifts what the converter reads.
        return {0,
                endA,
                "Patch",
                0,
                "c1",
                "c2",
                "c3",
                "c4",
                QVariant(),
                mark,
                "CAT5",
                "12m",
                "1/2/1996",
                "10:15",
                "notes",
                mark,
                mark,
                reported,
                "Std",
                "CLASSIC",
                "ABX",
                7,
                W1Flags(1, true, 4, 2, 1)};
    }

    // Returns the first field of the first row, or an invalid QVariant when the query finds none.
    // The database is opened anew for each query, so the answer comes from the file and not from
    // objects the converter held.
    QVariant read(const QString& file, const QString& sql)
    {
        dao::DatabasePtr db = DBWorkspace().OpenDatabase(file, false);
        dao::RecordsetPtr rs = db->OpenRecordset(sql);
        return rs->EOF_() ? QVariant() : rs->Fields(0).Value();
    }

    W1Tables old_;
    StatusRecorder status_;
};

TEST_F(W1Conversion, SystemDataAndLabelsReachTheNewDatabase)
{
    const QString file = path("New.CLD");
    CW1Utils converter;
    ASSERT_TRUE(converter.W1ConvertInto(old_, file));
    // The fixture's CLASSIC row is not counted as a converted layout, hence 0 although the old
    // table has one.
    EXPECT_EQ(status_.texts.last(), "2 Vosta Labels. 0 Layouts.");

    const QString notes = read(file, "SELECT SZZGN FROM C").toString();
    // General notes, permission notes and the upgrade line are joined into one field. Only the
    // beginning is compared because more text follows the last dash.
    EXPECT_TRUE(
        notes.startsWith("Site notes\r\nPermision Notes: Ask the supervisor\r\n\r\n"
                         "Vosta Labels Database Updated to Version 2.0 - "))
        << notes.toStdString();
    EXPECT_EQ(read(file, "SELECT PUZZAA & '/' & PUZZAE & '/' & PUZZBD & '/' & PUZZAN FROM C").toString(),
              "-1/0/0/Please Refer General Notes");
    // 40 padded to three digits after "CBL", then mode 0 and the digit count 3.
    EXPECT_EQ(read(file, "SELECT LZZIC & '/' & LZZIM & '/' & LZZINZ FROM C").toString(), "CBL040/0/3");

    EXPECT_EQ(read(file, "SELECT Count(*) FROM A").toInt(), 2);
    // Joining the fields into one string checks them in a single query. The null comment 5 shows
    // up as the empty place between c4 and CAT5.
    EXPECT_EQ(read(file,
                   "SELECT LZZAD & '|' & LZZBD & '|' & LZZC4 & '|' & LZZC5 & '|' & LZZCT & '|' & LZZDA & '|' & "
                   "LZZMT & '|' & LZZLY & '|' & LZZIC & '|' & LZZIT1 & '|' & LZZIT2 & '|' & LZZUN FROM A "
                   "WHERE LZZAD = 'Rack 1'")
                  .toString(),
              "Rack 1|Patch|c4||CAT5|1/2/1996|notes|CLASSIC|AB0007X|AB|X|0");
    // Four marks of -1 side by side read "-1-1-1-1"; a mark that was lost or stored as 1 would
    // change the string.
    EXPECT_EQ(read(file, "SELECT LZZDE & LZZPR & LZZTA & LZZRE FROM A WHERE LZZAD = 'Rack 2'").toString(), "-1-1-1-1");
    EXPECT_EQ(read(file, "SELECT LZZDE & LZZPR & LZZTA & LZZRE FROM A WHERE LZZAD = 'Rack 1'").toString(), "0000");
}

TEST_F(W1Conversion, WithoutGeneralNotesTheNotesBeginWithTheLineBreak)
{
    // An empty table, not an empty text: the converter must cope with no row at all, and the
    // separator before the permission notes stays.
    old_.tables["C"].Rows.clear();
    ASSERT_TRUE(CW1Utils().W1ConvertInto(old_, path("New.CLD")));
    EXPECT_TRUE(read(path("New.CLD"), "SELECT SZZGN FROM C").toString().startsWith("\r\nPermision Notes: "));
}

// Old rows are sparse; what a row does not name comes from LayoutRow. Names are matched to the
// built-in layout without regard to case or surrounding blanks, so " classic " adds nothing, while
// the two rows called Site both survive as separate records.
TEST_F(W1Conversion, LayoutsBecomeCopiesOfTheBuiltInLayoutWithTheOldElements)
{
    mdb::JetTable& layouts = old_.tables["D"];
    const QByteArray logo(50, 'p');
    layouts.Rows
        << LayoutRow(layouts, " classic ", {})
        << LayoutRow(layouts, "Site",
                     {{"M4", 2}, {"O1", 3}, {"O2", 4}, {"O3", -1}, {"A2", 12.7}, {"A4", QString(40, 'F')}, {"E1", 0}})
        << LayoutRow(layouts, "Site", {{"M4", 1}, {"G1", -1}, {"G2", logo}, {"G3", 25.4}, {"G6", 5.0}, {"O2", 2}});
    CW1Utils converter;
    ASSERT_TRUE(converter.W1ConvertInto(old_, path("New.CLD")));
    // Two of the four old rows count: both Site rows, but neither spelling of CLASSIC.
    EXPECT_EQ(converter.layoutsConverted(), 2);

    dao::DatabasePtr db = DBWorkspace().OpenDatabase(path("New.CLD"), false);
    EXPECT_EQ(db->OpenRecordset("SELECT Count(*) FROM B WHERE YZZNA = 'CLASSIC'")->Fields(0).Value().toInt(), 1);
    // Both records have the same name, so the sort column decides which is read first; the checks
    // below rely on the row without a logo coming before the one with it.
    dao::RecordsetPtr rs =
        db->OpenRecordset("SELECT * FROM B WHERE YZZNA = 'Site' ORDER BY G_TZZPC", dao::dbOpenDynaset);
    LayoutLines first;
    for (qint16 element = 0; element < LayElementCount; ++element)
        ASSERT_TRUE(LayLineGet(*rs, element, first[element]));
    LayoutGraphic graphic;
    BandColours colours{};
    ASSERT_TRUE(LayGraphicGet(*rs, graphic, colours));
    EXPECT_TRUE(LayIsUserLayout(*rs)) << "kind 2";
    EXPECT_EQ(graphic.LogoSize, 0);
    const LayoutLine& endA = first[qint16(LayoutElement::A)];
    // Old positions are millimetres and new ones twips: 12.7 / 25.4 * 1440 = 720.
    EXPECT_EQ(endA.PL, 720);
    EXPECT_EQ(endA.PT, 567);
    // The 40-character font name is cut to 31 characters.
    EXPECT_EQ(endA.FN, QString(31, 'F'));
    EXPECT_EQ(endA.EW, 1);
    EXPECT_EQ(endA.Flags.Bold, -1);
    EXPECT_EQ(endA.Flags.Italic, 0);
    // O1 is 3 and O2 is 4 in this row, and the copy has both arrows at end A and none at end B.
    // The second row has O2 at 2, which gives end B the right arrow only.
    EXPECT_EQ((std::pair{endA.Flags.LeftArrow, endA.Flags.RightArrow}), (std::pair<qint16, qint16>{-1, -1}));
    const LayoutLine& endB = first[qint16(LayoutElement::B)];
    EXPECT_EQ((std::pair{endB.Flags.LeftArrow, endB.Flags.RightArrow}), (std::pair<qint16, qint16>{0, 0}));
    // Toggling is stored on both ends, each naming the other; the second row, which does not set
    // O3, gets LayNoElement instead.
    EXPECT_EQ(endA.Flags.ToggleWith, qint16(LayoutElement::B));
    EXPECT_EQ(endB.Flags.ToggleWith, qint16(LayoutElement::A));
    EXPECT_EQ(first[qint16(LayoutElement::TI)].Flags.Visible, 0);

    // The first record's lines stay valid in their array, but graphic is reused and from here on
    // describes the second record.
    rs->MoveNext();
    LayoutLine secondEndA;
    LayoutLine secondEndB;
    ASSERT_TRUE(LayLineGet(*rs, qint16(LayoutElement::A), secondEndA));
    ASSERT_TRUE(LayLineGet(*rs, qint16(LayoutElement::B), secondEndB));
    ASSERT_TRUE(LayGraphicGet(*rs, graphic, colours));
    EXPECT_FALSE(LayIsUserLayout(*rs)) << "kind 1";
    EXPECT_EQ(rs->Fields("YZZGD").Value().toByteArray(), logo);
    EXPECT_EQ(graphic.LogoSize, logo.size());
    // 25.4 mm is one inch, or 1440 twips; the height of 5 mm is 5 / 25.4 * 1440 = 283.46.
    EXPECT_FLOAT_EQ(graphic.LogoLeft, 1440.0f);
    EXPECT_NEAR(graphic.LogoHeight, 283.46457f, 0.001);
    EXPECT_EQ(secondEndA.Flags.ToggleWith, LayNoElement);
    EXPECT_EQ((std::pair{secondEndB.Flags.LeftArrow, secondEndB.Flags.RightArrow}), (std::pair<qint16, qint16>{0, -1}));
}

TEST_F(W1Conversion, AFailingLayoutLeavesNoNewDatabase)
{
    mdb::JetTable& layouts = old_.tables["D"];
    // 600 mm is about 34016 twips, more than the 32767 a 16-bit field can hold, so the conversion
    // stops with error 6, Overflow.
    layouts.Rows << LayoutRow(layouts, "Wide", {{"L2", 600.0}});
    CW1Utils converter;
    EXPECT_FALSE(converter.W1ConvertInto(old_, path("New.CLD")));
    // The pattern has no extension, so a partly written file left under another ending would be
    // found too.
    EXPECT_EQ(QDir(appDir()).entryList({"New*"}), QStringList{});
    EXPECT_EQ(gErrRec.Number, 6);
    EXPECT_TRUE(gErrRec.Source.endsWith("W1ToW2LayoutConvert"));
    const QString failed = "Conversion Failed: " + path("New.CLD") + " was not created";
    EXPECT_EQ(status_.texts.last(), failed);
    EXPECT_TRUE(logLines().last().endsWith(failed)) << logLines().last().toStdString();
}

// A conversion killed at any write leaves no database under the new name but a whole one, and
// what it left is gone at the next start, so that the name is free again.
TEST_F(W1Conversion, KilledAtAnyWriteLeavesNoDatabaseButAWholeOne)
{
    constexpr int kLabels = 300;
    mdb::JetTable& labels = old_.tables["A"];
    labels.Rows.clear();
    for (int n = 0; n < kLabels; ++n)
        labels.Rows << label("Rack " + QString::number(n), 0, 0);
    const QString file = path("New.CLD");
    // The last function counts the converted labels, which lets a database with fewer than 300 be
    // told from a whole one.
    ExpectEveryKillLeavesNoDatabaseButAWholeOne(
        file, kLabels, [&] { CW1Utils().W1ConvertInto(old_, file); },
        [this](const QString& converted) { return read(converted, "SELECT Count(*) FROM A").toInt(); });
}

// The new name: another extension becomes CLD; a taken name or the old file's folder is
// explained and asked again.
TEST_F(W1Conversion, NewNameIsAskedUntilItIsFreeAndOutsideTheOldFolder)
{
    QDir().mkpath(path("old"));
    QDir().mkpath(path("new"));
    writeFile(path("new/Taken.CLD"), "x");
    ScriptedResponder prompts;
    prompts.expectFile(path("old/Other.CLD")).expectMessage("Cannot Upgrade Database in Same Directory");
    // No Taken.mdb exists, only Taken.CLD, so this answer is refused only because the extension is
    // replaced before the name is looked up.
    prompts.expectFile(path("new/Taken.mdb")).expectMessage("This Database already Exists\r\n" + path("new/Taken.CLD"));
    prompts.expectFile(path("new/North.mdb"));
    QString chosen;
    ASSERT_TRUE(W2DBNameAsk(chosen, path("old")));
    prompts.verifyAllShown();
    EXPECT_EQ(chosen, path("new/North.CLD"));
    EXPECT_EQ(prompts.lastFileRequest.title, "Select Name for New Vosta Labels Version 2 Database");

    // An empty answer stands for a cancelled dialog, which ends the asking with false.
    prompts.expectFile(std::nullopt);
    EXPECT_FALSE(W2DBNameAsk(chosen, path("old")));
}

// A file that is no version-1 database is refused, and so is a damaged one on which reading never
// ends, after the reader's few seconds.
TEST_F(W1Conversion, AFileThatIsNoVersion1DatabaseIsRefused)
{
    QFile damaged(FixturesDir() + "/jet/damaged.mdb");
    ASSERT_TRUE(damaged.open(QIODevice::ReadOnly));
    // The first content is no database at all; the second is the damaged fixture file. Each is
    // written over Site.MDB in turn.
    for (const QByteArray& bytes : {QByteArray(4096, 'j'), damaged.readAll()}) {
        writeFile(path("Site.MDB"), bytes);
        ScriptedResponder prompts;
        prompts.expectFile(path("Site.MDB"))
            .expectMessage("Probably not a Vosta Labels Database or is Corrupt\r\n" + path("Site.MDB"));
        prompts.expectFile(std::nullopt);
        QElapsedTimer timer;
        timer.start();
        // One call meets the chosen file and its message, the other the cancelled dialog; both
        // must return false. The time limit below covers the two calls together.
        for (int attempt = 0; attempt < 2; ++attempt)
            EXPECT_FALSE(CW1Utils().W1toW2_DBConvert());
        EXPECT_LT(timer.elapsed(), 15000);
        prompts.verifyAllShown();
        EXPECT_EQ(QDir(appDir()).entryList({"*.CLD"}), QStringList{});
    }
}

// A read of the old file that the user ends with the wait's Cancel ends the conversion as a
// cancelled dialog does: without a message, a log line or a failure on the status line, and with
// nothing made.
TEST_F(W1Conversion, ACancelledReadOfTheOldFileEndsTheConversionQuietly)
{
    // The content hardly matters, since the reader that would parse it is replaced by one that
    // never finishes.
    writeFile(path("Site.MDB"), QByteArray(4096, 'j'));
    QTemporaryDir readers;
    ASSERT_TRUE(WriteHangingReader(readers.path(), mdb::kJetReaderName));
    ReaderSetFolder(readers.path());
    XReaderWaitInCancelBox(true);
    // Cancel is pressed once the box shows the wait.
    QTimer cancel;
    // W1toW2_DBConvert does not return while it waits, so the click has to come from a timer that
    // fires inside the wait. It looks again every 100 ms until the box is visible, and stops after
    // the click so that Cancel is pressed once.
    QObject::connect(&cancel, &QTimer::timeout, [&cancel] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<FM_Cancel*>(window); box && box->isVisible()) {
                QTest::mouseClick(box->findChild<QPushButton*>("Cmd_Cancel"), Qt::LeftButton);
                cancel.stop();
            }
    });
    cancel.start(100);
    ScriptedResponder prompts;
    prompts.expectFile(path("Site.MDB"));
    // Taken just before the call, so that equality afterwards proves the cancel added no line.
    const QStringList logged = logLines();
    status_.texts.clear();
    EXPECT_FALSE(CW1Utils().W1toW2_DBConvert());
    // Both settings are global and would otherwise reach later tests, with a folder that is
    // deleted when this test ends.
    XReaderWaitInCancelBox(false);
    ReaderSetFolder(ProgramDir());
    prompts.verifyAllShown();
    // Without this check a conversion that failed before the reader started would pass as a
    // cancelled one.
    EXPECT_GT(HangingReaderPid(readers.path()), 0) << "the read was under way";
    EXPECT_EQ(logLines(), logged);
    EXPECT_TRUE(status_.texts.filter("Error").isEmpty()) << status_.texts.join("; ").toStdString();
    EXPECT_EQ(QDir(appDir()).entryList({"*.CLD"}), QStringList{});
}

}  // namespace
