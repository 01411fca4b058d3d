/*
 * Writes and reads the layout rows of table B and compares what comes back, both through the
 * matching read function and through plain SQL that shows the stored form. The put functions only
 * fill the fields of the current record, so each successful write here stands between Edit and
 * Update. Each test starts from a new database with the CLASSIC layout. The get and put functions
 * report failures by returning false and filling gErrRec, whereas the pick list and the details
 * message raise an error for a slot outside the table.
 */
#include <functional>

#include "LayoutDatabase.h"
#include "core/data/M_SlotRecord.h"
#include "library/FM_Browse.h"
#include "platform/dao/DaoErrors.h"
#include "platform/vb/Cp1252.h"
#include "support/ModalAnswer.h"
#include "support/ScriptedResponder.h"

namespace {

// flag goes into the SQL as it stands. picture is only compared with "Null": otherwise the test
// stores five fixed bytes. size is the LogoSize that must be read.
struct LogoCase {
    const char* flag;
    const char* picture;
    qint32 size;
};

struct BandTextCase {
    QByteArray bytes;
    int fromText;  // colours taken from the text; the rest are grey
};

class LayoutStoreTest : public LayoutDatabaseTest {
protected:
    void SetUp() override
    {
        LayoutDatabaseTest::SetUp();
        db_ = createWithClassic("labels.CLD");
    }

    // Asks for the row at each call, so a check after Update does not look at the recordset that
    // was edited.
    dao::RecordsetPtr classic() { return layoutRow(*db_, "CLASSIC"); }

    LayoutLine readLine(LayoutElement element)
    {
        LayoutLine line;
        EXPECT_TRUE(LayLineGet(*classic(), qint16(element), line));
        return line;
    }

    void readGraphic(LayoutGraphic& graphic, BandColours& colours)
    {
        EXPECT_TRUE(LayGraphicGet(*classic(), graphic, colours));
    }

    // Stores `text` as the colour band column, written as code page 1252 characters.
    void storeBand(const QByteArray& bytes)
    {
        // Decoding turns each byte into one character, so the length of `bytes` is also the length
        // of the stored text.
        auto rs = classic();
        rs->Edit();
        rs->Fields("YZZCB").setValue(Cp1252Decode(bytes));
        rs->Update();
    }

    dao::DatabasePtr db_;
};

}  // namespace

// PT and EH take the ends of the 16-bit range, and 9.75 is exact in binary, so plain equality is
// enough for the font size.
TEST_F(LayoutStoreTest, ElementWrittenReadsBackWhole)
{
    LayoutLine line;
    line.PL = -5;
    line.PT = 32767;
    line.EW = 60;
    line.EH = -32768;
    line.FN = "Courier New";
    line.FS = 9.75f;
    line.FC = 0x123456;
    // The toggle partner sits in the flags from bit 19 up. Clearing 0xC80000 leaves 0x103BFDF with
    // partner 0, and the next line sets partner 7 by name.
    LayFlagsUnpack(0x1CBBFDF & ~0xC80000, line.Flags);
    line.Flags.ToggleWith = 7;
    line.DrawLeft = 99;

    auto rs = classic();
    rs->Edit();
    ASSERT_TRUE(LayLinePut(*rs, qint16(LayoutElement::H3), line));
    rs->Update();

    LayoutLine back;
    // Differs from the 99 in the written line, so the check below shows both that the value was
    // not stored and that reading leaves the field alone.
    back.DrawLeft = 42;
    ASSERT_TRUE(LayLineGet(*classic(), qint16(LayoutElement::H3), back));
    EXPECT_EQ(back.PL, line.PL);
    EXPECT_EQ(back.PT, line.PT);
    EXPECT_EQ(back.EW, line.EW);
    EXPECT_EQ(back.EH, line.EH);
    EXPECT_EQ(back.FN, line.FN);
    EXPECT_EQ(back.FS, line.FS);
    EXPECT_EQ(back.FC, line.FC);
    EXPECT_EQ(LayFlagsPack(back.Flags), LayFlagsPack(line.Flags));
    EXPECT_EQ(back.DrawLeft, 42.0f);  // never stored
    // The neighbouring element is untouched.
    EXPECT_EQ(readLine(LayoutElement::H4).PT, -979);
}

// Tries the numbers just outside both ends. The answer is false, the caller's line keeps its
// content, and this does not count as an error, so nothing is logged.
TEST_F(LayoutStoreTest, ElementOutsideTheLayoutIsNeitherReadNorWritten)
{
    auto rs = classic();
    LayoutLine line;
    line.FN = "kept";
    for (qint16 element : {qint16(-1), LayNoElement}) {
        EXPECT_FALSE(LayLineGet(*rs, element, line));
        EXPECT_EQ(line.FN, "kept");
        rs->Edit();
        EXPECT_FALSE(LayLinePut(*rs, element, line));
        rs->CancelUpdate();
    }
    EXPECT_TRUE(gErrRec.Source.isEmpty());
}

// 13139969 is 0xC88001, and 0xC80000 is 25 shifted left by 19 bits. After the round trip those
// bits hold 0xA00000, which is 20, the value stored for no partner; the low bits 0x8001 are kept.
TEST_F(LayoutStoreTest, ToggleBeyondTheElementsReadsAsNoneAndIsStoredSo)
{
    db_->Execute("UPDATE B SET YZZIBT = 13139969", dao::dbFailOnError);  // 0xC88001: partner 25
    LayoutLine line = readLine(LayoutElement::I);
    EXPECT_EQ(line.Flags.ToggleWith, LayNoElement);

    auto rs = classic();
    rs->Edit();
    ASSERT_TRUE(LayLinePut(*rs, qint16(LayoutElement::I), line));
    rs->Update();
    EXPECT_EQ(value(*db_, "SELECT YZZIBT FROM B").toInt(), 0xA08001);
}

// A layout row that another program left with Nulls reads them as 0 and the empty font name, the
// program's own font, without a failure.
TEST_F(LayoutStoreTest, NullsReadAsNothingSet)
{
    db_->Execute("UPDATE B SET YZZH1FS = Null, YZZH1FN = Null, YZZH1BT = Null, G_TZZV = Null", dao::dbFailOnError);
    const LayoutLine line = readLine(LayoutElement::H1);
    EXPECT_EQ(line.FS, 0);
    // An empty and a null QString compare equal, so this accepts both.
    EXPECT_EQ(line.FN, QString());
    LayoutGraphic graphic;
    BandColours colours;
    EXPECT_TRUE(LayGraphicGet(*classic(), graphic, colours));
    EXPECT_EQ(graphic.Version, 0);
    EXPECT_TRUE(gErrRec.Source.isEmpty());
}

// Covers a missing column, a font name of 32 characters, a partner too large for the flags and a
// row without the logo's columns.
TEST_F(LayoutStoreTest, FailuresAreLoggedUnderTheirOwnNames)
{
    LayoutLine line;
    // Elements the table has no columns for yet.
    EXPECT_FALSE(LayLineGet(*classic(), qint16(LayoutElement::AE), line));
    EXPECT_EQ(gErrRec.Number, dao::err::ItemNotFound);

    line.FN = QString(32, 'F');
    auto rs = classic();
    rs->Edit();
    // Two outcomes are accepted: the put fails and logs itself, or it succeeds and the engine
    // throws at Update. In both the stored name stays "Arial".
    const bool put = LayLinePut(*rs, qint16(LayoutElement::H2), line);
    if (put)
        EXPECT_ANY_THROW(rs->Update());  // the engine refuses it when the row is saved
    else
        EXPECT_EQ(gErrRec.Source, "LayLinePut");
    EXPECT_EQ(value(*db_, "SELECT YZZH2FN FROM B").toString(), "Arial");

    line.FN = "Arial";
    // 4096 shifted left by 19 bits is 2 to the power of 31, one more than a signed 32-bit number
    // holds, hence the overflow.
    line.Flags.ToggleWith = 4096;
    // Emptied first, so that the source and number checked below come from this call and not from
    // an earlier failure.
    gErrRec = ErrorRecord();
    rs->CancelUpdate();
    rs->Edit();
    EXPECT_FALSE(LayLinePut(*rs, qint16(LayoutElement::H2), line));
    EXPECT_EQ(gErrRec.Source, "LayLinePut");
    EXPECT_EQ(gErrRec.Number, vbErr::Overflow);

    // A row without the logo's columns.
    LayoutGraphic graphic;
    BandColours colours{};
    EXPECT_FALSE(LayGraphicGet(*db_->OpenRecordset("SELECT G_TZZV FROM B"), graphic, colours));
    EXPECT_EQ(gErrRec.Source, "LayGraphicGet");
}

TEST_F(LayoutStoreTest, GraphicAndEveryBandColourSurviveTheRoundTrip)
{
    LayoutGraphic graphic;
    graphic.Version = 17;
    graphic.LogoSize = 3;
    graphic.LogoLeft = 10.5f;
    graphic.LogoTop = -20;
    graphic.LogoWidth = 1000;
    graphic.LogoHeight = 0;
    BandColours colours;
    // Because 7 is odd, index * 7 % 256 also runs through all 256 values once. Index 1, for
    // example, gives 0x07FE01.
    for (size_t index = 0; index < colours.size(); ++index)  // every byte value in every place, and black
        colours[index] = qint32(index | (255 - index) << 8 | (index * 7 % 256) << 16);
    colours[5] = 0;
    // The bytes 81, 8D and 8F have no character assigned in code page 1252, so they test whether a
    // colour survives being stored as text. It reads back as 0x818D8F.
    colours[6] = qint32(0x7F818D8F);  // a fourth byte is not stored

    auto rs = classic();
    rs->Edit();
    ASSERT_TRUE(LayGraphicPut(*rs, graphic, colours));
    rs->Update();
    // The flag follows LogoSize: 3 is stored as true, which is -1. The band text has three
    // characters for each of 256 colours, 768 in all.
    EXPECT_EQ(value(*db_, "SELECT YZZGDA FROM B").toInt(), -1);
    EXPECT_EQ(value(*db_, "SELECT Len(YZZCB) FROM B").toInt(), 768);

    LayoutGraphic back;
    BandColours backColours{};
    readGraphic(back, backColours);
    EXPECT_EQ(back.Version, 17);
    EXPECT_EQ(back.LogoSize, 0);  // the flag is set, the picture column empty
    EXPECT_EQ(back.LogoLeft, 10.5f);
    EXPECT_EQ(back.LogoTop, -20.0f);
    EXPECT_EQ(back.LogoWidth, 1000.0f);
    EXPECT_EQ(back.LogoHeight, 0.0f);
    colours[6] = 0x818D8F;
    EXPECT_EQ(backColours, colours);
}

// LogoSize is the length of the stored picture, but 0 if either the flag is false or the picture
// is Null.
TEST_F(LayoutStoreTest, LogoSizeNeedsTheFlagAndAPicture)
{
    const LogoCase cases[] = {{"False", "X'0102030405'", 0}, {"True", "Null", 0}, {"True", "X'0102030405'", 5}};
    for (const auto& c : cases) {
        db_->Execute(QString("UPDATE B SET YZZGDA = %1").arg(c.flag), dao::dbFailOnError);
        {
            auto rs = classic();
            rs->Edit();
            rs->Fields("YZZGD").setValue(QString(c.picture) == "Null" ? QVariant()
                                                                      : QVariant(QByteArray("\1\2\3\4\5")));
            rs->Update();
        }
        LayoutGraphic graphic;
        BandColours colours{};
        readGraphic(graphic, colours);
        EXPECT_EQ(graphic.LogoSize, c.size) << c.flag << " " << c.picture;
    }

    // Writing the layout-wide values leaves the picture itself alone.
    auto rs = classic();
    rs->Edit();
    // The last case left the flag true with five bytes stored. Writing a graphic without a logo
    // size clears the flag and keeps the bytes.
    LayoutGraphic graphic;
    BandColours colours{};
    ASSERT_TRUE(LayGraphicPut(*rs, graphic, colours));
    rs->Update();
    EXPECT_EQ(value(*db_, "SELECT YZZGD FROM B").toByteArray(), QByteArray("\1\2\3\4\5"));
    EXPECT_EQ(value(*db_, "SELECT YZZGDA FROM B").toInt(), 0);
}

// 15 mm is 15 / 25.4 * 1440 = 850.3937 twips. Only a negative side is replaced; 0 stays 0. Writing
// the graphic back stores the replacement, so the -1 is gone from the row.
TEST_F(LayoutStoreTest, NegativeLogoSideReadsAsFifteenMillimetres)
{
    db_->Execute("UPDATE B SET YZZGPW = -1, YZZGPH = 0", dao::dbFailOnError);
    LayoutGraphic graphic;
    BandColours colours{};
    readGraphic(graphic, colours);
    EXPECT_FLOAT_EQ(graphic.LogoWidth, 850.3937f);
    EXPECT_EQ(graphic.LogoHeight, 0.0f);

    auto rs = classic();
    rs->Edit();
    ASSERT_TRUE(LayGraphicPut(*rs, graphic, colours));
    rs->Update();
    EXPECT_FLOAT_EQ(value(*db_, "SELECT YZZGPW FROM B").toFloat(), 850.3937f);
}

// Three characters make a colour, and an incomplete group at the end is ignored: 767 characters
// give 255 colours with two left over, 5 give one. Of 800 only the first 768 are used. The
// remaining places must be filled with grey, since the array starts out as zeros.
TEST_F(LayoutStoreTest, ShortLongAndMissingBandTexts)
{
    const BandTextCase cases[] = {
        {QByteArray(767, '\x41'), 255}, {QByteArray(800, '\x41'), 256}, {QByteArray(), 0}, {QByteArray(5, '\x41'), 1}};
    for (const auto& c : cases) {
        storeBand(c.bytes);
        LayoutGraphic graphic;
        BandColours colours{};
        readGraphic(graphic, colours);
        for (int index = 0; index < 256; ++index)
            ASSERT_EQ(colours[size_t(index)], index < c.fromText ? 0x414141 : LayBandGrey)
                << c.bytes.size() << " bytes, colour " << index;
    }

    db_->Execute("UPDATE B SET YZZCB = Null", dao::dbFailOnError);
    LayoutGraphic graphic;
    BandColours colours{};
    readGraphic(graphic, colours);
    EXPECT_EQ(colours[0], LayBandGrey);

    // A text this long is refused with an overflow, unlike the 800 characters above, whose tail is
    // simply ignored.
    storeBand(QByteArray(32758, 'x'));
    EXPECT_FALSE(LayGraphicGet(*classic(), graphic, colours));
    EXPECT_EQ(gErrRec.Number, vbErr::Overflow);
}

TEST_F(LayoutStoreTest, CopyStatementsCarryEveryColumnButTheKey)
{
    EXPECT_TRUE(LaySQLDuplicate(17).endsWith(" FROM B WHERE (G_TZZPC = 17)"));
    EXPECT_TRUE(LaySQLDuplicate(-3).endsWith("(G_TZZPC = -3)"));

    // The statement is built from the key alone, so the table gets the newer columns before the
    // statement is run on it.
    appendNewerElementGroups(*db_);
    db_->Execute("UPDATE B SET YZZNA = 'Rack''s', G_TZZV = 9", dao::dbFailOnError);
    db_->Execute(LaySQLDuplicate(1), dao::dbFailOnError);
    EXPECT_EQ(value(*db_, "SELECT count(*) FROM B WHERE G_TZZV = 9 AND YZZNA = 'Rack''s'").toInt(), 2);
}

TEST_F(LayoutStoreTest, PickListHoldsEveryNameAndTheDetailsMessageNamesTheDatabase)
{
    db_->Execute("INSERT INTO B (YZZNA) VALUES ('')", dao::dbFailOnError);
    db_->Execute("INSERT INTO B (YZZNA) VALUES (Null)", dao::dbFailOnError);
    db_->Execute("INSERT INTO B (YZZNA) VALUES ('Rack''s')", dao::dbFailOnError);
    // From here the database is reached through the path in slot 1, so the test's own connection
    // is closed first.
    db_->Close();
    gDBSlots[1].Path = path("labels.CLD");

    FM_Browse list;
    // Has to be set up before the call, because the modal list would otherwise wait for a user.
    WhenModal<FM_Browse>([](FM_Browse& shown) { shown.reject(); });
    EXPECT_TRUE(LayShowList(list, 1));
    EXPECT_EQ(list.IMyCaption, "Vosta Label Layouts: " + path("labels.CLD"));
    // A tab ends each name. The empty and the Null name both leave just their tab, which makes
    // three in a row after CLASSIC.
    EXPECT_EQ(list.IDataString, "CLASSIC\t\t\tRack's\t");
    EXPECT_FALSE(list.IDetails);

    ScriptedResponder prompts;
    prompts.expectMessage("Edit Rack's");
    EXPECT_TRUE(LayEditMsg("Rack's", 1));
    prompts.verifyAllShown();
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].title, path("labels.CLD") + " Layouts");
    EXPECT_EQ(prompts.shown[0].buttons, vb::vbOKOnly);
    gDBSlots[1] = DBSlotInfo();
}

TEST_F(LayoutStoreTest, PickListAndDetailsOfASlotOutsideTheTableRaiseSubscriptOutOfRange)
{
    // Gives the number of the raised VbError, or 0 if the call returns normally; 0 then fails the
    // comparison.
    auto raisedNumber = [](const std::function<void()>& call) {
        try {
            call();
        } catch (const VbError& error) {
            return error.Number;
        }
        return 0;
    };
    // The numbers just before the first slot and just after the last.
    for (qint16 slot : {qint16(-1), qint16(kSlotCount)}) {
        FM_Browse list;
        EXPECT_EQ(raisedNumber([&] { LayShowList(list, slot); }), vbErr::SubscriptOutOfRange) << slot;
        EXPECT_EQ(raisedNumber([&] { LayEditMsg("Rack", slot); }), vbErr::SubscriptOutOfRange) << slot;
    }
}
