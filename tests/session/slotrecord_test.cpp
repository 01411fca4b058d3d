/*
 * Saves the settings of a slot into the one row of table C and reads them back, checking what each
 * direction stores, cuts, resets or refuses. The fixture makes and upgrades a database, blanks the
 * slots' global records and points two slots at the file. A test then fills those globals, calls
 * DBSysInfoSave, and looks at the result through stored() for the file or load() for memory. Each
 * helper opens its own connection and drops it on return, because a save fails while another
 * exclusive connection holds the file.
 */
#include <gmock/gmock.h>
#include <variant>

#include "core/data/M_ErrorLog.h"
#include "core/data/M_SlotRecord.h"
#include "labelrows/M_CID.h"
#include "labels/cid/M_SortFind.h"
#include "labels/grid/M_GridSettings.h"
#include "platform/dao/Connection.h"
#include "platform/dao/Recordset.h"
#include "session/M_DBUpgrade.h"
#include "session/M_SlotRecordIO.h"
#include "support/LabelDatabase.h"

namespace {

// One text of `given` characters, of which the first `kept` are expected in the column.
struct LongTextCase {
    QString* member;
    const char* column;
    int given;
    int kept;
};

struct NullTextCase {
    const char* column;
    QString* member;  // null: the load must fail
};

// An ordinary slot, whose values come from the file. kTempStoreSlot would not do here, as loading
// it replaces rights and several defaults with fixed values.
constexpr qint16 kSlot = 1;

// A member of the slot's records and the column of table C that keeps it.
struct Member {
    const char* column;
    // Points into the global records, so writing through it changes what the next save stores. The
    // pointer type also decides how a value is made and compared.
    std::variant<qint16*, qint32*, QString*> field;
    // Flags are held as -1 for true and 0 for false.
    bool flag = false;
    int choices = 0;  // a choice of 0 to choices - 1, as the program offers it
};

// Every member that the system record keeps, for one slot, each with its own column.
std::vector<Member> storedMembers(qint16 slot)
{
    // The list refers to the live records of the slot, not to copies. It can therefore be built
    // once and used across many saves and loads.
    DBSlotInfo& s = gDBSlots[slot];
    CIDRecord& cid = gSlotCID[slot];
    UniqueSettings& u = gSlotUnique[slot];
    std::vector<Member> members = {
        {"PUZZAA", &s.PUZZAA, true},
        {"PUZZAE", &s.PUZZAE, true},
        {"PUZZAD", &s.PUZZAD, true},
        {"PUZZBA", &s.PUZZBA, true},
        {"PUZZBE", &s.PUZZBE, true},
        {"PUZZBD", &s.PUZZBD, true},
        {"PUZZTA", &s.PUZZTA, true},
        {"PUZZTE", &s.PUZZTE, true},
        {"PUZZTD", &s.PUZZTD, true},
        {"PUZZSE", &s.PUZZSE, true},
        {"PUZZSP", &s.PUZZSP},
        {"DZZFIT", &s.DZZFIT, true},
        {"DZZALT", &s.DZZALT, true},
        {"DZZMOD", &s.DZZMOD, true},
        {"DZZVW", &s.DZZVW, false, 6},
        {"SZZAI", &s.SZZAI, true},
        {"SZZCU", &s.SZZCU, true},
        {"SZZDS", &s.SZZDS, true},
        {"SZZDLA", &s.SZZDLA},
        {"SZZDCL", &s.SZZDCL},
        {"DZZCEPC", &s.DZZCEPC},
        {"DZZESIX", &s.DZZESIX},
        {"EQCORVIS", &s.EQCORVIS},
        {"EQCORWID", &s.EQCORWID},
        {"EQIOADD", &s.EQIOADD},
        {"EQDELI", &s.EQDELI},
        {"CSIG", &s.CSIG},
        {"SRT", &s.SRT},
        {"ST", &s.ST},
        {"LLABPC", &s.LLABPC},
        {"DZZSNVW", &s.DZZSNVW, true},
        {"DZZABVW", &s.DZZABVW, true},
        {"DZZSCDA", &s.DZZSCDA, true},
        {"DZZFLO", &s.DZZFLO},
        {"DZZSINF", &s.DZZSINF, true},
        {"DSFNT", &s.DSFNT},
        {"DSFNTS", &s.DSFNTS},
        {"DZZSFDM", &s.DZZSFDM},
        {"DSLOMO", &s.DSLOMO},
        {"DSIPS", &s.DSIPS},
        {"DSIPSM", &s.DSIPSM},
        {"DZZBFSV", &s.DZZBFSV},
        {"FPC", &s.FPC},
        {"TPC", &s.TPC},
        {"EQSE", &s.EQSE},
        {"FFMSG", &s.FFMSG},
        {"FFFINF", &s.FFFINF},
        {"ESM", &s.ESM},
        {"SSM", &s.SSM},
        {"LZZIM", &cid.Mode},
        {"LZZINZ", &cid.LeadZeros},
        {"LZZIT1", &cid.Text1},
        {"LZZIT2", &cid.Text2},
        {"LZZIN", &cid.Number},
        {"LZZIC", &cid.CableID},
        {"SZZUIM", &u.CIDTestMode},
        {"SZZUISM", &u.SpacesMode},
        {"SZZUIUL", &u.IgnoreCase, true},
    };
    // Position matters: name i belongs to FieldFlags[i], so the order must follow that array. A
    // swapped pair is noticed by the round trip, since any two flags differ in at least one round.
    const char* uniqueFlags[kUniqueFieldCount] = {"SZZUA", "SZZUAC", "SZZUAA", "SZZUB", "SZZUBC", "SZZUBA", "SZZUI",
                                                  "SZZU1", "SZZU2",  "SZZU3",  "SZZU4", "SZZU5",  "SZZUT",  "SZZUL"};
    for (int i = 0; i < kUniqueFieldCount; ++i)
        members.push_back({uniqueFlags[i], &u.FieldFlags[i], true});
    return members;
}

// The value member `index` gets in `round`: numbers and texts differ between all members and all
// rounds; flags follow bit `round` of the index, so that over the rounds any two flags differ;
// a choice takes another of its values each round.
QVariant distinctValue(const Member& member, int index, int round)
{
    // Index 5 is binary 101, so that flag is -1 in round 0, 0 in round 1 and -1 in round 2.
    if (member.flag)
        return (index >> round) & 1 ? -1 : 0;
    // Keeps the value inside the offered range: index 14 with 6 choices gives 2 in round 0 and 3
    // in round 1.
    if (member.choices)
        return (index + round) % member.choices;
    // Indexes stay below 100, so the rounds do not overlap: index 71 gives 71, then 171. The
    // highest round used, 7, gives at most 771, which fits in 16 bits and stays clear of the
    // 32-bit values from 100000 up.
    if (std::holds_alternative<qint16*>(member.field))
        return 100 * round + index;
    if (std::holds_alternative<qint32*>(member.field))
        return 100000 * (round + 1) + index;
    return QStringLiteral("r%1 %2").arg(round).arg(member.column);
}

void setMember(const Member& member, const QVariant& value)
{
    // The lambda is instantiated for each pointer type, so the QVariant is converted to exactly
    // the type the member has.
    std::visit(
        [&](auto* field) {
            using Field = std::remove_pointer_t<decltype(field)>;
            *field = value.value<Field>();
        },
        member.field);
}

QVariant memberValue(const Member& member)
{
    return std::visit([](auto* field) { return QVariant::fromValue(*field); }, member.field);
}

// Compares as the column holds it: flags and numbers by number, texts as text.
QVariant comparable(const Member& member, const QVariant& value)
{
    if (std::holds_alternative<QString*>(member.field))
        return value.toString();
    // The same type as distinctValue returns for numbers, so a 16-bit member and a wider column
    // value compare alike.
    return value.toInt();
}

class SlotRecordTest : public LabelDatabaseTest {
protected:
    void SetUp() override
    {
        LabelDatabaseTest::SetUp();
        file_ = makeDatabase("Plant.CLD");
        ASSERT_TRUE(DBUpgrade(file_));
        // These globals outlive a test. The overlong preset text that one test puts into
        // gSortFind, for instance, would make the saves of the tests after it fail.
        for (qint16 slot = 0; slot < kSlotCount; ++slot) {
            gDBSlots[slot] = DBSlotInfo();
            gSlotCID[slot] = CIDRecord();
            gSlotUnique[slot] = UniqueSettings();
            gSlotGridCfg[slot] = GridSettings();
            gSortFind[size_t(slot)] = SortFindState();
        }
        // Both slots lead to the same file and so to the same row, which lets a test write the row
        // by SQL and load it as either slot.
        gDBSlots[kSlot].Path = file_;
        gDBSlots[kTempStoreSlot].Path = file_;
    }

    // Reads table C's row into the slot, as the loader does.
    void load(qint16 slot = kSlot)
    {
        // Opened for itself alone, so no other connection may be open at this point. Both locals
        // are released on return, which leaves the file free for the next save.
        auto db = open("Plant.CLD", true);
        auto rs = db->OpenRecordset("C", dao::dbOpenDynaset);
        SlotRecordRead(*rs, slot);
    }
    // The column's value in the file.
    QVariant stored(const QString& column)
    {
        auto db = open("Plant.CLD");
        return db->OpenRecordset("C", dao::dbOpenDynaset)->Fields(column).Value();
    }
    // Changes the file past the layer, as another program could.
    void sqlite(const QString& statement) { open("Plant.CLD")->connection().exec(statement); }

    // The path as the slots carry it and as the log quotes it; the helpers open the file by its
    // name.
    QString file_;
};

TEST_F(SlotRecordTest, EveryStoredMemberRoundTripsThroughItsOwnColumn)
{
    const std::vector<Member> members = storedMembers(kSlot);
    // 58 members listed one by one and 14 uniqueness flags. A new stored member has to be added to
    // the list and to this number.
    ASSERT_EQ(members.size(), 72u);
    // Enough rounds for the flags' bit patterns to tell every flag from every other.
    for (int round = 0; (1 << round) < int(members.size()); ++round) {
        // With 72 members there are seven rounds, 0 to 6, because 64 is below 72 and 128 is not.
        // Seven bits are what index 71 needs.
        SCOPED_TRACE(round);
        for (size_t i = 0; i < members.size(); ++i)
            setMember(members[i], distinctValue(members[i], int(i), round));
        ASSERT_TRUE(DBSysInfoSave(gDBSlots[kSlot], kSlot)) << gErrRec.Description.toStdString();

        {
            // The block ends this connection before load() opens the file for itself alone.
            auto db = open("Plant.CLD");
            auto row = db->OpenRecordset("C", dao::dbOpenDynaset);
            for (size_t i = 0; i < members.size(); ++i) {
                // Looks at the column directly, because a save and a load that both swapped the
                // same two columns would cancel out in a comparison of memory alone.
                const QVariant inFile = row->Fields(members[i].column).Value();
                EXPECT_EQ(comparable(members[i], inFile), distinctValue(members[i], int(i), round))
                    << members[i].column << " in the file";
                // Puts the next round's value in memory, so that a number, text or choice the load
                // forgot would keep it and fail the comparison below. A flag shows this in rounds
                // where its two neighbouring bits differ.
                setMember(members[i], distinctValue(members[i], int(i), round + 1));
            }
        }
        load();
        for (size_t i = 0; i < members.size(); ++i)
            EXPECT_EQ(comparable(members[i], memberValue(members[i])), distinctValue(members[i], int(i), round))
                << members[i].column << " read back";
    }
    EXPECT_TRUE(logLines().isEmpty()) << logLines().join("\n").toStdString();
}

TEST_F(SlotRecordTest, LoadResetsTheWorkingChoicesItOwnsAndKeepsTheOthers)
{
    DBSlotInfo& s = gDBSlots[kSlot];
    // Saved like other members, yet not taken back: the file holds 2 and the load still gives 1.
    s.FFASM = 2;
    ASSERT_TRUE(DBSysInfoSave(s, kSlot));
    EXPECT_EQ(stored("FFASM").toInt(), 2);

    // Each value differs from what the load is expected to leave, so a reset that does not happen
    // is visible.
    s.NotesSortColumn = 3;
    s.NotesSortAscending = 0;
    s.FloatEquipPC = 17;
    s.FloatSignalPC = 18;
    s.FaultDepth = 4;
    s.AddCount = 5;
    s.CopyTarget = 4;
    s.Placement[kPlaceLabelGrid] = {100, 200, 3000, 4000, false};
    load();
    EXPECT_EQ(s.FFASM, 1);
    EXPECT_EQ(s.NotesSortColumn, 6);
    EXPECT_EQ(s.NotesSortAscending, -1);
    EXPECT_EQ(s.FloatEquipPC, 0);
    EXPECT_EQ(s.FloatSignalPC, 0);
    EXPECT_EQ(s.FaultDepth, 0);
    // From here on the members are ones the load must not touch. They keep what was set above.
    EXPECT_EQ(s.AddCount, 5);
    EXPECT_EQ(s.CopyTarget, 4);
    EXPECT_EQ(s.Placement[kPlaceLabelGrid].Left, 100);
}

TEST_F(SlotRecordTest, LongTextsAreCutToWhatTheirColumnHoldsAndTheRestIsStillSaved)
{
    DBSlotInfo& s = gDBSlots[kSlot];
    // The second FFFINF case is exactly as long as the column allows and must come back whole.
    const LongTextCase cases[] = {
        {&s.PUZZSP, "PUZZSP", 40, 30},
        {&s.FFMSG, "FFMSG", 300, 255},
        {&s.FFFINF, "FFFINF", 3000, 2550},
        {&s.FFFINF, "FFFINF", 2550, 2550},
        {&s.SZZDLA, "SZZDLA", 31, 30},
        {&s.DSFNT, "DSFNT", 256, 255},
        {&gSlotCID[kSlot].CableID, "LZZIC", 45, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        QString text;
        // Running letters show which end was cut. Of 31 characters the first 30 stay, ending in
        // 'd', and the final 'e' goes.
        for (int i = 0; i < c.given; ++i)
            text += QChar(u'a' + i % 26);
        *c.member = text;
        // A second member of the same row, with a new number in each case, proves that cutting a
        // text does not stop the rest from being saved.
        s.DZZVW = qint16(c.given);
        ASSERT_TRUE(DBSysInfoSave(s, kSlot)) << gErrRec.Description.toStdString();
        EXPECT_EQ(stored(c.column).toString(), text.left(c.kept));
        EXPECT_EQ(stored("DZZVW").toInt(), c.given);
    }
}

TEST_F(SlotRecordTest, NullReadsAsEmptyOnlyWhereTheRecordAllowsIt)
{
    const NullTextCase cases[] = {
        {"EQCORVIS", &gDBSlots[kSlot].EQCORVIS},
        {"EQCORWID", &gDBSlots[kSlot].EQCORWID},
        {"FFMSG", &gDBSlots[kSlot].FFMSG},
        {"FFFINF", &gDBSlots[kSlot].FFFINF},
        {"PUZZSP", &gDBSlots[kSlot].PUZZSP},
        {"DSFNT", nullptr},
        {"SRT", nullptr},
        {"DZZVW", nullptr},
        {"DSFNTS", nullptr},
        {"SZZUIM", nullptr},
        {"LZZIT1", nullptr},
        {"LZZIN", nullptr},
        {"SZZDLA", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        sqlite(QStringLiteral("UPDATE C SET %1 = NULL").arg(c.column));
        // The old text must be replaced by an empty one; leaving "before" in place would count as
        // a failure.
        if (c.member) {
            *c.member = "before";
            load();
            EXPECT_EQ(*c.member, QString());
        } else {
            try {
                load();
                // Reached only when the load did not throw.
                ADD_FAILURE() << "a Null loads";
            } catch (const VbError& error) {
                EXPECT_EQ(error.Number, 94);
                EXPECT_EQ(error.Description, "Invalid use of Null");
            }
        }
        // Also clears the way for the next case. A Null left in DSFNT would make the SRT case
        // throw for the wrong column.
        ASSERT_TRUE(DBSysInfoSave(gDBSlots[kSlot], kSlot)) << "the members write the column again";
    }
}

TEST_F(SlotRecordTest, TheTempStoreTakesFixedRightsAndDefaults)
{
    // Fills the row with the opposite of what the Temp Store must get, so none of the checks can
    // pass by reading the file. DZZVW is the exception and must come through as 3.
    sqlite(
        "UPDATE C SET PUZZAA = 0, PUZZAE = 0, PUZZAD = 0, PUZZBA = 0, PUZZBE = 0, PUZZBD = 0, PUZZTA = 0, "
        "PUZZTE = 0, PUZZTD = 0, PUZZSE = 0, DZZMOD = -1, SZZDLA = 'OTHER', SZZDCL = 'L7', SZZDS = 0, "
        "SZZAI = 0, SZZCU = 0, PUZZSP = 'locked', DZZVW = 3");
    load(kTempStoreSlot);
    const DBSlotInfo& s = gDBSlots[kTempStoreSlot];
    for (qint16 right :
         {s.PUZZAA, s.PUZZAE, s.PUZZAD, s.PUZZBA, s.PUZZBE, s.PUZZBD, s.PUZZTA, s.PUZZTE, s.PUZZTD, s.PUZZSE})
        EXPECT_EQ(right, -1);
    EXPECT_EQ(s.DZZMOD, 0);
    EXPECT_EQ(s.SZZDLA, "CLASSIC");
    EXPECT_EQ(s.SZZDCL, "KT7-W");
    EXPECT_EQ(s.SZZDS, -1);
    EXPECT_EQ(s.SZZAI, -1);
    EXPECT_EQ(s.SZZCU, -1);
    EXPECT_EQ(s.PUZZSP, QString()) << "the Temp Store is never locked";
    EXPECT_EQ(s.DZZVW, 3) << "its other settings are its own";

    // The save carries the fixed values into the file, replacing the contrary row written above.
    ASSERT_TRUE(DBSysInfoSave(gDBSlots[kTempStoreSlot], kTempStoreSlot));
    for (const char* column : {"PUZZAA", "PUZZSE", "SZZDS", "SZZCU"})
        EXPECT_EQ(stored(column).toInt(), -1) << column;
    EXPECT_EQ(stored("SZZDLA").toString(), "CLASSIC");
    EXPECT_EQ(stored("SZZDCL").toString(), "KT7-W");
    EXPECT_EQ(stored("PUZZSP").toString(), QString());
}

TEST_F(SlotRecordTest, AMissingRowSavesNothingAndLogsNothing)
{
    sqlite("DELETE FROM C");
    // Taken after the DELETE, which itself changes the file, so the comparison covers the save
    // alone.
    const QByteArray before = contents(file_);
    gDBSlots[kSlot].DZZVW = 4;
    EXPECT_FALSE(DBSysInfoSave(gDBSlots[kSlot], kSlot));
    EXPECT_EQ(contents(file_), before);
    // A missing row is reported by the return value only, unlike a file in use, which is logged.
    EXPECT_TRUE(logLines().isEmpty()) << logLines().join("\n").toStdString();
}

TEST_F(SlotRecordTest, AFailingSortAndFindSaveDropsTheWholeEdit)
{
    const int before = stored("DZZVW").toInt();
    // One more than the stored value, so a partly kept edit could not go unnoticed.
    gDBSlots[kSlot].DZZVW = qint16(before + 1);
    // Too long for its column. Here the save fails instead of cutting the text, as it does for the
    // slot's own texts.
    gSortFind[kSlot].Find.PresetText = QString(300, u'x');
    EXPECT_FALSE(DBSysInfoSave(gDBSlots[kSlot], kSlot));
    EXPECT_EQ(stored("DZZVW").toInt(), before);
    // The error names the inner routine that failed, not DBSysInfoSave.
    EXPECT_EQ(gErrRec.Source, "GetSortDB_StatSave");
}

TEST_F(SlotRecordTest, TheGridSettingsAreSavedInTheSameRow)
{
    // Only the slot record is passed to the save; it finds the grid settings by the slot number.
    gSlotGridCfg[kSlot].Loaded = true;
    gSlotGridCfg[kSlot].FontName = "Grid Font";
    gDBSlots[kSlot].DZZVW = 2;
    ASSERT_TRUE(DBSysInfoSave(gDBSlots[kSlot], kSlot));
    EXPECT_EQ(stored("SZZGSFN").toString(), "Grid Font");
    EXPECT_EQ(stored("DZZVW").toInt(), 2);
}

TEST_F(SlotRecordTest, AFileInUseIsLoggedAndLeftAlone)
{
    // Has to be a named variable: the hold lasts as long as the connection lives, and it must
    // outlast the save.
    auto held = open("Plant.CLD", true);
    EXPECT_FALSE(DBSysInfoSave(gDBSlots[kSlot], kSlot));
    EXPECT_EQ(gErrRec.Source, "DBSysInfoSave");
    ASSERT_EQ(logLines().size(), 1);
    EXPECT_THAT(logLines()[0].toStdString(), testing::EndsWith(" - DBSysInfoSave"));
}

TEST_F(SlotRecordTest, TheSaveRebuildsTheAdjacencyTableAndLogsWhenItCannot)
{
    // No label refers to this equipment or cable, so a rebuild from the labels leaves the table
    // empty.
    sqlite("INSERT INTO TEAL_ (REPC, OEPC, CPC) VALUES (7, 8, 9)");
    ASSERT_TRUE(DBSysInfoSave(gDBSlots[kSlot], kSlot));
    EXPECT_EQ(scalar(*open("Plant.CLD"), "SELECT COUNT(*) FROM TEAL_").toInt(), 0) << "no cable has equipment";
    EXPECT_TRUE(logLines().isEmpty());

    // Without its table the rebuild must fail. That happens apart from the row's edit, so the save
    // still returns true and only the log tells of it.
    sqlite("DROP TABLE TEAL_");
    gDBSlots[kSlot].DZZVW = 5;
    EXPECT_TRUE(DBSysInfoSave(gDBSlots[kSlot], kSlot)) << "the row is saved all the same";
    EXPECT_EQ(stored("DZZVW").toInt(), 5);
    EXPECT_THAT(logLines().join("\n").toStdString(),
                testing::HasSubstr((file_ + ": Failed to Rebuild QZF DATA  - DBSysInfoSave").toStdString()));
}

}  // namespace
