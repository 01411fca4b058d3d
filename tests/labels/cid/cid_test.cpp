/*
 * Checks how a cable ID is composed from its mode, zero padding, two texts and number, how the
 * number is stepped, and how the parts are read from settings and from stored labels. CID_Make and
 * CID_Next work in place on a CIDRecord, and CID_Make takes its fallbacks from the global
 * gCIDDefault. CID_Init fills that global from the settings and CID_Init_De writes it there. The
 * fixture restores the global before each test, since several tests overwrite it.
 */
#include <QLineEdit>
#include <gtest/gtest.h>
#include <limits>

#include "core/data/M_ErrorLog.h"
#include "core/data/M_Misc.h"
#include "core/data/M_System.h"
#include "labelrows/M_CID.h"
#include "labels/cid/M_CIDNumCheck.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Recordset.h"
#include "platform/vb/Registry.h"
#include "support/QuietProgramFolder.h"
#include "support/ScriptedResponder.h"

namespace {

struct ComposeCase {
    CIDRecord parts;
    QString cableId;
};

// The first three members are setting texts as stored; the last three are the values expected
// after loading.
struct StoredCidCase {
    const char* dm;
    const char* dnz;
    const char* dn;
    qint16 mode;
    qint16 zeros;
    qint32 number;
};

}  // namespace

// This stands outside the unnamed namespace because GoogleTest finds a printer through the
// namespace of its argument, and QString lives in the global one. Inside the unnamed namespace it
// would not be picked up.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

class CableIdTest : public QuietProgramFolderTest {
protected:
    void SetUp() override
    {
        QuietProgramFolderTest::SetUp();
        gCIDDefault = CIDDefaults();
    }

    // A table of labels with the cable-ID columns, one row per number given.
    dao::DatabasePtr labelTable(const QList<int>& numbers)
    {
        auto db = dao::DBEngine().Workspaces(0).CreateDatabase(appDir() + "/labels.CLD");
        auto table = db->CreateTableDef("A");
        auto key = table->CreateField("G_TZZPC", dao::dbLong);
        // The key counts up from 1 as rows go in, so labelTable({5, 17, 3}) gives number 17 the
        // key 2.
        key->Attributes |= dao::dbAutoIncrField;
        table->Fields().Append(key);
        for (const char* name : {"LZZIM", "LZZINZ"})
            table->Fields().Append(table->CreateField(name, dao::dbInteger));
        table->Fields().Append(table->CreateField("LZZIN", dao::dbLong));
        for (const char* name : {"LZZIT1", "LZZIT2", "LZZIC"}) {
            auto text = table->CreateField(name, dao::dbText, 30);
            // Without this the engine refuses empty strings in a text field and accepts only Null
            // or real text.
            text->AllowZeroLength = true;
            table->Fields().Append(text);
        }
        // The table exists in the file only once it is appended, so this must come after its
        // fields are added and before the first INSERT.
        db->TableDefs().Append(table);
        for (int number : numbers)
            db->Execute(QString("INSERT INTO A (LZZIM, LZZINZ, LZZIN, LZZIT1, LZZIC) VALUES (2, 4, %1, 'T', 'ID %1')")
                            .arg(number),
                        dao::dbFailOnError);
        return db;
    }
};

// The number comes before text 2 here but after it in CIDRecord, so the arguments are reordered on
// the way in. CableID starts as "old", which exposes a call that reports success without writing
// it.
CIDRecord record(qint16 mode, qint16 zeros, const QString& text1, qint32 number, const QString& text2)
{
    return CIDRecord{mode, zeros, text1, text2, number, QStringLiteral("old")};
}

}  // namespace

TEST_F(CableIdTest, ComposesEachModeWithPaddingAndCut)
{
    // Mode 0 joins text 1 and number, 1 adds text 2, 2 joins number and text 2, 3 gives the number
    // alone and 4 text 1 alone. Zeros set a minimum width and go after the sign, so -5 at width 3
    // is "-005". Trailing spaces of text 2 are dropped, while text 1 keeps its own in mode 4. The
    // result is cut at 30 characters: 11 for "Cable ID - ", 6 digits, and 13 left for text 2.
    const ComposeCase cases[] = {
        {record(1, 6, "Cable ID - ", 0, " "), "Cable ID - 000000"},
        {record(1, 6, "Cable ID - ", 42, " "), "Cable ID - 000042"},
        {record(1, 6, "Cable ID - ", 1234567, " "), "Cable ID - 1234567"},
        {record(0, 6, "Cable ID - ", 42, "-A"), "Cable ID - 000042"},
        {record(1, 6, "Cable ID - ", 42, "-A"), "Cable ID - 000042-A"},
        {record(2, 6, "Cable ID - ", 42, "-A"), "000042-A"},
        {record(3, 6, "Cable ID - ", 42, "-A"), "000042"},
        {record(4, 6, "Cable ID - ", 42, "-A"), "Cable ID - "},
        {record(3, 0, "", 7, ""), "7"},
        {record(3, 9, "", 7, ""), "000000007"},
        {record(3, 3, "", -5, ""), "-005"},
        {record(3, 2, "", std::numeric_limits<qint32>::min(), ""), "-2147483648"},
        {record(1, 2, "A ", 42, "  X  "), "A 42  X"},
        {record(1, 6, "Cable ID - ", 42, "-ABCDEFGHIJKLMNOPQR"), "Cable ID - 000042-ABCDEFGHIJKL"},
        {record(3, 12, "", 42, ""), "000000000042"},
    };
    for (const auto& c : cases) {
        // CID_Make writes into the record it is given, so it works on a copy of the constant case.
        CIDRecord parts = c.parts;
        ASSERT_TRUE(CID_Make(parts));
        EXPECT_EQ(parts.CableID, c.cableId) << c.parts.Mode << " " << c.parts.Number;
    }
}

TEST_F(CableIdTest, OutOfRangeModeAndZerosTakeTheDefaultsInTheCallersRecord)
{
    gCIDDefault.Mode = 2;
    gCIDDefault.LeadZeros = 3;
    // Mode 7 and -1 zeros are both out of range and become 2 and 3, so number 5 is padded to "005"
    // and text 2 follows.
    CIDRecord parts = record(7, -1, "T", 5, "x");
    ASSERT_TRUE(CID_Make(parts));
    EXPECT_EQ(parts.Mode, 2);
    EXPECT_EQ(parts.LeadZeros, 3);
    EXPECT_EQ(parts.CableID, "005x");

    gCIDDefault.Mode = 9;  // only a bad default leaves a bad mode
    parts = record(-1, 0, "T", 5, "x");
    ASSERT_TRUE(CID_Make(parts));
    EXPECT_EQ(parts.CableID, "");
}

TEST_F(CableIdTest, NextStepsTheNumberUntilItWouldOverflow)
{
    CIDRecord parts = record(1, 6, "Cable ID - ", 41, " ");
    ASSERT_TRUE(CID_Next(parts));
    EXPECT_EQ(parts.Number, 42);
    EXPECT_EQ(parts.CableID, "Cable ID - 000042");

    // One more step would pass the top of a 32-bit integer. CID_Next lets that out as an exception
    // rather than answering false, and the record must keep the number and ID it had.
    parts.Number = std::numeric_limits<qint32>::max();
    try {
        CID_Next(parts);
        ADD_FAILURE() << "no overflow";
    } catch (const VbError& error) {
        EXPECT_EQ(error.Number, vbErr::Overflow);
    }
    EXPECT_EQ(parts.Number, std::numeric_limits<qint32>::max());
    EXPECT_EQ(parts.CableID, "Cable ID - 000042");
}

TEST_F(CableIdTest, DefaultsRoundTripThroughTheSettings)
{
    gCIDDefault = {3, 4, "Text", 123456789, "End"};
    ASSERT_TRUE(CID_Init_De());
    EXPECT_EQ(XSettingGet("cid_dn", "?"), "123456789");
    // Wiping the global between saving and loading proves that the values below come from the
    // settings.
    gCIDDefault = CIDDefaults{0, 0, "", 0, ""};
    ASSERT_TRUE(CID_Init());
    EXPECT_EQ(gCIDDefault.Mode, 3);
    EXPECT_EQ(gCIDDefault.LeadZeros, 4);
    EXPECT_EQ(gCIDDefault.Text1, "Text");
    EXPECT_EQ(gCIDDefault.Number, 123456789);
    EXPECT_EQ(gCIDDefault.Text2, "End");

    // Empty texts count as missing.
    gCIDDefault.Text1.clear();
    gCIDDefault.Text2.clear();
    ASSERT_TRUE(CID_Init_De());
    ASSERT_TRUE(CID_Init());
    EXPECT_EQ(gCIDDefault.Text1, "Cable ID - ");
    EXPECT_EQ(gCIDDefault.Text2, " ");
}

TEST_F(CableIdTest, StoredValuesOutsideTheirRangesGiveTheDefaults)
{
    // Halves round to the even neighbour: 2.5 gives 2, 8.5 gives 8 and 41.5 gives 42. A stored
    // width of 12 falls back to 6, although CID_Make itself pads to 12. The highest number
    // accepted is 999999999; one more gives 0.
    const StoredCidCase cases[] = {{"5", "12", "-3", 1, 6, 0},
                                   {"2.5", "8.5", "41.5", 2, 8, 42},
                                   {"x", "", "1000000000", 1, 6, 0},
                                   {"0", "0", "999999999", 0, 0, 999999999}};
    for (const auto& c : cases) {
        XSettingSave("cid_dm", c.dm);
        XSettingSave("cid_dnz", c.dnz);
        XSettingSave("cid_dn", c.dn);
        ASSERT_TRUE(CID_Init());
        EXPECT_EQ(gCIDDefault.Mode, c.mode) << c.dm;
        EXPECT_EQ(gCIDDefault.LeadZeros, c.zeros) << c.dnz;
        EXPECT_EQ(gCIDDefault.Number, c.number) << c.dn;
    }
}

TEST_F(CableIdTest, NumberBoxesThatHoldNoNumberAreReset)
{
    gBeepMode = 1;
    ScriptedResponder prompts;
    QLineEdit box;
    // Text that reads as a number stays exactly as typed, with its spaces, exponent or thousands
    // separator, because the check doesn't reformat it.
    for (const char* numeric : {"-5", "1E3", " 12.5 ", "1,000"}) {
        box.setText(numeric);
        CID_TextNumCheck(&box);
        EXPECT_EQ(box.text(), numeric);
    }
    EXPECT_EQ(prompts.beeps, 0);

    for (const char* other : {"12a", "", "--1"}) {
        box.setText(other);
        CID_TextNumCheck(&box);
        EXPECT_EQ(box.text(), "0") << other;
    }
    // One beep for each of the three rejected texts; the accepted ones added none.
    EXPECT_EQ(prompts.beeps, 3);
}

TEST_F(CableIdTest, HighestNumberInUse)
{
    // The highest number sits in the middle row, so reading just the first or last row would give
    // a wrong answer.
    auto db = labelTable({5, 17, 3});
    qint32 highest = 0;
    EXPECT_TRUE(CID_NextRS(*db, "A", highest));
    EXPECT_EQ(highest, 17);

    db->Execute("DELETE * FROM A", dao::dbFailOnError);
    // An empty table is an ordinary outcome: the answer is false, the 17 from before is
    // overwritten with -1 and no error is recorded.
    EXPECT_FALSE(CID_NextRS(*db, "A", highest));
    EXPECT_EQ(highest, -1);
    EXPECT_TRUE(gErrRec.Source.isEmpty());
}

TEST_F(CableIdTest, PartsOfAStoredLabelLeaveTheCallersPositionAlone)
{
    auto db = labelTable({5, 17, 3});
    // The Null must come back as an empty text, and the space at the end of 'Rack ' must survive
    // the reading.
    db->Execute("UPDATE A SET LZZIT2 = Null, LZZIT1 = 'Rack ' WHERE G_TZZPC = 2", dao::dbFailOnError);
    auto rs = db->OpenRecordset("SELECT * FROM A ORDER BY G_TZZPC", dao::dbOpenDynaset);
    // Puts the caller on key 3, away from key 2 that is looked up, so a search that moved this
    // recordset would show below.
    rs->MoveLast();

    CIDRecord parts;
    ASSERT_TRUE(CID_GetFromPC(2, "G_TZZPC", parts, *rs));
    EXPECT_EQ(parts.Mode, 2);
    EXPECT_EQ(parts.LeadZeros, 4);
    EXPECT_EQ(parts.Text1, "Rack ");
    EXPECT_EQ(parts.Text2, "");
    EXPECT_EQ(parts.Number, 17);
    // This is the stored LZZIC text. Composing it again from mode 2 and four zeros would give
    // "0017" instead.
    EXPECT_EQ(parts.CableID, "ID 17");
    EXPECT_EQ(rs->Fields("G_TZZPC").Value().toInt(), 3);

    const CIDRecord untouched = record(1, 1, "keep", 1, "keep");
    parts = untouched;
    // A key that isn't found answers false without an error and leaves the record as it was.
    EXPECT_FALSE(CID_GetFromPC(99, "G_TZZPC", parts, *rs));
    EXPECT_EQ(parts.Text1, "keep");
    EXPECT_TRUE(gErrRec.Source.isEmpty());

    auto none = db->OpenRecordset("SELECT * FROM A WHERE G_TZZPC = 0", dao::dbOpenDynaset);
    // Unlike a missing key, a recordset with no rows at all is recorded as an error.
    EXPECT_FALSE(CID_GetFromPC(2, "G_TZZPC", parts, *none));
    EXPECT_EQ(gErrRec.Source, "CID_GetFromPC");
}
