/*
 * Writes preset files, loads them with SD_LoadCreateDefSigs and reads the tables and the log back.
 * A "^|" line opens a section: P lines fill SDP_, V lines SDB_ and S lines SD_, where an S|C
 * member belongs to the S|D signal before it. The tests separate three outcomes: lines skipped
 * silently, lines counted as errors in the log, and a load that fails as a whole and leaves the
 * tables unchanged. The load needs the database to itself, so the tests open it for reading only
 * afterwards.
 */
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include "core/data/M_ErrorLog.h"
#include "signals/M_Signal.h"
#include "platform/dao/Connection.h"
#include "signals/SignalDatabase.h"

namespace {

using SignalPresetFileTest = SignalDatabaseTest;

TEST_F(SignalPresetFileTest, ExampleFileLoadsWithCheckedLinesAndLinkedMembers)
{
    // The last line carries a wrong check value on purpose. It is loaded all the same, but its
    // note gets a leading "." and the log counts one error.
    writePresetFile({
        "#~C",
        "^|P",
        withCheck("P|T|Video|presets for Type|"),
        withCheck("P|M|PAL|presets for Modulation|"),
        "^|V",
        withCheck("V|[Y]|luminance|F0F0F0|000000|"),
        "^|S",
        withCheck("S|D|Composite|one-wire video|C0FFFF|0000FF|"),
        "S|C|[Y]|part one|Video|||PAL||12345",
    });
    ASSERT_TRUE(SD_LoadCreateDefSigs(file())) << gErrRec.Description.toStdString();

    auto db = openSignals();
    auto presets = db->OpenRecordset("SELECT * FROM SDP_ ORDER BY G_TZZPC", dao::dbOpenSnapshot);
    EXPECT_EQ(presets->Fields("NA").Value().toString(), "Video");
    EXPECT_EQ(presets->Fields("NO").Value().toString(), "presets for Type");
    // The letter after "P|" picks the flag: T sets SY and M sets MO. A set flag is stored as -1,
    // so test for non-zero rather than for 1.
    EXPECT_EQ(presets->Fields("SY").Value().toInt(), -1);
    EXPECT_EQ(presets->Fields("MO").Value().toInt(), 0);
    presets->MoveNext();
    EXPECT_EQ(presets->Fields("NA").Value().toString(), "PAL");
    EXPECT_EQ(presets->Fields("MO").Value().toInt(), -1);
    EXPECT_EQ(presets->Fields("SY").Value().toInt(), 0);

    auto virtuals = db->OpenRecordset("SELECT * FROM SDB_", dao::dbOpenSnapshot);
    const qint32 virtualKey = virtuals->Fields("G_TZZPC").Value().toInt();
    EXPECT_EQ(virtuals->Fields("NA").Value().toString(), "[Y]");
    EXPECT_EQ(virtuals->Fields("AC").Value().toInt(), 0);
    EXPECT_EQ(virtuals->Fields("BC").Value().toInt(), 0xF0F0F0);

    auto signalRows = db->OpenRecordset("SELECT * FROM SD_ ORDER BY G_TZZPC", dao::dbOpenSnapshot);
    const qint32 signalKey = signalRows->Fields("G_TZZPC").Value().toInt();
    EXPECT_EQ(signalRows->Fields("NA").Value().toString(), "Composite");
    EXPECT_EQ(signalRows->Fields("CA").Value().toInt(), 0);
    // The file gives the background before the foreground: in "C0FFFF|0000FF" the first value goes
    // to BC and the second to AC.
    EXPECT_EQ(signalRows->Fields("AC").Value().toInt(), 0x0000FF);
    EXPECT_EQ(signalRows->Fields("BC").Value().toInt(), 0xC0FFFF);
    signalRows->MoveNext();
    ASSERT_FALSE(signalRows->EOF_());
    EXPECT_EQ(signalRows->Fields("CA").Value().toInt(), 1);
    EXPECT_EQ(signalRows->Fields("NA").Value().toString(), "[Y]");
    EXPECT_EQ(signalRows->Fields("NO").Value().toString(), ".part one");
    // A member's attributes follow its note in the order SY, FM, EN, MO, TR. "Video|||PAL|"
    // therefore fills SY and MO and leaves the others empty.
    EXPECT_EQ(signalRows->Fields("SY").Value().toString(), "Video");
    EXPECT_EQ(signalRows->Fields("MO").Value().toString(), "PAL");
    EXPECT_EQ(signalRows->Fields("FM").Value().toString(), "");
    // CPC holds the key of the signal line before the member; BPC holds the key of the virtual
    // signal with the member's name, here "[Y]".
    EXPECT_EQ(signalRows->Fields("CPC").Value().toInt(), signalKey);
    EXPECT_EQ(signalRows->Fields("BPC").Value().toInt(), virtualKey);
    signalRows->MoveNext();
    EXPECT_TRUE(signalRows->EOF_());

    EXPECT_TRUE(logLines().last().endsWith("Errors were found in the Signal Preset Table: 1"));
}

TEST_F(SignalPresetFileTest, LinesThatAreNoRecordsAreSkippedWithoutError)
{
    // Some lines fail by little: "P|T|Short" has no closing "|", and "S|D|Short signal|||" has
    // five bars where a signal line needs six. The V line is well formed but stands in section P,
    // and the member at the end has no signal before it to belong to.
    writePresetFile({
        "",
        "# comment",
        "P|T|Before any section|",
        "^|P",
        "P|T|Short",
        "P|t|lower case|",
        "P|X|unknown letter|",
        "   ",
        "  #~C",
        "V|[A]|wrong section|||",
        "^|Q",
        "Q|anything|",
        "^|S",
        "S|X|Unknown kind|||||",
        "S|D|Short signal|||",
        "S|C|[A]|member before any signal|||||||",
    });
    ASSERT_TRUE(SD_LoadCreateDefSigs(file())) << gErrRec.Description.toStdString();

    auto db = openSignals();
    // An unknown letter does not cost the record. The letter is case-sensitive, so "t" is as
    // unknown as "X", and both presets are stored with no flag set.
    EXPECT_EQ(column(*db, "SELECT NA FROM SDP_ ORDER BY G_TZZPC", "NA"), QStringList({"lower case", "unknown letter"}));
    EXPECT_EQ(
        scalar(*db, "SELECT count(*) FROM SDP_ WHERE SY <> 0 OR FM <> 0 OR EN <> 0 OR MO <> 0 OR TR <> 0").toInt(), 0);
    EXPECT_EQ(scalar(*db, "SELECT count(*) FROM SDB_").toInt(), 0);
    EXPECT_EQ(scalar(*db, "SELECT count(*) FROM SD_").toInt(), 0);
    EXPECT_FALSE(logLines().join("\n").contains("Signal Preset Table"));
}

TEST_F(SignalPresetFileTest, ColoursNamesWithApostrophesAndASecondLoad)
{
    // None of these lines has a check value after its last "|", and they are loaded all the same.
    writePresetFile({
        "^|V",
        "V|[GG]|bad background|GG|1000000|",
        "V|[EMPTY]|empty colours|||",
        "V|[HIGH]|eight digits|FF123456|80ABCDEF|",
        "V|[Y]|duplicate name in the file|||",
        "V|[Y]|second of the same name|||",
        "^|S",
        "S|D|Mike's Caf\u00e9 feed|  padded notes|||",
        "S|C|[Y]|member||||||",
        "S|C|[Z]|member without virtual signal||||||",
    });
    ASSERT_TRUE(SD_LoadCreateDefSigs(file())) << gErrRec.Description.toStdString();
    // The second load must not add anything: the lists below hold the same rows as after a single
    // load.
    ASSERT_TRUE(SD_LoadCreateDefSigs(file())) << gErrRec.Description.toStdString();

    auto db = openSignals();
    EXPECT_EQ(column(*db, "SELECT NA FROM SDB_ ORDER BY G_TZZPC", "NA"),
              QStringList({"[GG]", "[EMPTY]", "[HIGH]", "[Y]"}));
    // 15790320 is 0xF0F0F0, the background used when the field is empty or not hexadecimal, like
    // "GG". Of eight digits the last six count, so FF123456 gives 0x123456.
    EXPECT_EQ(column(*db, "SELECT BC FROM SDB_ ORDER BY G_TZZPC", "BC"),
              QStringList({"15790320", "15790320", QString::number(0x123456), "15790320"}));
    EXPECT_EQ(column(*db, "SELECT AC FROM SDB_ ORDER BY G_TZZPC", "AC"),
              QStringList({"0", "0", QString::number(0xABCDEF), "0"}));

    // A name is stored as a name box takes it.
    EXPECT_EQ(column(*db, "SELECT NA FROM SD_ ORDER BY G_TZZPC", "NA"), QStringList({"Mikes Caf feed", "[Y]", "[Z]"}));
    EXPECT_EQ(scalar(*db, "SELECT NO FROM SD_ WHERE CA = 0").toString(), "padded notes");
    const QVariant yKey = scalar(*db, "SELECT G_TZZPC FROM SDB_ WHERE NA = '[Y]'");
    // "[Z]" matches no virtual signal, so its member is still stored, with 0 as the link.
    EXPECT_EQ(column(*db, "SELECT BPC FROM SD_ WHERE CA = 1 ORDER BY G_TZZPC", "BPC"),
              QStringList({yKey.toString(), "0"}));
}

TEST_F(SignalPresetFileTest, MissingFileLoadsNothingAndAFailureLeavesTheRegisterAsItWas)
{
    // A missing preset file counts as nothing to load, not as a failure.
    QFile::remove(path("SorvatQZF2011_sigpstdef._aw"));
    EXPECT_TRUE(SD_LoadCreateDefSigs(file()));

    writePresetFile({"^|P", "P|T|Video||", "^|V", "V|[Y]||||"});
    // While this handle is open the load cannot go through. It is closed again before the next
    // case, so that the failure there has the dropped table as its cause.
    auto holder = open("signals.CLD");
    EXPECT_FALSE(SD_LoadCreateDefSigs(file()));
    EXPECT_EQ(gErrRec.Source, "m_signal SD_LoadCreateDefSigs");
    holder->Close();

    auto db = openSignals();
    db->Execute("DROP TABLE SDB_");
    db->Close();
    EXPECT_FALSE(SD_LoadCreateDefSigs(file()));
    db = openSignals();
    // The P section comes before the V section that fails for lack of SDB_. No preset may remain
    // from it, so the load takes effect as a whole or not at all.
    EXPECT_EQ(scalar(*db, "SELECT count(*) FROM SDP_").toInt(), 0);
}

TEST_F(SignalPresetFileTest, ShippedFilePassesItsChecksAndLinksEveryMember)
{
    // Needed because a missing file also loads with success, which would hide its absence until
    // the counts below.
    ASSERT_TRUE(QFile::exists(path("SorvatQZF2011_sigpstdef._aw")));
    ASSERT_TRUE(SD_LoadCreateDefSigs(file())) << gErrRec.Description.toStdString();

    auto db = openSignals();
    EXPECT_FALSE(logLines().join("\n").contains("Signal Preset Table"));
    // A leading "." in a note is the mark of a line whose check value did not match.
    EXPECT_EQ(scalar(*db, "SELECT count(*) FROM SD_ WHERE NO LIKE '.%'").toInt(), 0);
    for (const char* attribute : {"SY", "FM", "EN", "MO", "TR"})
        EXPECT_GT(scalar(*db, QString("SELECT count(*) FROM SDP_ WHERE %1 <> 0").arg(attribute)).toInt(), 0)
            << attribute;
    EXPECT_GT(scalar(*db, "SELECT count(*) FROM SD_ WHERE CA = 0").toInt(), 0);
    EXPECT_GT(scalar(*db, "SELECT count(*) FROM SD_ WHERE CA = 1").toInt(), 0);
    EXPECT_EQ(scalar(*db, "SELECT count(*) FROM SD_ WHERE CA = 1 AND (BPC = 0 OR CPC = 0)").toInt(), 0);
}

}  // namespace

namespace {

// A name holding a NUL byte and an apostrophe is stored as data, as a name box takes it (without
// either); a record the register refuses is counted with the file's errors and the rest still
// loads; a file cut short says so once.
TEST_F(SignalPresetFileTest, ABadRecordCostsOnlyItsLineAndACutFileSaysSoOnce)
{
    {
        // The inner block destroys the connection before the load starts. The trigger refuses one
        // name only, which makes a single insert fail while the table stays usable for the others.
        dao::Connection connection(file(), false, false);
        connection.exec(
            "CREATE TRIGGER refuse_bad BEFORE INSERT ON SDP_ WHEN NEW.NA = 'Bad' "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }
    // The NUL is joined on as a QChar because a plain string literal would be read only up to it.
    const QString withNul = QString("Nul") + QChar(0) + "' OR 1=1 --";
    // Written directly because writePresetFile would end the last line with CR LF, and the cut in
    // "S|D|Cut" would be gone.
    writeFile(
        path("SorvatQZF2011_sigpstdef._aw"),
        Cp1252Encode(QStringList({"^|P", "P|T|Bad|refused by the register|", "P|T|Good|kept|", "^|S",
                                  "S|D|" + withNul + "|named with a NUL|||", "S|D|After|the next line|||", "S|D|Cut"})
                         .join("\r\n")));
    ASSERT_TRUE(SD_LoadCreateDefSigs(file())) << gErrRec.Description.toStdString();

    auto db = openSignals();
    EXPECT_EQ(column(*db, "SELECT NA FROM SDP_", "NA"), QStringList({"Good"}));
    EXPECT_EQ(column(*db, "SELECT NA FROM SD_ ORDER BY G_TZZPC", "NA"), QStringList({"Nul OR 1=1 --", "After"}));
    const QString log = logLines().join("\n");
    EXPECT_TRUE(log.contains("Signal Preset Table line 2 not loaded")) << log.toStdString();
    // Only the refused record is counted here; the cut line has its own message and does not raise
    // the number.
    EXPECT_TRUE(log.contains("Errors were found in the Signal Preset Table: 1"));
    EXPECT_EQ(log.count("ends in the middle of a line"), 1);
}

#ifdef BUILT_WITH_SANITIZERS
constexpr qint64 kSlowdown = 10;  // sanitized code runs up to ten times slower
#else
constexpr qint64 kSlowdown = 1;
#endif

// Loading grows with the file's size, not with its square: 20,000 signals within seconds.
TEST_F(SignalPresetFileTest, TwentyThousandSignalsLoadWithinSeconds)
{
    // Comparing each name with all earlier ones would take about 200 million comparisons for
    // 20,000 lines, so a search of that kind would show up in the time.
    QStringList lines{"^|S"};
    for (int i = 0; i < 20000; ++i)
        lines << QString("S|D|Signal %1|notes %1|||").arg(i);
    writePresetFile(lines);
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(SD_LoadCreateDefSigs(file()));
    EXPECT_LT(timer.elapsed(), 5000 * kSlowdown);
    auto db = openSignals();
    EXPECT_EQ(scalar(*db, "SELECT count(*) FROM SD_").toInt(), 20000);
}

}  // namespace
