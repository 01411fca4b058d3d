/*
 * Checks how settings are read and saved, how numbers are rounded half up, and how a font is
 * copied between two controls. The settings tests mostly place raw text with SaveSetting and read
 * it back through the typed XSettingGet overloads, where the type of the default picks the
 * overload. A value that is merely out of the caller's limits gives the default silently, while
 * text that cannot become the wanted type also fills gErrRec. That global record is how the tests
 * tell the two apart.
 */
#include <QLabel>
#include <gtest/gtest.h>

#include "core/data/M_ErrorLog.h"
#include "core/data/M_Misc.h"
#include "core/M_XScreen.h"
#include "platform/vb/Registry.h"
#include "support/QuietProgramFolder.h"
#include "support/ScriptedResponder.h"

namespace {

struct ShortSettingCase {
    const char* stored;
    qint16 expected;
};

struct FlagSettingCase {
    const char* stored;
    bool defaultValue;
    bool expected;
};

struct RoundCase {
    float value;
    qint16 expected;
};

class SettingsTest : public QuietProgramFolderTest {
protected:
    // Writes past XSettingSave, so a test can plant text that the typed writer would not produce,
    // such as "abc" for a number.
    static void store(const QString& key, const QString& text) { SaveSetting("Ws2info", "WSV2Data", key, text); }
};

TEST_F(SettingsTest, SixteenBitNumberGivesTheDefaultOutsideItsRange)
{
    // The caller's limits are 0 to 3. "2.5" must give 2, so a half is not rounded up here, unlike
    // in XRoundHalfUp. The 3 for "3.5" equals the default.
    for (const ShortSettingCase c : {ShortSettingCase{"2", 2}, ShortSettingCase{"4", 3}, ShortSettingCase{"-1", 3},
                                     ShortSettingCase{"abc", 3}, ShortSettingCase{"", 3}, ShortSettingCase{"2.5", 2},
                                     ShortSettingCase{"3.5", 3}, ShortSettingCase{" 1 ", 1}}) {
        store("ebm", c.stored);
        EXPECT_EQ(XSettingGet("ebm", qint16(3), 0, 3), c.expected) << "stored " << c.stored;
    }
    EXPECT_EQ(XSettingGet("missing", qint16(3), 0, 3), 3);
    EXPECT_EQ(gErrRec.Number, 0) << "none of these is reported";
}

TEST_F(SettingsTest, NumberBeyondItsTypeIsReportedAndGivesTheDefault)
{
    ScriptedResponder responder;
    // 40000 does not fit a qint16, whose largest value is 32767, so this counts as an overflow and
    // is reported. The 4 in the test above fits the type and only missed the limits.
    responder.expectMessage("6 - Overflow in the setting \"ebm\" (40000) - XSettingGet");
    gShowPopups = true;
    store("ebm", "40000");

    EXPECT_EQ(XSettingGet("ebm", qint16(3), 0, 3), 3);
    responder.verifyAllShown();
}

TEST_F(SettingsTest, ThirtyTwoBitAndSingleNumbersKeepTheirRange)
{
    store("cid_dn", "999999999");
    EXPECT_EQ(XSettingGet("cid_dn", qint32(0), 0, 999999999), 999999999);
    // One above the limit but still within 32 bits. The default of 7 shows that the value is
    // replaced and not clamped to 999999999.
    store("cid_dn", "1000000000");
    EXPECT_EQ(XSettingGet("cid_dn", qint32(7), 0, 999999999), 7);
    store("size", "2.25");
    EXPECT_FLOAT_EQ(XSettingGet("size", 1.0f, 0.0f, 5.0f), 2.25f);
    store("size", "5.5");
    EXPECT_FLOAT_EQ(XSettingGet("size", 1.0f, 0.0f, 5.0f), 1.0f);
}

TEST_F(SettingsTest, TextGivesTheDefaultOnlyWhenEmpty)
{
    EXPECT_EQ(XSettingGet("cid_dt2", " "), " ");
    store("cid_dt2", "");
    // A stored empty text counts like a missing key.
    EXPECT_EQ(XSettingGet("cid_dt2", " "), " ");
    store("cid_dt2", "x");
    EXPECT_EQ(XSettingGet("cid_dt2", " "), "x");
}

TEST_F(SettingsTest, FlagReadsWordsAndNumbersAndReportsAnythingElse)
{
    // Letter case does not matter. The empty text is paired with a default of true, because a
    // default of false could not be told from reading it as False.
    for (const FlagSettingCase c :
         {FlagSettingCase{"True", false, true}, FlagSettingCase{"fALSE", true, false},
          FlagSettingCase{"0", true, false}, FlagSettingCase{"-1", false, true}, FlagSettingCase{"", true, true}}) {
        store("ele", c.stored);
        EXPECT_EQ(XSettingGet("ele", c.defaultValue), c.expected) << "stored " << c.stored;
    }
    EXPECT_EQ(gErrRec.Number, 0);

    // The result alone would look like a valid False, so error 13, a type mismatch, is what shows
    // that the word was refused.
    store("ele", "yes");
    EXPECT_FALSE(XSettingGet("ele", false));
    EXPECT_EQ(gErrRec.Number, 13);
    EXPECT_EQ(gErrRec.Source, "XSettingGet");
}

TEST_F(SettingsTest, SavedValuesReadBackUnchanged)
{
    XSettingSave("epe", true);
    XSettingSave("dv", qint16(5));
    XSettingSave("debgc", qint32(12648447));
    XSettingSave("width", 12.5f);
    XSettingSave("ld", "/home/user/My Labels");
    SettingsStoreSync();

    // The flag is kept as a word, which is one of the forms the flag reader accepts.
    EXPECT_EQ(GetSetting("Ws2info", "WSV2Data", "epe"), "True");
    EXPECT_TRUE(XSettingGet("epe", false));
    EXPECT_EQ(XSettingGet("dv", qint16(1), 0, 5), 5);
    EXPECT_EQ(XSettingGet("debgc", qint32(0), 0, 16777215), 12648447);
    EXPECT_FLOAT_EQ(XSettingGet("width", 0.0f, 0.0f, 100.0f), 12.5f);
    EXPECT_EQ(XSettingGet("ld", "default"), "/home/user/My Labels");
}

TEST(RoundHalfUp, RoundsByTheFirstDecimalOnly)
{
    // 2.49 stays 2: rounding it to 2.5 first and then again would wrongly give 3. 3276.7 is the
    // last tenth accepted, since ten times 3276.8 is 32768, one more than a qint16 holds.
    for (const RoundCase c : {RoundCase{2.44f, 2}, RoundCase{2.5f, 3}, RoundCase{2.49f, 2}, RoundCase{0.96f, 1},
                              RoundCase{7.0f, 7}, RoundCase{3276.7f, 3277}})
        EXPECT_EQ(XRoundHalfUp(c.value), c.expected) << c.value;
    EXPECT_THROW(XRoundHalfUp(3276.8f), VbError);
}

TEST(CopyFont, CopiesTheFontAndReportsAMissingControl)
{
    QLabel source;
    QLabel destination;
    QFont font("DejaVu Sans", 14);
    font.setItalic(true);
    font.setUnderline(true);
    font.setStrikeOut(true);
    // DemiBold already counts as bold in Qt, so a copy made through the bold flag alone would
    // arrive as Bold and fail the weight check below.
    font.setWeight(QFont::DemiBold);
    source.setFont(font);

    ASSERT_TRUE(XCopyFont(&source, &destination));
    const QFont copied = destination.font();
    EXPECT_EQ(copied.family(), font.family());
    EXPECT_EQ(copied.pointSize(), 14);
    EXPECT_TRUE(copied.italic() && copied.underline() && copied.strikeOut());
    EXPECT_EQ(copied.weight(), QFont::DemiBold) << "the weight decides the boldness";

    // Popups are off so that the expected failure is only recorded and puts no message on the
    // screen.
    gShowPopups = false;
    EXPECT_FALSE(XCopyFont(nullptr, &destination));
    EXPECT_EQ(gErrRec.Number, 91);
    EXPECT_EQ(gErrRec.Source, "XCopyFont");
}

}  // namespace
