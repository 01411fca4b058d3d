/*
 * Checks the SQL that the sort and find settings of a label list turn into, first as exact text
 * and then by running it on a small label database. The settings go into a slot of the global
 * gSortFind, SortSQLBuild or FindSQLBuild fills the text members of the same slot, and the tests
 * read those back. The database tests build the sort of slot 0 first, because search criteria are
 * placed between its SelectText and its OrderText. Other tests call the functions that return a
 * single clause, to see which input they refuse.
 */
#include <gtest/gtest.h>
#include <functional>

#include "core/M_DBUpgradeTables.h"
#include "core/data/M_ErrorLog.h"
#include "core/data/M_System.h"
#include "labels/cid/M_SortFind.h"
#include "platform/dao/Recordset.h"
#include "platform/vb/VbError.h"
#include "support/LabelDatabase.h"

namespace {

struct OrderCase {
    const char* what;
    SortSettings sort;
    QString order;
};

struct CriteriaCase {
    const char* what;
    std::function<void(FindSettings&)> set;
    QString where;
};

struct RecordSourceCase {
    const char* what;
    SortSettings sort;
    QStringList ids;
};

// Positions in the field list that sort keys, sort presets and find rows share: 10 comes out as
// the column LZZIC and 12 as LZZIN. Positions 5 and 29 are valid too and are passed below as plain
// numbers.
enum Field {
    EquipmentA = 0,
    SignalFlow = 4,
    CableId = 10,
    Text1 = 11,
    Number = 12,
    Comment1 = 14,
    Time = 22,
    Printed = 25
};
// Positions in the list of tests: 0 writes =, 1 writes LIKE with a * on both sides of the text,
// and 7 writes >=.
enum Test { Equals = 0, Contains = 1, AtLeast = 7 };
// Decides how a row's value is written: 0 puts the match text in quotes, 1 writes it as a bare
// whole number, 2 reads the match index as a truth value with 0 giving TRUE, and 3 writes the
// match index itself.
enum Mode { Quoted = 0, Raw = 1, Boolean = 2, Flow = 3 };
// A join belongs to the upper of two rows and decides about the row below it: None leaves that row
// out, And or Or writes the word and then the row.
enum Join { None = 0, And = 1, Or = 2 };

// Sets the members by name because the argument order differs from a braced FindRow, where match
// text and match index stand before the match mode.
FindRow findRow(qint16 field, qint32 test, qint16 mode, const QString& text, qint16 index, qint16 join)
{
    FindRow row;
    row.FieldIndex = field;
    row.TestIndex = test;
    row.MatchMode = mode;
    row.MatchText = text;
    row.MatchIndex = index;
    row.JoinIndex = join;
    return row;
}

// Leaves TabIndex at its default, which makes the builder take the preset and ignore the keys.
SortSettings presetSort(qint16 kind, qint16 field, qint16 dir)
{
    SortSettings sort;
    sort.PresetKind = kind;
    sort.PresetField = field;
    sort.PresetDir = dir;
    return sort;
}

SortSettings keySort(std::array<SortKey, 4> keys)
{
    SortSettings sort;
    // Tab 1 makes the builder use the four keys in place of the preset.
    sort.TabIndex = 1;
    sort.Keys = keys;
    return sort;
}

using SortFindBuilderTest = ::testing::Test;

TEST_F(SortFindBuilderTest, OrderTextsOfThePresetsAndTheKeys)
{
    // Sorted presets end in the record number A.G_TZZPC, so that equal labels keep a fixed order;
    // key sorts get no such ending. A key is written when the join of the key directly above it is
    // 1, even if that upper key is itself left out. In the last case the joins are 0, 0, 1, so
    // keys 1 and 2 drop out and key 3 follows key 0.
    const OrderCase cases[] = {
        {"never sorted", SortSettings(), "ORDER BY LZZIN ASC  ,A.G_TZZPC ASC"},
        {"texts and number descending", presetSort(1, 0, 1),
         "ORDER BY LZZIT1 DESC , LZZIN DESC , LZZIT2 DESC  ,A.G_TZZPC ASC"},
        {"one field", presetSort(2, CableId, 0), "ORDER BY  LZZIC  ASC  ,A.G_TZZPC ASC"},
        {"record number descending", presetSort(3, 0, 1), "ORDER BY A.G_TZZPC DESC  ,A.G_TZZPC ASC"},
        {"no order", presetSort(4, 0, 0), ""},
        {"keys all zero", keySort({}), "ORDER BY TEQ.TEQNA ASC"},
        {"second key joined", keySort({SortKey{CableId, 0, 1}, SortKey{Comment1, 1, 0}, SortKey{}, SortKey{}}),
         "ORDER BY LZZIC ASC, LZZC1 DESC"},
        {"key after left-out keys",
         keySort({SortKey{CableId, 0, 0}, SortKey{Comment1, 0, 0}, SortKey{Number, 0, 1}, SortKey{Time, 1, 0}}),
         "ORDER BY LZZIC ASC, LZZTI DESC"},
    };
    for (const OrderCase& c : cases) {
        gSortFind[2].Sort = c.sort;
        SortSQLBuild(gSortFind[2]);
        EXPECT_EQ(gSortFind[2].OrderText, c.order) << c.what;
        EXPECT_EQ(gSortFind[2].SelectText, SortSelectSQL()) << c.what;
        // The order text is appended directly to the select text, so an empty order leaves the
        // bare select.
        EXPECT_EQ(gSortFind[2].RecordSource, SortSelectSQL() + c.order) << c.what;
    }
}

TEST_F(SortFindBuilderTest, CriteriaOfThePresetsAndTheRows)
{
    // An empty text means no restriction. Both the preset for all labels and a preset number that
    // the builder does not know give it.
    const CriteriaCase cases[] = {
        {"all labels", [](FindSettings&) {}, ""},
        {"status preset",
         [](FindSettings& f) {
             f.PresetMode = 2;
             f.PresetStatus = 9;
         },
         " NOT LZZUN = 0 "},
        {"label-type preset",
         [](FindSettings& f) {
             f.PresetMode = 3;
             f.PresetType = 9;
         },
         " LZZTY = 'KT7-W/L' "},
        {"unknown preset", [](FindSettings& f) { f.PresetMode = 7; }, ""},
        {"text and number rows",
         [](FindSettings& f) {
             // The join of the last row written has nothing below to attach, so None ends the
             // criteria.
             f.TabIndex = 1;
             f.Rows[0] = findRow(CableId, Contains, Quoted, "A1", 0, And);
             f.Rows[1] = findRow(Number, AtLeast, Raw, "5", 0, None);
         },
         " LZZIC  LIKE  '*A1*'  AND  LZZIN  >=  5 "},
        {"TRUE and flow rows",
         [](FindSettings& f) {
             // These rows ignore their text: match index 0 gives TRUE for the first, and match
             // index 1 gives the number 1 for the second.
             f.TabIndex = 1;
             f.Rows[0] = findRow(Printed, Equals, Boolean, "", 0, Or);
             f.Rows[1] = findRow(SignalFlow, Equals, Flow, "", 1, None);
         },
         " LZZPR  =   TRUE   OR  LZZPDIR  =   1  "},
        {"empty text",
         [](FindSettings& f) {
             // An empty text is still compared, with '', and does not make the row drop out.
             f.TabIndex = 1;
             f.Rows[0] = findRow(Text1, Equals, Quoted, "", 0, None);
         },
         " LZZIT1  =  '' "},
        {"row 1 left out, row 2 joined to row 0",
         [](FindSettings& f) {
             // Row 0 has no join, so row 1 is skipped, but row 1's own And still governs row 2.
             // The word between the two rows written therefore comes from a row that is not
             // written.
             f.TabIndex = 1;
             f.Rows[0] = findRow(CableId, Equals, Quoted, "x", 0, None);
             f.Rows[1] = findRow(Comment1, Equals, Quoted, "y", 0, And);
             f.Rows[2] = findRow(Number, AtLeast, Raw, "3", 0, None);
         },
         " LZZIC  =  'x'  AND  LZZIN  >=  3 "},
        {"apostrophe in a text row",
         [](FindSettings& f) {
             // The apostrophe is doubled, since a single one would end the quoted SQL text after
             // rack.
             f.TabIndex = 1;
             f.Rows[0] = findRow(Comment1, Contains, Quoted, "rack's", 0, None);
         },
         " LZZC1  LIKE  '*rack''s*' "},
        {"number row with blanks around a whole number",
         [](FindSettings& f) {
             // The text is read as a number and written back, which drops the blanks and the
             // leading zero: " 042 " becomes 42.
             f.TabIndex = 1;
             f.Rows[0] = findRow(Number, AtLeast, Raw, " 042 ", 0, None);
         },
         " LZZIN  >=  42 "},
        {"wildcards of a LIKE row stand for themselves, those of an equals row need not",
         [](FindSettings& f) {
             // In a LIKE pattern each of [ * ? # is put in brackets to match itself, so [1]
             // becomes [[]1], while the closing bracket needs nothing. The equals row compares
             // literally and keeps a* as it is.
             f.TabIndex = 1;
             f.Rows[0] = findRow(Comment1, Contains, Quoted, "O'Neil [1]*?#", 0, Or);
             f.Rows[1] = findRow(Comment1, Equals, Quoted, "a*", 0, None);
         },
         " LZZC1  LIKE  '*O''Neil [[]1][*][?][#]*'  OR  LZZC1  =  'a*' "},
    };
    for (const CriteriaCase& c : cases) {
        // Starts each case from default settings, so that rows or presets of the case before
        // cannot leak in.
        gSortFind[1].Find = FindSettings();
        c.set(gSortFind[1].Find);
        FindSQLBuild(gSortFind[1]);
        EXPECT_EQ(gSortFind[1].FindWhere, c.where) << c.what;
    }
}

TEST_F(SortFindBuilderTest, ContainingNamesTheFirstNineteenFields)
{
    // The arguments are the preset mode, the text, the status and the label type; mode 1 uses the
    // text alone.
    const QString where = FindPresetSQL(1, "rack's", 0, 0);
    EXPECT_TRUE(where.startsWith(" TEQ.TEQNA LIKE '*rack''s*' OR LZZAD LIKE")) << where.toStdString();
    EXPECT_TRUE(where.endsWith("OR LZZC5 LIKE '*rack''s*' ")) << where.toStdString();
    EXPECT_EQ(where.count("LIKE '*rack''s*' "), 19);
    // An empty text keeps all 19 comparisons, each with the pattern '**'.
    EXPECT_EQ(FindPresetSQL(1, "", 0, 0).count("LIKE '**' "), 19);
    EXPECT_EQ(FindPresetSQL(1, "5*[", 0, 0).count("LIKE '*5[*][[]*' "), 19);
}

TEST_F(SortFindBuilderTest, AnIndexOutsideItsTableIsARunTimeError)
{
    // The field list ends at 29, the directions at 1 and the statuses at 9, so 30, 2 and 10 are
    // the first values past their ends. They must throw and not read beyond a table.
    EXPECT_THROW(SortOrderSQL(presetSort(2, 30, 0)), VbError);
    EXPECT_THROW(SortOrderSQL(presetSort(0, 0, 2)), VbError);
    EXPECT_THROW(FindPresetSQL(2, "", 10, 0), VbError);
    std::array<FindRow, 4> rows;
    rows[0].TestIndex = 16;
    EXPECT_THROW(FindRowsSQL(rows), VbError);
}

TEST_F(SortFindBuilderTest, ANumberRowRefusesTextThatIsNoWholeNumber)
{
    // A raw value stands in the SQL without quotes, so "0 OR 1=1" would change the meaning of the
    // criteria. Numbers that are not plain digits, such as 1.5 and 1e3, are refused as well.
    for (const QString text : {"", "0 OR 1=1", "12a", "1.5", "1e3"}) {
        std::array<FindRow, 4> rows;
        rows[0] = findRow(Number, AtLeast, Raw, text, 0, None);
        try {
            FindRowsSQL(rows);
            // Reached only when nothing was thrown; the loop then goes on, so one run reports
            // every text wrongly accepted.
            ADD_FAILURE() << "accepted " << text.toStdString();
        } catch (const VbError& error) {
            // 13 is the Visual Basic error number for a type mismatch.
            EXPECT_EQ(error.Number, 13);
            EXPECT_EQ(error.Description, kFindNumberRefused);
        }
    }
}

// The texts run on a label database and give the rows they describe.
class SortFindQueryTest : public LabelDatabaseTest {
protected:
    // A failed ASSERT here keeps the test body from running on a half-built database.
    void SetUp() override
    {
        LabelDatabaseTest::SetUp();
        const QString file = makeDatabase("sort.CLD");
        ASSERT_TRUE(DBUpgradeTableCreate(file, "TEQ"));
        ASSERT_TRUE(DBUpgradeTableCreate(file, "SD_"));
        db = open("sort.CLD");
        // The order of these inserts matters: the labels below refer to Rack's patch as equipment
        // 1, Desk as 2 and Audio as signal 1, with 0 for none.
        db->Execute("INSERT INTO TEQ (TEQNA) VALUES ('Rack''s patch')", dao::dbFailOnError);
        db->Execute("INSERT INTO TEQ (TEQNA) VALUES ('Desk')", dao::dbFailOnError);
        db->Execute("INSERT INTO SD_ (NA) VALUES ('Audio')", dao::dbFailOnError);
        // Cable ID, number, end A equipment, end B equipment, signal, printed, flow, comment 1.
        insertLabel("b-7", 7, 1, 2, 1, true, 1, "x");
        // The labels are inserted neither by number nor by cable ID, so that record number order
        // (b-7, a-5, C-9, A1-3) differs from the other orders tested.
        insertLabel("a-5", 5, 2, 0, 0, false, 0, "y");
        insertLabel("C-9", 9, 0, 1, 0, true, 2, "z");
        insertLabel("A1-3", 3, 0, 0, 0, false, 1, "w");
    }

    void insertLabel(const QString& id, int number, int endA, int endB, int signal, bool printed, int flow,
                     const QString& comment)
    {
        db->Execute(QString("INSERT INTO A (LZZIC, LZZIN, LZZAPPI, LZZBPPI, LZZST, LZZPR, LZZPDIR, LZZC1) "
                            "VALUES ('%1', %2, %3, %4, %5, %6, %7, '%8')")
                        .arg(id)
                        .arg(number)
                        .arg(endA)
                        .arg(endB)
                        .arg(signal)
                        .arg(printed ? "True" : "False")
                        .arg(flow)
                        .arg(comment),
                    dao::dbFailOnError);
    }

    // The cable IDs of the slot's record source in its order, or of its labels meeting `where`.
    QStringList cableIds(const QString& where = QString())
    {
        // Needs SortSQLBuild to have run on slot 0. With an empty criteria text the whole record
        // source is listed.
        const SortFindState& state = gSortFind[0];
        const QString sql =
            where.isEmpty() ? state.RecordSource : state.SelectText + " WHERE " + where + " " + state.OrderText;
        dao::RecordsetPtr rs = db->OpenRecordset(sql, dao::dbOpenSnapshot);
        QStringList ids;
        for (; !rs->EOF_(); rs->MoveNext())
            ids << rs->Fields("LZZIC").Value().toString();
        return ids;
    }

    // Builds criteria from fresh settings and runs them; the sort texts of the slot stay as the
    // test built them.
    QStringList found(const std::function<void(FindSettings&)>& set)
    {
        gSortFind[0].Find = FindSettings();
        set(gSortFind[0].Find);
        FindSQLBuild(gSortFind[0]);
        return cableIds(gSortFind[0].FindWhere);
    }

    dao::DatabasePtr db;
};

TEST_F(SortFindQueryTest, RecordSourceListsEveryLabelInTheChosenOrder)
{
    // Without regard to case, a-5 comes before A1-3 because the hyphen sorts before the digit 1.
    // For end A equipment descending, b-7 has Rack's patch and a-5 has Desk; C-9 and A1-3 have
    // none, come last and are ordered by the second key, field 29, the record number.
    const RecordSourceCase cases[] = {
        {"number", SortSettings(), {"A1-3", "a-5", "b-7", "C-9"}},
        {"number descending", presetSort(0, 0, 1), {"C-9", "b-7", "a-5", "A1-3"}},
        {"cable ID without regard to case", presetSort(2, CableId, 0), {"a-5", "A1-3", "b-7", "C-9"}},
        {"end A equipment, then record number",
         keySort({SortKey{EquipmentA, 1, 1}, SortKey{29, 0, 0}, SortKey{}, SortKey{}}),
         {"b-7", "a-5", "C-9", "A1-3"}},
        {"record number", presetSort(3, 0, 0), {"b-7", "a-5", "C-9", "A1-3"}},
    };
    for (const RecordSourceCase& c : cases) {
        gSortFind[0].Sort = c.sort;
        SortSQLBuild(gSortFind[0]);
        EXPECT_EQ(cableIds(), c.ids) << c.what;
    }
}

TEST_F(SortFindQueryTest, CriteriaFindTheLabelsTheyDescribe)
{
    // The default sort is by number, so the expected lists below run 3, 5, 7, 9.
    gSortFind[0].Sort = SortSettings();
    SortSQLBuild(gSortFind[0]);
    EXPECT_EQ(found([](FindSettings& f) {
                  f.PresetMode = 1;
                  f.PresetText = "rack's";
              }),
              (QStringList{"b-7", "C-9"}))
        << "containing, in the equipment of either end";
    // Status 0 finds the two labels inserted as printed, and status 5 further down finds the other
    // two.
    EXPECT_EQ(found([](FindSettings& f) {
                  f.PresetMode = 2;
                  f.PresetStatus = 0;
              }),
              (QStringList{"b-7", "C-9"}));
    EXPECT_EQ(found([](FindSettings& f) {
                  f.PresetMode = 2;
                  f.PresetStatus = 5;
              }),
              (QStringList{"A1-3", "a-5"}));
    // Containing A matches a-5 and A1-3 in either case; number 3 then fails the second row.
    EXPECT_EQ(found([](FindSettings& f) {
                  f.TabIndex = 1;
                  f.Rows[0] = findRow(CableId, Contains, Quoted, "A", 0, And);
                  f.Rows[1] = findRow(Number, AtLeast, Raw, "5", 0, None);
              }),
              (QStringList{"a-5"}));
    // A1-3 is not printed and gets in through its flow of 1 alone.
    EXPECT_EQ(found([](FindSettings& f) {
                  f.TabIndex = 1;
                  f.Rows[0] = findRow(Printed, Equals, Boolean, "", 0, Or);
                  f.Rows[1] = findRow(SignalFlow, Equals, Flow, "", 1, None);
              }),
              (QStringList{"A1-3", "b-7", "C-9"}));
    EXPECT_EQ(found([](FindSettings& f) {
                  f.TabIndex = 1;
                  f.Rows[0] = findRow(5, Equals, Quoted, "audio", 0, None);
              }),
              QStringList{"b-7"})
        << "signal type, without regard to case";
    // Read as a pattern, [1]* would match the 1x of b-7 and miss the literal brackets of a-5. The
    // two comments thus tell escaped wildcards from unescaped ones.
    db->Execute("UPDATE A SET LZZC1 = 'O''Neil [1]*' WHERE LZZIC = 'a-5'", dao::dbFailOnError);
    db->Execute("UPDATE A SET LZZC1 = 'O''Neil 1x' WHERE LZZIC = 'b-7'", dao::dbFailOnError);
    EXPECT_EQ(found([](FindSettings& f) {
                  f.PresetMode = 1;
                  f.PresetText = "O'Neil [1]*";
              }),
              QStringList{"a-5"})
        << "containing a text with wildcard characters finds exactly the label that holds it";
    // Test 3 puts a * only before the text, so the escaped ]* has to stand at the end of the
    // comment.
    EXPECT_EQ(found([](FindSettings& f) {
                  f.TabIndex = 1;
                  f.Rows[0] = findRow(Comment1, 3, Quoted, "]*", 0, None);
              }),
              QStringList{"a-5"})
        << "ends with";
}

TEST_F(SortFindQueryTest, FindCommandsWalkTheRecordSourceByTheCriteria)
{
    gSortFind[0].Sort = SortSettings();
    SortSQLBuild(gSortFind[0]);
    gSortFind[0].Find = FindSettings();
    gSortFind[0].Find.PresetMode = 1;
    gSortFind[0].Find.PresetText = "rack's";
    FindSQLBuild(gSortFind[0]);

    // FindFirst and FindNext take the criteria without the word WHERE and search within the opened
    // records, so the matches come in the order of the record source.
    dao::RecordsetPtr view = db->OpenRecordset(gSortFind[0].RecordSource, dao::dbOpenDynaset);
    QStringList found;
    for (view->FindFirst(gSortFind[0].FindWhere); !view->NoMatch(); view->FindNext(gSortFind[0].FindWhere))
        found << view->Fields("LZZIC").Value().toString();
    EXPECT_EQ(found, (QStringList{"b-7", "C-9"}));
}

}  // namespace
