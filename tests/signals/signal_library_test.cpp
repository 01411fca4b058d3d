/*
 * Tests the helpers that name, add, look up and colour signals in SD_. The bracket helpers are
 * checked on plain strings; the other tests work on a fresh signal database, calling a helper and
 * then reading the row back or comparing the values it returned. In SD_, CA = 0 marks a signal and
 * CA = 1 a member row that points to its signal through CPC.
 */
#include <gtest/gtest.h>

#include "core/data/M_ErrorLog.h"
#include "signals/M_Signal.h"
#include "signals/SignalDatabase.h"

namespace {

struct BracketCase {
    QString name;
    QString withBrackets;
    QString withoutBrackets;
};

// The cases are filled by position, so the order of these fields must match the rows in the test
// below.
struct CableColourCase {
    qint32 key, showExcluded, excluded, fore, back;
};

TEST(SignalNames, BracketsAreAddedAndRemoved)
{
    // A lone bracket at either end is treated as the bracket itself: "[RGB" gives "[RGB]", not
    // "[[RGB]". Adding brackets cuts the 35 letters to 28, which makes 30 characters with the
    // brackets, while removing them leaves all 35.
    const BracketCase cases[] = {
        {"RGB", "[RGB]", "RGB"},
        {"  [RGB]  ", "[RGB]", "RGB"},
        {"[RGB", "[RGB]", "RGB"},
        {"RGB]", "[RGB]", "RGB"},
        {"", "[]", ""},
        {"[", "[]", ""},
        {"]", "[]", ""},
        {"sync", "[sync]", "sync"},
        {QString(35, 'x'), "[" + QString(28, 'x') + "]", QString(35, 'x')},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SI_AddVirtualDelim(c.name), c.withBrackets) << c.name.toStdString();
        EXPECT_EQ(SI_RemoveVirtualDelim(c.name), c.withoutBrackets) << c.name.toStdString();
    }
}

using SignalLibraryTest = SignalDatabaseTest;

TEST_F(SignalLibraryTest, FindAddSignalTrimsAddsOnceAndIgnoresMemberRows)
{
    auto db = openSignals();
    qint32 key = 0;
    // A blank name is not a failure: the call succeeds, gives -1 as the key and adds no row.
    ASSERT_TRUE(SI_IMP_FindAddSignal(*db, "   ", 0, key));
    EXPECT_EQ(key, -1);
    EXPECT_EQ(scalar(*db, "SELECT count(*) FROM SD_").toInt(), 0);

    // A member row of the same name is no signal for a cable.
    ASSERT_TRUE(SI_AddDEFSigSQL(*db, "Other", "", 0));
    // SI_AddDEFSigSQL gives its member row the name "-", so a search by name alone would find that
    // member. The key returned must belong to a row with CA = 0.
    qint32 dash = 0;
    ASSERT_TRUE(SI_IMP_FindAddSignal(*db, "-", 0, dash));
    EXPECT_EQ(scalar(*db, "SELECT CA FROM SD_ WHERE G_TZZPC = " + QString::number(dash)).toInt(), 0);

    qint32 first = 0;
    ASSERT_TRUE(SI_IMP_FindAddSignal(*db, "  O'Brien feed  ", 0, first));
    EXPECT_GT(first, 0);
    qint32 again = 0;
    // Differs from the first call in case and blanks only, so it must give the same key. The row
    // keeps the spelling of the first call, trimmed.
    ASSERT_TRUE(SI_IMP_FindAddSignal(*db, "o'brien FEED ", 0, again));
    EXPECT_EQ(again, first);
    auto rs = db->OpenRecordset("SELECT * FROM SD_ WHERE G_TZZPC = " + QString::number(first), dao::dbOpenSnapshot);
    EXPECT_EQ(rs->Fields("NA").Value().toString(), "O'Brien feed");
    EXPECT_EQ(rs->Fields("NO").Value().toString(), "");
    EXPECT_EQ(rs->Fields("AC").Value().toInt(), 0);
    EXPECT_EQ(rs->Fields("BC").Value().toInt(), kSignalDefaultBackColour);
}

TEST_F(SignalLibraryTest, AddDefSigSqlAddsSignalWithMemberOfVirtualSignal)
{
    auto db = openSignals();
    ASSERT_TRUE(SI_AddDEFSigSQL(*db, "Mike's [Y]", "it's automatic", 7));
    auto rs = db->OpenRecordset("SELECT * FROM SD_ ORDER BY G_TZZPC", dao::dbOpenSnapshot);
    ASSERT_FALSE(rs->EOF_());
    const qint32 signalKey = rs->Fields("G_TZZPC").Value().toInt();
    EXPECT_EQ(rs->Fields("CA").Value().toInt(), 0);
    EXPECT_EQ(rs->Fields("NA").Value().toString(), "Mike's [Y]");
    EXPECT_EQ(rs->Fields("NO").Value().toString(), "it's automatic");
    rs->MoveNext();
    ASSERT_FALSE(rs->EOF_());
    EXPECT_EQ(rs->Fields("CA").Value().toInt(), 1);
    EXPECT_EQ(rs->Fields("NA").Value().toString(), "-");
    EXPECT_EQ(rs->Fields("CPC").Value().toInt(), signalKey);
    EXPECT_EQ(rs->Fields("BPC").Value().toInt(), 7);
    EXPECT_EQ(rs->Fields("BC").Value().toInt(), kSignalDefaultBackColour);
}

TEST_F(SignalLibraryTest, ColoursAndNameOfACable)
{
    auto db = openSignals();
    qint32 key = 0;
    ASSERT_TRUE(SI_IMP_FindAddSignal(*db, "Red feed", 0, key));
    db->Execute("UPDATE SD_ SET AC = 255, BC = 65535 WHERE G_TZZPC = " + QString::number(key));
    // Gives a key that was once valid but no longer has a row.
    qint32 deleted = 0;
    ASSERT_TRUE(SI_IMP_FindAddSignal(*db, "Gone", 0, deleted));
    db->Execute("DELETE * FROM SD_ WHERE G_TZZPC = " + QString::number(deleted));

    auto signalTable = db->OpenRecordset("SD_", dao::dbOpenDynaset);
    // An excluded cable turns grey on white only when showExcluded is 0, and then even if its key
    // has no row. Otherwise a key with a row gives its AC and BC, 255 and 65535 here, and a key
    // without one gives black on 0xF0F0F0.
    const CableColourCase cases[] = {
        {key, 1, 0, 255, 65535},      {key, 1, 1, 255, 65535},         {0, 1, 0, 0, 0xF0F0F0},
        {deleted, 1, 0, 0, 0xF0F0F0}, {key, 0, 1, 0xD0D0D0, 0xFFFFFF}, {0, 0, 1, 0xD0D0D0, 0xFFFFFF},
        {key, 0, 0, 255, 65535},
    };
    for (const auto& c : cases) {
        // Starting at -1, which no case expects, shows up a colour that the call failed to set.
        qint32 fore = -1, back = -1;
        ASSERT_TRUE(SI_GetRsSigColour(c.key, *signalTable, fore, back, c.showExcluded, c.excluded));
        EXPECT_EQ(fore, c.fore) << c.key << " " << c.showExcluded << " " << c.excluded;
        EXPECT_EQ(back, c.back) << c.key << " " << c.showExcluded << " " << c.excluded;
    }

    // The old text proves that a key without a row clears the name instead of leaving it as
    // passed.
    QString name = "stale";
    ASSERT_TRUE(SI_GetRsSigName(key, *signalTable, name));
    EXPECT_EQ(name, "Red feed");
    ASSERT_TRUE(SI_GetRsSigName(deleted, *signalTable, name));
    EXPECT_EQ(name, "");
}

TEST_F(SignalLibraryTest, FailureIsLoggedWithTheSource)
{
    auto db = openSignals();
    // With the table gone the search itself fails, which must come back as false with the source
    // recorded, not as an exception.
    db->Execute("DROP TABLE SD_");
    qint32 key = 0;
    EXPECT_FALSE(SI_IMP_FindAddSignal(*db, "Any", 0, key));
    EXPECT_EQ(gErrRec.Source, " m_signal - SI_IMP_FindAddSignal");
}

}  // namespace
