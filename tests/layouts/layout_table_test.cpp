/*
 * Checks what a new layout table B holds, which of its rows count as user layouts, and how
 * LayCopyTo carries a layout into another file. The tests build databases through the fixture,
 * change rows with plain SQL and read them back through the layout functions or DAO fields. False
 * has two meanings for a copy: a refusal shown to the user leaves gErrRec empty, while a failure
 * records its source there.
 */
#include "LayoutDatabase.h"
#include "support/ScriptedResponder.h"

namespace {

struct ColumnCase {
    const char* name;
    int type;
    qint32 size;
};

// The stored text is pasted into an UPDATE statement as SQL, so the word Null can stand beside the
// numbers.
struct UserFlagCase {
    const char* stored;
    bool user;
};

using LayoutTableTest = LayoutDatabaseTest;

// Holds what differs between the elements; left position, extent and font are shared and checked
// as constants in the loop. Below, the five elements with the lowest flag bit set have tops from
// 28 to 735, and the other eleven have it clear and a negative top.
struct ClassicElement {
    LayoutElement element;
    qint32 flags;
    qint16 top;
};

// The sixteen elements a new database's CLASSIC layout holds.
const ClassicElement kClassic[] = {
    {LayoutElement::A, 0xA28001, 28},     {LayoutElement::AC, 0xA08000, -1697}, {LayoutElement::AA, 0xA08000, -1547},
    {LayoutElement::B, 0xA18001, 195},    {LayoutElement::BC, 0xA08000, -1412}, {LayoutElement::BA, 0xA08000, -1277},
    {LayoutElement::I, 0xA08001, 375},    {LayoutElement::H1, 0xA08001, 555},   {LayoutElement::H2, 0xA08001, 735},
    {LayoutElement::H3, 0xA08000, -1127}, {LayoutElement::H4, 0xA08000, -979},  {LayoutElement::H5, 0xA08000, -831},
    {LayoutElement::CT, 0xA08000, -682},  {LayoutElement::CL, 0xA08000, -519},  {LayoutElement::DA, 0xA08000, -356},
    {LayoutElement::TI, 0xA08000, -193}};

}  // namespace

TEST_F(LayoutTableTest, NewTableHasTheLayoutColumnsSixteenElementGroupsAndItsIndexes)
{
    auto db = createWithTableB("labels.CLD");
    auto table = db->TableDefs("B");
    QStringList names;
    for (const auto& field : table->Fields())
        names << field->Name;
    EXPECT_EQ(names.size(), 141);
    // gLayColumns does not name the counter, so it is put in front, and the list is cut to what a
    // new table has: 13 leading columns and 16 groups of 8 make 141.
    EXPECT_EQ(names, ("G_TZZPC," + gLayColumns).split(',').mid(0, 141));

    EXPECT_TRUE(table->Fields("G_TZZPC")->isCounter());
    const ColumnCase columns[] = {
        {"G_TZZSD", dao::dbDate, 8},     {"YZZNA", dao::dbText, 30},   {"YZZMO", dao::dbInteger, 2},
        {"YZZGD", dao::dbLongBinary, 0}, {"YZZCB", dao::dbMemo, 0},    {"YZZTIBT", dao::dbLong, 4},
        {"YZZTIPT", dao::dbInteger, 2},  {"YZZTIFN", dao::dbText, 31}, {"YZZTIFS", dao::dbSingle, 4}};
    for (const auto& c : columns) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(table->Fields(c.name)->Type, c.type);
        if (c.type == dao::dbText) {
            EXPECT_EQ(table->Fields(c.name)->Size, c.size);
        }
        EXPECT_FALSE(table->Fields(c.name)->Required);
    }
    EXPECT_TRUE(table->Fields("YZZNA")->AllowZeroLength);
    EXPECT_TRUE(table->Indexes("G_TZZPK")->Primary);
    EXPECT_TRUE(table->Indexes("G_TZZPK")->Unique);
    EXPECT_FALSE(table->Indexes("YIZZUPI")->Unique);
    // The index on the name is not unique, which lets both inserts below succeed although the
    // names differ in case alone; with dbFailOnError a key violation would throw.
    EXPECT_EQ(table->Indexes("YIZZUPI")->Fields()(0)->Name, "YZZNA");

    // The database does not keep names unique; the layout code does.
    db->Execute("INSERT INTO B (YZZNA) VALUES ('Twice')", dao::dbFailOnError);
    db->Execute("INSERT INTO B (YZZNA) VALUES ('twice')", dao::dbFailOnError);
    EXPECT_EQ(value(*db, "SELECT count(*) FROM B").toInt(), 2);
}

TEST_F(LayoutTableTest, ClassicIsTheOneSystemLayoutOfANewTable)
{
    auto db = createWithClassic("labels.CLD");
    EXPECT_EQ(value(*db, "SELECT count(*) FROM B").toInt(), 1);
    auto rs = layoutRow(*db, "CLASSIC");
    EXPECT_FALSE(LayIsUserLayout(*rs));
    EXPECT_EQ(rs->Fields("YZZLI").Value().toInt(), 0);
    EXPECT_FALSE(rs->Fields("G_TZZSD").Value().isNull());

    for (const ClassicElement& expected : kClassic) {
        SCOPED_TRACE(LayElementCode(int(expected.element)).toStdString());
        LayoutLine line;
        ASSERT_TRUE(LayLineGet(*rs, qint16(expected.element), line));
        EXPECT_EQ(LayFlagsPack(line.Flags), expected.flags);
        EXPECT_EQ(line.PT, expected.top);
        EXPECT_EQ(line.PL, 28);
        EXPECT_EQ(line.EW, 1);
        EXPECT_EQ(line.EH, 1);
        EXPECT_EQ(line.FN, "Arial");
        EXPECT_EQ(line.FS, 7.0f);
        EXPECT_EQ(line.FC, 0);
    }

    LayoutGraphic graphic;
    BandColours colours{};
    ASSERT_TRUE(LayGraphicGet(*rs, graphic, colours));
    EXPECT_EQ(graphic.Version, 0);
    EXPECT_EQ(graphic.LogoSize, 0);
    EXPECT_EQ(graphic.LogoLeft, 0.0f);
    EXPECT_EQ(graphic.LogoTop, 0.0f);
    EXPECT_FLOAT_EQ(graphic.LogoWidth, 850.3937f);
    EXPECT_FLOAT_EQ(graphic.LogoHeight, 850.3937f);
    for (qint32 colour : colours)
        ASSERT_EQ(colour, LayBandGrey);
}

// Table B gets just its counter and name here, so LayAddClassic has no columns for the rest of the
// layout. It must return false, name itself in gErrRec and leave no row behind, since a row with
// nothing but a name would still be found as CLASSIC.
TEST_F(LayoutTableTest, FailedClassicLeavesNoPartRow)
{
    auto db = DBWorkspace().CreateDatabase(path("broken.CLD"));
    auto table = db->CreateTableDef("B");
    auto key = table->CreateField("G_TZZPC", dao::dbLong);
    key->Attributes |= dao::dbAutoIncrField;
    table->Fields().Append(key);
    table->Fields().Append(table->CreateField("YZZNA", dao::dbText, 30));
    db->TableDefs().Append(table);

    EXPECT_FALSE(LayAddClassic(*db));
    EXPECT_EQ(gErrRec.Source, "LayAddClassic");
    EXPECT_EQ(value(*db, "SELECT count(*) FROM B").toInt(), 0);
}

// A layout is a user layout when YZZMO holds -1, the stored form of True. A 1 is not enough, and
// Null or a recordset without a row gives false with no error recorded.
TEST_F(LayoutTableTest, UserLayoutIsOnlyTrueInTheFlag)
{
    auto db = createWithClassic("labels.CLD");
    const UserFlagCase cases[] = {{"-1", true}, {"0", false}, {"1", false}, {"Null", false}};
    for (const auto& c : cases) {
        db->Execute(QString("UPDATE B SET YZZMO = %1").arg(c.stored), dao::dbFailOnError);
        EXPECT_EQ(LayIsUserLayout(*layoutRow(*db, "CLASSIC")), c.user) << c.stored;
    }
    auto empty = db->OpenRecordset("SELECT * FROM B WHERE YZZNA = 'none'", dao::dbOpenDynaset);
    EXPECT_FALSE(LayIsUserLayout(*empty));
    EXPECT_TRUE(gErrRec.Source.isEmpty());
}

// The counters of the two files are made to differ. The source holds CLASSIC as 1 and O'Neil as 2;
// the target has used up 2 on a row that is deleted again, so the copy must come out as 3. Had the
// key been copied with the other columns, it would read 2.
TEST_F(LayoutTableTest, CopyAddsTheWholeRowUnderANewKey)
{
    auto source = createWithClassic("source.CLD");
    appendNewerElementGroups(*source);
    source->Execute(LaySQLDuplicate(1), dao::dbFailOnError);
    source->Execute("UPDATE B SET YZZNA = 'O''Neil', YZZMO = True, G_TZZV = 4, YZZACFN = 'Courier' WHERE G_TZZPC = 2",
                    dao::dbFailOnError);
    {
        auto target = createWithClassic("target.CLD");
        appendNewerElementGroups(*target);
        target->Execute(LaySQLDuplicate(1), dao::dbFailOnError);
        target->Execute("DELETE * FROM B WHERE G_TZZPC = 2", dao::dbFailOnError);
    }
    auto copied = layoutRow(*source, "O'Neil");
    copied->Edit();
    // The length is given because the bytes include a zero, at which a plain C string would end
    // after 4 of the 11 bytes.
    copied->Fields("YZZGD").setValue(QByteArray("\x89PNG\0\xFF logo", 11));
    copied->Update();

    EXPECT_TRUE(LayCopyTo("O'Neil", path("target.CLD"), *copied));
    EXPECT_EQ(copied->Fields("G_TZZPC").Value().toInt(), 2);  // the source stays where it was

    auto target = DBWorkspace().OpenDatabase(path("target.CLD"));
    auto row = layoutRow(*target, "O'Neil");
    EXPECT_EQ(row->Fields("G_TZZPC").Value().toInt(), 3);
    EXPECT_TRUE(LayIsUserLayout(*row));
    EXPECT_EQ(row->Fields("YZZACFN").Value().toString(), "Courier");
    EXPECT_EQ(row->Fields("YZZGD").Value().toByteArray(), QByteArray("\x89PNG\0\xFF logo", 11));
    for (const QString& column : gLayColumns.split(','))
        EXPECT_EQ(row->Fields(column).Value(), copied->Fields(column).Value()) << column.toStdString();
}

// The names classic and CLASSIC differ in case alone, so the copy is refused with a message. That
// is an answer to the user and not an error: the result is false, gErrRec stays empty, and the
// target file keeps the same bytes.
TEST_F(LayoutTableTest, CopyRefusesANameTheTargetHoldsInAnyCase)
{
    auto source = createWithClassic("source.CLD");
    source->Execute("UPDATE B SET YZZNA = 'classic'", dao::dbFailOnError);
    createWithClassic("target.CLD")->Close();
    const QByteArray before = [&] {
        QFile file(path("target.CLD"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    ScriptedResponder prompts;
    prompts.expectMessage("already Exists");
    EXPECT_FALSE(LayCopyTo("classic", path("target.CLD"), *layoutRow(*source, "classic")));
    prompts.verifyAllShown();
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, "Layout: classic\r\nalready Exists");
    EXPECT_EQ(prompts.shown[0].title, "Copy Layout");
    EXPECT_EQ(prompts.shown[0].buttons, vb::vbOKOnly | vb::vbExclamation);
    EXPECT_TRUE(gErrRec.Source.isEmpty());

    QFile after(path("target.CLD"));
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);
}

TEST_F(LayoutTableTest, CopyIntoAnEmptyTableAndFailedOpensAreReported)
{
    auto source = createWithClassic("source.CLD");
    createWithTableB("empty.CLD")->Close();
    EXPECT_TRUE(LayCopyTo("CLASSIC", path("empty.CLD"), *layoutRow(*source, "CLASSIC")));
    EXPECT_EQ(value(*DBWorkspace().OpenDatabase(path("empty.CLD")), "SELECT YZZNA FROM B").toString(), "CLASSIC");

    EXPECT_FALSE(LayCopyTo("CLASSIC", path("missing.CLD"), *layoutRow(*source, "CLASSIC")));
    EXPECT_EQ(gErrRec.Source, "LayCopyTo");
    EXPECT_FALSE(QFile::exists(path("missing.CLD")));

    QFile foreign(path("notes.CLD"));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.write("plain text, no database");
    foreign.close();
    // Clears the record left by the missing file. Its source is also LayCopyTo, so without this
    // the next check would pass even if nothing new were recorded.
    gErrRec = ErrorRecord();
    EXPECT_FALSE(LayCopyTo("CLASSIC", path("notes.CLD"), *layoutRow(*source, "CLASSIC")));
    EXPECT_EQ(gErrRec.Source, "LayCopyTo");
    ASSERT_TRUE(foreign.open(QIODevice::ReadOnly));
    EXPECT_EQ(foreign.readAll(), "plain text, no database");
}
