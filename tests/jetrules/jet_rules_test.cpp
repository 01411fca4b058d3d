// Jet's rules for Yes/No, texts, dates, numbers, expressions and table definitions, tried on a
// label database made by the program's own creation, the way the label views, finds and
// updates ask them.
#include <gtest/gtest.h>

#include "platform/dao/Connection.h"
#include "platform/dao/DaoErrors.h"
#include "platform/dao/Recordset.h"
#include "support/LabelDatabase.h"

namespace {

// One row to insert into table C: name goes into LZZIC, so that the later queries can list rows by
// the way each was written.
struct SqlWriteCase {
    const char* name;
    const char* written;  // the value in an INSERT; null: the column is left out
};

// rows is the list that column() gives, so both the order of the rows and their count matter: a
// condition that lets in one row too many fails just like one that misses a row.
struct WhereCase {
    const char* where;
    const char* rows;
};

// written is Jet SQL with its own quotes or # signs; stored is the date it must become, in the
// yyyy-MM-dd HH:mm:ss form that column() writes.
struct StoredWriteCase {
    const char* written;
    const char* stored;
};

// value is the text column() makes of the result: Null is the word "Null", a true comparison is
// "-1", and a date has its time part even at midnight.
struct ExpressionCase {
    const char* expression;
    const char* value;
};

struct FieldCase {
    const char* field;
    int type;
    int size;
};

struct RefusedCase {
    const char* statement;
    qint32 error;
};

// An error of 0 stands for a value that must be accepted, since errorOf() gives 0 for a statement
// that runs.
struct RefusedValueCase {
    const char* value;  // Jet SQL
    qint32 error;
};

struct LiteralCase {
    const char* field;
    const char* literal;  // Jet SQL
};

// found is the number of rows the comparison selects, read from RecordsAffected.
struct CompareCase {
    const char* compared;
    int found;
};

using namespace dao;

// gtest makes a new fixture object for each test, so every test opens rules.CLD through its own
// SetUp. Three tests create a table T, which works only while makeDatabase gives them a database
// that has none yet.
class JetRules : public LabelDatabaseTest {
protected:
    void SetUp() override
    {
        LabelDatabaseTest::SetUp();
        makeDatabase("rules.CLD");
        db = open("rules.CLD");
    }
    // The handle is let go before the base class tears down, the reverse of the order in SetUp, so
    // that the fixture no longer holds the database while the base class does its work.
    void TearDown() override
    {
        db.reset();
        LabelDatabaseTest::TearDown();
    }

    // dbFailOnError makes a refused row raise an error; without it DAO passes over such rows in
    // silence, and errorOf() would report 0 for them.
    void execute(const QString& jetSql) { db->Execute(jetSql, dbFailOnError); }

    // One field of every row a Jet query gives, joined by ",", Null as "Null", a date as stored.
    QString column(const QString& jetSql, const QString& field = QStringLiteral("X"))
    {
        // No rows at all and a single row with an empty text both come out as "". The checks that
        // expect "" for a condition nothing meets rely on the first, the text function cases on
        // the second.
        QStringList values;
        for (auto rs = db->OpenRecordset(jetSql, dbOpenSnapshot); !rs->EOF_(); rs->MoveNext()) {
            const QVariant value = rs->Fields(field).Value();
            values << (value.isNull()                           ? QStringLiteral("Null")
                       : value.typeId() == QMetaType::QDateTime ? value.toDateTime().toString("yyyy-MM-dd HH:mm:ss")
                                                                : value.toString());
        }
        return values.join(u',');
    }

    // The value of a Jet expression over table C's row, or the error it raises.
    QString expressionValue(const QString& expression)
    {
        try {
            return column(QStringLiteral("SELECT %1 AS X FROM C").arg(expression));
        } catch (const VbError& error) {
            return QStringLiteral("error %1: %2").arg(error.Number).arg(error.Description);
        }
    }

    // The error number a Jet statement raises; 0 when it runs.
    qint32 errorOf(const QString& jetSql)
    {
        // The statement takes full effect when it succeeds: a row inserted through a check that
        // expects 0 stays in the table for the checks after it.
        try {
            execute(jetSql);
            return 0;
        } catch (const VbError& error) {
            return error.Number;
        }
    }

    DatabasePtr db;
};

// Table C's Yes/No column SZZU1, written every way a caller writes it; LZZIC names the row.
TEST_F(JetRules, YesNoHoldsOnlyTrueOrFalseAndIsFoundByBoth)
{
    // C does not start out empty, and a row left in it would turn up in the lists and the sum
    // below.
    execute("DELETE * FROM C");
    const SqlWriteCase sqlWrites[] = {{"true", "True"}, {"false", "False"}, {"one", "1"},     {"minus", "-1"},
                                      {"zero", "0"},    {"five", "5"},      {"null", "Null"}, {"unset", nullptr}};
    // The case with a null pointer leaves SZZU1 out of the INSERT altogether, which tries the
    // column's default rather than a written Null. Both must end up as False.
    for (const auto& w : sqlWrites)
        execute(w.written ? QStringLiteral("INSERT INTO C (LZZIC, SZZU1) VALUES ('%1', %2)").arg(w.name, w.written)
                          : QStringLiteral("INSERT INTO C (LZZIC) VALUES ('%1')").arg(w.name));
    auto rs = db->OpenRecordset("C", dbOpenDynaset);
    for (const auto& [name, value] :
         {std::pair{"rs-true", QVariant(true)}, std::pair{"rs-seven", QVariant(7)}, std::pair{"rs-null", QVariant()}}) {
        // The same rules must hold for writes that go through a recordset and not through SQL
        // text. The values set after AddNew reach the table only with Update.
        rs->AddNew();
        rs->Fields("LZZIC").setValue(name);
        rs->Fields("SZZU1").setValue(value);
        rs->Update();
    }
    const QString order = " ORDER BY LZZIC";
    EXPECT_EQ(column("SELECT LZZIC AS X FROM C WHERE SZZU1 = True" + order), "five,minus,one,rs-seven,rs-true,true");
    // Null and a column left out count as False, so every row is found either by True or by False
    // and none falls between the two.
    EXPECT_EQ(column("SELECT LZZIC AS X FROM C WHERE SZZU1 = False" + order), "false,null,rs-null,unset,zero");
    EXPECT_EQ(column("SELECT LZZIC AS X FROM C WHERE NOT SZZU1" + order), "false,null,rs-null,unset,zero");
    EXPECT_EQ(column("SELECT DISTINCT SZZU1 AS X FROM C ORDER BY SZZU1"), "-1,0");
    // Six rows are true and each adds -1. Had 1, 5 and 7 been kept as written, the sum would be -1
    // + 1 - 1 + 5 - 1 + 7 = 10, so this shows that the values are changed when stored and not just
    // when compared.
    EXPECT_EQ(column("SELECT Sum(SZZU1) AS X FROM C"), "-6");

    // Comparisons and Not give -1 and 0 wherever their value is used.
    EXPECT_EQ(column("SELECT LZZIC AS X FROM C WHERE (SZZU1 <> 0) = True" + order),
              "five,minus,one,rs-seven,rs-true,true");
    // Each comparison is worth -1, so the sum is -2; SQLite's own comparisons give 1 and would
    // make it 2. The WHERE keeps the answer to one row.
    EXPECT_EQ(column("SELECT ((1 > 0) + (2 > 1)) AS X FROM C WHERE LZZIC = 'true'"), "-2");
    // Not turns -1 into 0 and 0 into -1, so the rows found by True are now exactly those found by
    // False before.
    execute("UPDATE C SET SZZU1 = Not SZZU1");
    EXPECT_EQ(column("SELECT LZZIC AS X FROM C WHERE SZZU1 = True" + order), "false,null,rs-null,unset,zero");
    // The result of a comparison is stored for every row, which leaves a single row true.
    execute("UPDATE C SET SZZU1 = (LZZIC = 'five')");
    EXPECT_EQ(column("SELECT LZZIC AS X FROM C WHERE SZZU1 = True" + order), "five");
}

// Names in table A: LZZIT1 has an index of its own; LZZC1 gets a unique one.
TEST_F(JetRules, TextsCompareAndSortInTheGeneralOrder)
{
    // The names pair up words that differ only in case (eve, EVE), only in accent (emile, Émile)
    // or in a later letter as well (öl, Oz), so that each level of the ordering decides at least
    // one place.
    const QStringList names = {"zebra", "Émile", "emile", "Zoë",   "adam", "Ève",
                               "eve",   "EVE",   "Ñandú", "nancy", "öl",   "Oz"};
    for (const QString& name : names)
        execute(QStringLiteral("INSERT INTO A (LZZIT1, LZZIC) VALUES ('%1', 'x')").arg(name));
    const QString from = " FROM A WHERE LZZIC = 'x'";
    // Letters decide first and accents only between words otherwise alike: öl comes before Oz
    // because l precedes z, while Ève follows eve. Case does not decide at all, so eve and EVE tie
    // and G_TZZPC is needed to give them a fixed order.
    EXPECT_EQ(column("SELECT LZZIT1 AS X" + from + " ORDER BY LZZIT1, G_TZZPC"),
              "adam,emile,Émile,eve,EVE,Ève,nancy,Ñandú,öl,Oz,zebra,Zoë");
    EXPECT_EQ(column("SELECT LZZIT1 AS X" + from + " ORDER BY LZZIT1 DESC, G_TZZPC").section(u',', 0, 2),
              "Zoë,zebra,Oz");
    // Here the sort key is the result of a function and not the column itself, and it has to
    // follow the same order. section() keeps the first three names, which have no ties among them.
    EXPECT_EQ(column("SELECT LZZIT1 AS X" + from + " ORDER BY UCase(LZZIT1) DESC").section(u',', 0, 2), "Zoë,zebra,Oz");

    // Equality ignores case but not accents: 'EMILE' finds emile and leaves Émile out. The first
    // six conditions compare the column directly; the others compare the result of a function or
    // an operator, which must obey the same rule. Mid(LZZIT1, 2) gives "ve", "VE" and "ve" for
    // eve, EVE and Ève, so 'VE' finds all three.
    const WhereCase finds[] = {
        {"LZZIT1 = 'EMILE'", "emile"},
        {"LZZIT1 = 'émile'", "Émile"},
        {"LZZIT1 BETWEEN 'e' AND 'f'", "emile,Émile,eve,EVE,Ève"},
        {"LZZIT1 >= 'O' AND LZZIT1 < 'p'", "öl,Oz"},
        {"LZZIT1 > 'n' AND LZZIT1 < 'o'", "nancy,Ñandú"},
        {"LZZIT1 LIKE 'z*'", "zebra,Zoë"},
        {"Left(LZZIT1, 2) = 'ZO'", "Zoë"},
        {"UCase(LZZIT1) = 'eve'", "eve,EVE"},
        {"LZZIT1 & '!' = 'ADAM!'", "adam"},
        {"IIf(LZZIT1 = 'OZ', True, False)", "Oz"},
        {"Mid(LZZIT1, 2) IN ('VE', 'dam')", "adam,eve,EVE,Ève"},
    };
    for (const auto& find : finds)
        EXPECT_EQ(
            column(QStringLiteral("SELECT LZZIT1 AS X") + from + " AND " + find.where + " ORDER BY LZZIT1, G_TZZPC"),
            find.rows)
            << find.where;
    // DISTINCT and GROUP BY use the same equality as the comparisons: eve and EVE become one
    // value, so five rows give four names here, and the group in the next check counts two.
    EXPECT_EQ(column("SELECT DISTINCT LZZIT1 AS X" + from + " AND LZZIT1 BETWEEN 'e' AND 'f' ORDER BY LZZIT1"),
              "emile,Émile,eve,Ève");
    EXPECT_EQ(column("SELECT Count(*) AS X" + from + " GROUP BY LZZIT1 HAVING LZZIT1 = 'Eve'"), "2");

    // A unique index tells case apart from nothing and accents from everything.
    auto table = db->TableDefs("A");
    // In DAO an index gets its properties and fields before it is appended to the table, as they
    // are fixed from then on. The twelve rows above were written without LZZC1, and the unique
    // index must still be accepted over them.
    auto unique = table->CreateIndex("LZZC1U");
    unique->Unique = true;
    unique->Fields().Append(unique->CreateField("LZZC1"));
    table->Indexes().Append(unique);
    execute("INSERT INTO A (LZZC1) VALUES ('Ève')");
    // ÈVE differs from the stored Ève only in case and is a duplicate; Eve lacks the accent and is
    // a value of its own. That row stays in the table, so the search for 'èvE' after it also shows
    // that Eve is not found along with Ève.
    EXPECT_EQ(errorOf("INSERT INTO A (LZZC1) VALUES ('ÈVE')"), err::DuplicateKey);
    EXPECT_EQ(errorOf("INSERT INTO A (LZZC1) VALUES ('Eve')"), 0);
    EXPECT_EQ(column("SELECT LZZC1 AS X FROM A WHERE LZZC1 = 'èvE'"), "Ève");
}

TEST_F(JetRules, DateFieldsHoldDatesWrittenInEveryAcceptedForm)
{
    // A quoted date is read day first, so '4/1/2010' is 4 January, but one between # signs is read
    // month first, even inside quotes: '#1/2/2010#' is 2 January. '12/25/2009' cannot be day
    // first, as there is no month 25, and is read the other way round. A plain number counts days
    // from 1899-12-30, which makes 40179 the first day of 2010, and a time alone falls on that day
    // zero.
    const StoredWriteCase writes[] = {
        {"'2010-12-31'", "2010-12-31 00:00:00"}, {"'2010-12-31 14:05:06'", "2010-12-31 14:05:06"},
        {"'#1/2/2010#'", "2010-01-02 00:00:00"}, {"#1/3/2010 2:30 PM#", "2010-01-03 14:30:00"},
        {"'4/1/2010'", "2010-01-04 00:00:00"},   {"'31/1/2010 08:00:00'", "2010-01-31 08:00:00"},
        {"'12/25/2009'", "2009-12-25 00:00:00"}, {"40179", "2010-01-01 00:00:00"},
        {"'17:45'", "1899-12-30 17:45:00"},
    };
    // The same literal goes into the text column LZZIC and the date column G_TZZSD. The text
    // column serves as the row's key, so each date can be looked up by the way it was written.
    for (const auto& w : writes)
        execute(QStringLiteral("INSERT INTO A (LZZIC, G_TZZSD) VALUES (%1, %1)").arg(w.written));
    for (const auto& w : writes)
        EXPECT_EQ(column(QStringLiteral("SELECT G_TZZSD AS X FROM A WHERE LZZIC = %1").arg(w.written)), w.stored)
            << w.written;
    // This reads the stored texts with SQLite's own SQL. Dates are kept as text with year, month
    // and day first and a fixed width, so that sorting the texts sorts the dates.
    EXPECT_EQ(scalar(*db, "SELECT group_concat(G_TZZSD, '|') FROM (SELECT G_TZZSD FROM A ORDER BY G_TZZSD)").toString(),
              "1899-12-30 17:45:00|2009-12-25 00:00:00|2010-01-01 00:00:00|2010-01-02 00:00:00|2010-01-03 14:30:00|"
              "2010-01-04 00:00:00|2010-01-31 08:00:00|2010-12-31 00:00:00|2010-12-31 14:05:06");
    // #1/3/2010# means midnight, so the row at 14:30 on that day lies after it. The quoted upper
    // bound has to be compared as a date too.
    EXPECT_EQ(column("SELECT LZZIC AS X FROM A WHERE G_TZZSD > #1/3/2010# AND G_TZZSD < '2010-02-01' ORDER BY G_TZZSD"),
              "2010-01-03 14:30:00,4/1/2010,31/1/2010 08:00:00");
    EXPECT_EQ(column("SELECT Max(G_TZZSD) AS X FROM A"), "2010-12-31 14:05:06");
    // The dates are stored as text, so an aggregate has to hand on the type of the field it reads,
    // also with a table prefix or brackets around the name. Max over a real text column must stay
    // a text.
    for (const char* summary :
         {"SELECT Max(G_TZZSD) AS X FROM A", "SELECT LZZIN, Min(A.G_TZZSD) AS X FROM A GROUP BY LZZIN",
          "SELECT DISTINCT Last([G_TZZSD]) AS X FROM A"})
        EXPECT_EQ(db->OpenRecordset(summary)->Fields("X").Value().typeId(), QMetaType::QDateTime) << summary;
    EXPECT_EQ(db->OpenRecordset("SELECT Max(LZZIC) AS X FROM A")->Fields("X").Value().typeId(), QMetaType::QString);
    // A date without a time equals midnight only, so the row at 14:05:06 on the same day is not
    // found.
    EXPECT_EQ(column("SELECT LZZIC AS X FROM A WHERE G_TZZSD = '2010-12-31'"), "2010-12-31");
    EXPECT_EQ(column("SELECT LZZIC AS X FROM A WHERE '4/1/2010' = G_TZZSD"), "4/1/2010");
    // The upper bound is 3 January at midnight, which shuts out 14:30 on that day. Read day first
    // it would be 1 March and would let in three more rows.
    EXPECT_EQ(column("SELECT LZZIC AS X FROM A WHERE A.G_TZZSD BETWEEN '1/1/2010' AND '#1/3/2010#' ORDER BY G_TZZSD"),
              "40179,#1/2/2010#");
    execute("UPDATE A SET LZZDA = '4/1/2010' WHERE LZZIC = '4/1/2010'");
    EXPECT_EQ(column("SELECT LZZIC AS X FROM A WHERE LZZDA = '4/1/2010'"), "4/1/2010");

    auto rs = db->OpenRecordset("A", dbOpenDynaset);
    rs->AddNew();
    // The recordset path reads # dates month first as well: this is 1 February, not 2 January.
    rs->Fields("G_TZZSD").setValue("#2/1/2011#");
    rs->Update();
    EXPECT_EQ(scalar(*db, "SELECT max(G_TZZSD) FROM A").toString(), "2011-02-01 00:00:00");
    EXPECT_EQ(errorOf("INSERT INTO A (G_TZZSD) VALUES ('next Tuesday')"), err::ConversionError);
    // A refused UPDATE must leave the rows as they were; the count after it looks for the
    // unconverted text in the table itself.
    EXPECT_EQ(errorOf("UPDATE A SET G_TZZSD = 'soon'"), err::ConversionError);
    EXPECT_EQ(scalar(*db, "SELECT count(*) FROM A WHERE G_TZZSD = 'soon'").toInt(), 0);
}

// Every expression is read back as the text of its value.
TEST_F(JetRules, ExpressionsAndFunctionsGiveJetsValues)
{
    const ExpressionCase cases[] = {
        {"'ab' + 'cd'", "abcd"},
        {"'ab' + Null", "Null"},
        {"'ab' & Null", "ab"},
        {"7 / 2", "3.5"},
        {"7 \\ 2", "3"},
        {"-7 \\ 2", "-3"},
        {"7.5 \\ 2", "4"},
        {"7 Mod 3", "1"},
        {"2 ^ 10", "1024"},
        {"-2 ^ 2", "-4"},
        {"1 + 2 * 3 ^ 2", "19"},
        {"Round(2.5)", "2"},
        {"Round(3.5)", "4"},
        {"Round(-2.5)", "-2"},
        {"Round(0.125, 2)", "0.12"},
        {"IsNull(Null)", "-1"},
        {"IsNull(0)", "0"},
        {"Int(-2.5)", "-3"},
        {"Fix(-2.5)", "-2"},
        {"CInt(2.5)", "2"},
        {"CLng(3.5)", "4"},
        {"CDbl('1.5')", "1.5"},
        {"CStr(12) & 'x'", "12x"},
        {"CDate('2010-01-02')", "2010-01-02 00:00:00"},
        {"Asc('A')", "65"},
        {"Chr(66)", "B"},
        {"'[' & Space(3) & ']'", "[   ]"},
        {"String(3, 'xy')", "xxx"},
        {"String(2, 65)", "AA"},
        {"StrComp('a', 'A')", "0"},
        {"StrComp('a', 'A', 0)", "1"},
        {"StrComp('é', 'f')", "-1"},
        {"InStr('abc', 'C')", "3"},
        {"InStr(2, 'abab', 'AB')", "3"},
        {"Sgn(-5)", "-1"},
        {"Abs(-5)", "5"},
        {"Year(#12/31/2010#)", "2010"},
        {"Month(#12/31/2010#)", "12"},
        {"Day(#12/31/2010#)", "31"},
        {"Hour(#1/1/2010 2:05:09 PM#)", "14"},
        {"Minute(#1/1/2010 2:05:09 PM#)", "5"},
        {"Second(#1/1/2010 2:05:09 PM#)", "9"},
        {"DateAdd('m', 1, #1/31/2010#)", "2010-02-28 00:00:00"},
        {"DateAdd('yyyy', -1, #2/29/2012#)", "2011-02-28 00:00:00"},
        {"DateDiff('d', #1/1/2010#, #3/1/2010#)", "59"},
        {"DateDiff('m', #12/31/2009#, #1/1/2010#)", "1"},
        {"DateDiff('yyyy', #12/31/2009#, #1/1/2010#)", "1"},
        {"DateSerial(2010, 13, 1)", "2011-01-01 00:00:00"},
        {"DatePart('q', #5/5/2010#)", "2"},
        {"#1/1/2010# + 1", "2010-01-02 00:00:00"},
        {"#1/10/2010# - 7", "2010-01-03 00:00:00"},
        {"#1/10/2010# - #1/1/2010#", "9"},
        {"#1/1/2010# + 0.5", "2010-01-01 12:00:00"},
        {"Not 0", "-1"},
        {"Not -1", "0"},
        {"(1 = 1) And (2 = 2)", "-1"},
        {"((1 = 1) And (2 = 2)) = True", "-1"},
        {"IIf((3 > 2) = True, 'yes', 'no')", "yes"},
        {"Nz(Null, 'none')", "none"},
        {"Val('12abc') + 1", "13"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(expressionValue(c.expression).toStdString(), c.value) << c.expression;

    // First and Last take the first and the last row's value; an unknown function is refused by
    // its name.
    for (const char* name : {"one", "two", "three"})
        execute(QStringLiteral("INSERT INTO A (LZZC1) VALUES ('%1')").arg(name));
    // Both aggregates stand in one query and are read through different aliases, so taking the
    // same row for both would show in one of the two checks.
    EXPECT_EQ(column("SELECT First(LZZC1) AS X, Last(LZZC1) AS Y FROM A"), "one");
    EXPECT_EQ(column("SELECT First(LZZC1) AS X, Last(LZZC1) AS Y FROM A", "Y"), "three");
    try {
        column("SELECT Soundex(LZZIT1) AS X FROM A");
        // Without this line a query that raised nothing would pass the test, as the expectations
        // sit in the catch block alone.
        ADD_FAILURE() << "an unknown function ran";
    } catch (const VbError& error) {
        EXPECT_EQ(error.Number, 3085);
        EXPECT_TRUE(error.Description.contains("'Soundex'")) << error.Description.toStdString();
    }
}

// The text functions answer alike for plain ASCII texts and for texts of other letters, at the
// ends of their texts and with letter case ignored where Jet ignores it.
TEST_F(JetRules, TextFunctionsGiveTheSamePartsForEveryKindOfLetter)
{
    // Positions count characters from 1 over the whole text, also when InStr starts later:
    // InStr(3, 'abcabc', 'B') is 5. An empty search text is found at the start position up to one
    // past the end, so 4 works for 'abc' and 5 gives 0. In the last case InStr gives 1, Left keeps
    // 0 characters and Mid starts at 6, which leaves "cable" followed by " 7".
    const ExpressionCase cases[] = {
        {"Left('abc', 5)", "abc"},
        {"Left('abc', 0)", ""},
        {"Left('', 2)", ""},
        {"Left('été', 2)", "ét"},
        {"Left('été', 9)", "été"},
        {"Mid('abc', 4)", ""},
        {"Mid('abc', 2, 1)", "b"},
        {"Mid('abc', 3, 5)", "c"},
        {"Mid('abc', 5, 1)", ""},
        {"Mid('été', 2, 1)", "t"},
        {"Mid('été', 4)", ""},
        {"InStr('abc', '')", "1"},
        {"InStr(4, 'abc', '')", "4"},
        {"InStr(5, 'abc', '')", "0"},
        {"InStr(3, 'abcabc', 'B')", "5"},
        {"InStr('aBc', 'bC')", "2"},
        {"InStr('abc', 'd')", "0"},
        {"InStr(4, 'abc', 'c')", "0"},
        {"InStr('ÉTÉ', 'té')", "2"},
        {"InStr(2, 'étÉ', 'é')", "3"},
        {"InStr(12, 'ab', 'b')", "0"},
        {"'a' & 'b' & Null", "ab"},
        {"'x' & 12", "x12"},
        {"'é' & 'a'", "éa"},
        {"'' & Null", ""},
        {"Null & Null", "Null"},
        {"1 & 2", "12"},
        {"Left('label 7', InStr('label 7', 'LABEL') - 1) & 'cable' & Mid('label 7', InStr('label 7', 'label') + 5)",
         "cable 7"},
    };
    // The accented letters take two bytes each in UTF-8, so counting bytes would make Left('été',
    // 2) just "é" instead of "ét".
    for (const auto& c : cases)
        EXPECT_EQ(expressionValue(QString::fromUtf8(c.expression)).toStdString(), c.value) << c.expression;
}

TEST_F(JetRules, CreateTableGivesTheRulesOfATableDefinition)
{
    // The table has a field of each kind checked below, with one constraint written on a column
    // and one on the table, so both ways must end up as indexes of the definition.
    execute(
        "CREATE TABLE T (K COUNTER CONSTRAINT PK PRIMARY KEY, N TEXT(5) NOT NULL, F YESNO, D DATETIME, "
        "S SHORT, B BYTE, L LONG, C CURRENCY, M MEMO, CONSTRAINT NU UNIQUE (N))");
    auto table = db->TableDefs("T");
    const FieldCase fields[] = {{"K", dbLong, 4}, {"N", dbText, 5},     {"F", dbBoolean, 1},
                                {"D", dbDate, 8}, {"S", dbInteger, 2},  {"B", dbByte, 1},
                                {"L", dbLong, 4}, {"C", dbCurrency, 8}, {"M", dbMemo, 0}};
    for (const auto& f : fields) {
        EXPECT_EQ(table->Fields(f.field)->Type, f.type) << f.field;
        EXPECT_EQ(table->Fields(f.field)->Size, f.size) << f.field;
    }
    EXPECT_TRUE(table->Fields("K")->isCounter());
    EXPECT_TRUE(table->Fields("N")->Required);
    EXPECT_TRUE(table->Indexes("PK")->Primary);
    EXPECT_TRUE(table->Indexes("NU")->Unique);

    // The row tries the conversions on storing: 3 becomes -1 in a Yes/No field, 2.5 becomes 2 in a
    // Short by rounding to even, and 255 is the largest Byte. The counter starts at 1, which gives
    // "-1|2|1" two checks below.
    execute("INSERT INTO T (N, F, S, B) VALUES ('Émile', 3, 2.5, 255)");
    EXPECT_EQ(column("SELECT F & '|' & S & '|' & K AS X FROM T WHERE N = 'EMILE'"), "");
    EXPECT_EQ(column("SELECT F & '|' & S & '|' & K AS X FROM T WHERE N = 'ÉMILE'"), "-1|2|1");
    // Each value goes just past a rule: six characters for TEXT(5), no value for the NOT NULL
    // field, 40000 over the Short limit of 32767, 256 over the Byte limit of 255, and a key that
    // differs from Émile only in case. Counter fields refuse any UPDATE, in the program's own
    // table B as in T.
    const RefusedCase refused[] = {
        {"INSERT INTO T (N) VALUES ('sixsix')", err::FieldTooSmall},
        {"INSERT INTO T (F) VALUES (True)", err::RequiredIsNull},
        {"INSERT INTO T (N, S) VALUES ('a', 40000)", err::NumericOverflow},
        {"INSERT INTO T (N, B) VALUES ('a', 256)", err::NumericOverflow},
        {"INSERT INTO T (N) VALUES ('émile')", err::DuplicateKey},
        {"UPDATE T SET K = 7", err::FieldNotUpdatable},
        {"UPDATE B SET G_TZZPC = G_TZZPC + 100", err::FieldNotUpdatable},
        {"CREATE TABLE U (K COUNTER, N TEXT(", 3290},
    };
    for (const auto& r : refused)
        EXPECT_EQ(errorOf(r.statement), r.error) << r.statement;

    // Currency keeps four decimal places, and its sums are exact.
    for (int i = 0; i < 10; ++i)
        execute(QStringLiteral("INSERT INTO T (N, C) VALUES ('c%1', 0.1)").arg(i));
    // Added one after another as doubles, ten times 0.1 falls just short of 1.
    EXPECT_EQ(column("SELECT Sum(C) AS X FROM T"), "1");
    execute("INSERT INTO T (N, C) VALUES ('r', 0.12345)");
    // The half in the fifth place goes up here, to 0.1235; rounding to even, as Round and CInt do,
    // would give 0.1234.
    EXPECT_EQ(column("SELECT C AS X FROM T WHERE N = 'r'"), "0.1235");
    // In a Jet pattern # stands for one digit, so this removes c0 to c9 and r and keeps Émile with
    // its counter value 1.
    execute("DELETE * FROM T WHERE N LIKE 'c#' OR N = 'r'");

    // A counter never hands out a number again.
    execute("INSERT INTO T (N) VALUES ('b')");
    execute("DELETE * FROM T WHERE N = 'b'");
    execute("INSERT INTO T (N) VALUES ('c')");
    // The ten c rows took 2 to 11, r took 12 and the deleted b took 13, so the new row gets 14.
    // The refused inserts further up used no numbers.
    EXPECT_EQ(column("SELECT K AS X FROM T ORDER BY K"), "1,14");

    // Columns added through SQL take the same rules at once.
    execute("ALTER TABLE T ADD COLUMN Y YESNO");
    execute("ALTER TABLE T ADD W DATETIME");
    // Both rows in T are still without a value for U at this point, and the unique constraint must
    // accept that.
    execute("ALTER TABLE T ADD COLUMN U TEXT(4) CONSTRAINT UU UNIQUE");
    // The new columns must convert and compare like those made with the table, without the
    // database being opened again: 5 is stored as -1, the quoted text becomes a date, and U
    // ignores case but not accents.
    execute("UPDATE T SET Y = 5, W = '2010-12-31', U = 'Éa' WHERE N = 'c'");
    EXPECT_EQ(column("SELECT Y & '|' & Year(W) AS X FROM T WHERE N = 'c'"), "-1|2010");
    EXPECT_EQ(column("SELECT N AS X FROM T WHERE U = 'EA'"), "");
    EXPECT_EQ(column("SELECT N AS X FROM T WHERE U = 'éA'"), "c");
    EXPECT_EQ(errorOf("UPDATE T SET W = 'no date'"), err::ConversionError);
    EXPECT_EQ(errorOf("INSERT INTO T (N, U) VALUES ('d', 'éa')"), err::DuplicateKey);
    EXPECT_EQ(errorOf("ALTER TABLE T ADD COLUMN V TEXT("), err::SyntaxErrorInAlterTable);
}

// A Text(n) field takes n characters counted as Jet counts them: one outside the basic plane
// counts as two, and a NUL is a character like any other.
TEST_F(JetRules, TextFieldsTakeAsManyCharactersAsJetCounts)
{
    execute("CREATE TABLE W (T TEXT(10))");
    // Lengths are counted in UTF-16 units: eight letters and an emoji are 8 + 2 = 10 and fit, nine
    // and an emoji are 11 and do not. Ten Chinese characters fit although they take 30 bytes in
    // UTF-8. The NUL counts as one, so 3 + 1 + 6 fits and 3 + 1 + 7 does not.
    const RefusedValueCase writes[] = {
        {"'abcdefghij'", 0},
        {"'ÄÖÜäöüßéèê'", 0},
        {"'中文中文中文中文中文'", 0},
        {"'abcdefgh😀'", 0},
        {"'abc' & Chr(0) & 'defghi'", 0},
        {"'abcdefghijk'", err::FieldTooSmall},
        {"'abcdefghi😀'", err::FieldTooSmall},
        {"'abcdefghi😀j'", err::FieldTooSmall},
        {"'abc' & Chr(0) & 'defghij'", err::FieldTooSmall},
    };
    // Each value is tried by INSERT and by UPDATE, as both must apply the limit. The UPDATE can be
    // refused only if there is a row to change, so an accepted value has to come first in the
    // list.
    for (const auto& w : writes) {
        EXPECT_EQ(errorOf(QStringLiteral("INSERT INTO W (T) VALUES (%1)").arg(QString::fromUtf8(w.value))), w.error)
            << w.value;
        EXPECT_EQ(errorOf(QStringLiteral("UPDATE W SET T = %1").arg(QString::fromUtf8(w.value))), w.error) << w.value;
    }
    // Five values fit, and only their inserts may have left a row.
    EXPECT_EQ(scalar(*db, "SELECT count(*) FROM W").toInt(), 5);
    // hex() shows the bytes past the NUL, the 00 after 616263, where reading the value as a text
    // could stop short. The last accepted UPDATE wrote this value to all five rows.
    EXPECT_EQ(scalar(*db, "SELECT hex(T) FROM W WHERE rowid = 5").toString(), "61626300646566676869");
    try {
        execute("INSERT INTO W (T) VALUES ('abcdefghi😀')");
        ADD_FAILURE() << "an 11-unit text went into a Text(10) field";
    } catch (const VbError& error) {
        EXPECT_EQ(error.Description, "The value is too long for the field 'T'.");
    }
}

// A literal on its own in an INSERT's values is bound to a statement that rows of the same shape
// share; the same literal in parentheses stays in the statement's text.  Both store the same.
TEST_F(JetRules, ALiteralStoresTheSameWhetherBoundOrWrittenIntoTheStatement)
{
    execute("CREATE TABLE T (N TEXT(10), F YESNO, D DATETIME, S SHORT, L LONG, C CURRENCY, R DOUBLE, M MEMO)");
    // The list mixes literals that suit their field, literals that need converting and literals
    // that cannot be stored, because the two ways of writing must also agree on the error they
    // raise.
    const LiteralCase writes[] = {
        {"N", "'abc'"},
        {"N", "'O''Neil'"},
        {"N", "\"say \"\"hi\"\"\""},
        {"N", "''"},
        {"N", "'ÄÖÜäöüßéèê'"},
        {"N", "'abcdefghijk'"},
        {"N", "12"},
        {"N", "1.50"},
        {"N", "True"},
        {"N", "#1/2/2010#"},
        {"F", "True"},
        {"F", "False"},
        {"F", "1"},
        {"F", "5"},
        {"F", "0"},
        {"F", "0.5"},
        {"F", "'abc'"},
        {"D", "#12/31/2010#"},
        {"D", "#1/3/2010 2:30 PM#"},
        {"D", "'31/1/2010 08:00:00'"},
        {"D", "'2010-12-31'"},
        {"D", "40179"},
        {"D", "40179.25"},
        {"D", "'next Tuesday'"},
        {"D", "True"},
        {"S", "2.5"},
        {"S", "3.5"},
        {"S", "40000"},
        {"S", "'7'"},
        {"S", "'7.5'"},
        {"S", "'abc'"},
        {"L", "5"},
        {"L", "2147483648"},
        {"L", "9223372036854775808"},
        {"L", "'5'"},
        {"L", "007"},
        {"C", "0.1"},
        {"C", "0.12345"},
        {"C", "'0.1'"},
        {"C", "1e3"},
        {"R", "0.1"},
        {"R", "1e300"},
        {"R", "123456.789"},
        {"R", "3.141592653589793"},
        {"R", "'2.5'"},
        {"R", "5."},
        {"R", ".5"},
        {"R", "1E-5"},
        {"M", "'a memo of some length'"},
        {"M", "#2010-12-31 14:00#"},
    };
    // What the row holds, as SQLite typed it, or the error the insert raised.
    const auto stored = [&](const QString& statement) {
        // Emptying T first makes each call independent of the one before, so the row read below
        // can only come from this statement.
        execute("DELETE * FROM T");
        if (const qint32 error = errorOf(statement))
            return QStringLiteral("error %1").arg(error);
        // This goes to SQLite directly, past the Jet translation, so that typeof() can tell the
        // text 12 from the number 12, which would look alike in the joined result.
        dao::Statement row = db->connection().prepareOnce(
            "SELECT typeof(N), N, typeof(F), F, typeof(D), D, typeof(S), S, "
            "typeof(L), L, typeof(C), C, typeof(R), R, typeof(M), M FROM T");
        if (!row.step())
            return QStringLiteral("no row");
        QStringList values;
        for (int column = 0; column < row.columnCount(); ++column) {
            const QVariant value = row.value(column);
            // Seventeen significant digits tell any two different doubles apart, so a tiny
            // difference between the bound and the written value is not rounded away.
            values << (value.typeId() == QMetaType::Double ? QString::number(value.toDouble(), 'g', 17)
                                                           : value.toString());
        }
        return values.join(u'|');
    };
    db->BeginTrans();  // not a write to disk for each case
    for (const auto& w : writes) {
        const QString into = QStringLiteral("INSERT INTO T (%1) VALUES ").arg(w.field);
        const QString literal = QString::fromUtf8(w.literal);
        // The first statement has the literal alone in the VALUES list, the second has it in
        // parentheses of its own; nothing else differs.
        EXPECT_EQ(stored(into + '(' + literal + ')'), stored(into + "((" + literal + "))"))
            << w.field << " " << w.literal;
    }
    // The loop only compares the two ways with each other and would pass if both were wrong alike.
    // This pins down what is really stored: True as the integer -1, a date as text, and null for
    // the fields left out.
    EXPECT_EQ(stored("INSERT INTO T (N, F, D) VALUES ('x', True, #12/31/2010#)"),
              "text|x|integer|-1|text|2010-12-31 00:00:00|null||null||null||null||null|");
    db->CommitTrans();
}

// A text compared with a Date field compares as the date it names, so that the translation
// depends on the text: statements that differ only in it are each translated for themselves.
TEST_F(JetRules, StatementsDifferingOnlyInATextTheTranslationReadsAreTranslatedApart)
{
    execute("CREATE TABLE T (N TEXT(10), D DATETIME)");
    execute("CREATE TABLE U (N TEXT(10))");
    execute("INSERT INTO T (N, D) VALUES ('new year', #12/31/2010#)");
    // The same date is written day first, month first and as it is stored, and each must find the
    // row. A text that names no date finds nothing and raises no error here, unlike writing it to
    // a Date field.
    const CompareCase finds[] = {
        {"31/12/2010", 1}, {"abc", 0}, {"2010-12-31 00:00:00", 1}, {"12/31/2010", 1}, {"1/1/2011", 0}};
    // In the second round every statement has been run before, so a kept translation that belonged
    // to another text would show up as a wrong count.
    for (int round = 0; round < 2; ++round)
        for (const auto& f : finds) {
            execute("DELETE * FROM U");
            execute(QStringLiteral("INSERT INTO U (N) SELECT N FROM T WHERE D = '%1'").arg(f.compared));
            // RecordsAffected tells of the last Execute, so it has to be read before another
            // statement runs; here it is the number of rows the SELECT passed to the INSERT.
            EXPECT_EQ(db->RecordsAffected(), f.found) << f.compared;
        }
}

}  // namespace

namespace {

// Where the layer and Jet were seen to answer apart, Jet's answers: a condition's value in
// parentheses, two written texts compared, a date literal that can only be read day first, an
// accented word beside its plain one, the errors of a find's criteria.
TEST_F(JetRules, TheLastDifferencesFromJetGiveJetsAnswers)
{
    // A month 31 does not exist, so #31/12/2026# is read day first although # dates are otherwise
    // month first. Adding a number to the result of a date function must give a date again and not
    // a plain number.
    const ExpressionCase cases[] = {
        {"(1 = 1)", "-1"},
        {"1 = 1", "-1"},
        {"'abc' = 'ABC'", "-1"},
        {"IIf('abc' = 'ABC', 'same', 'differ')", "same"},
        {"#31/12/2026#", "2026-12-31 00:00:00"},
        {"DateAdd('d', 1, #1/31/2010#) + 0", "2010-02-01 00:00:00"},
        {"DateSerial(2010, 1, 31) + 1", "2010-02-01 00:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(expressionValue(c.expression).toStdString(), c.value) << c.expression;

    for (const char* name : {"ole", "\u00d6l"})
        execute(QStringLiteral("INSERT INTO A (LZZC1) VALUES ('%1')").arg(name));
    // The letters O and L are alike in both words, and Öl ends there, so it comes first; its
    // accent would count only if the letters were all the same.
    EXPECT_EQ(column("SELECT LZZC1 AS X FROM A WHERE LZZC1 Like 'o*' OR LZZC1 Like '\u00d6*' ORDER BY LZZC1"),
              "\u00d6l,ole");

    // A find's faulty criteria are named as criteria faults.
    auto find = db->OpenRecordset("A", dbOpenDynaset);
    try {
        // The criteria are only part of a statement, so the error must be the one for criteria,
        // 3077 for bad syntax and 3070 for an unknown name, and not one that speaks of a whole
        // query.
        find->FindFirst("LZZC1 = = 'x'");
        ADD_FAILURE() << "a criteria syntax error was found";
    } catch (const VbError& error) {
        EXPECT_EQ(error.Number, 3077);
    }
    try {
        find->FindFirst("NoSuchField = 'x'");
        ADD_FAILURE() << "an unknown field was found";
    } catch (const VbError& error) {
        EXPECT_EQ(error.Number, 3070);
    }
}

}  // namespace
