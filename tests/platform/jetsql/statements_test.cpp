/*
 * Checks the translation of Jet SQL to SQLite mostly by its results: a text is translated with the
 * fixture as schema, run on the fixture's connection, and the rows are compared with expected
 * text. Three case tables drive parameterised tests for whole statements, for criteria applied to
 * a joined query, and for texts that must be refused with a given error number. Single tests cover
 * criteria over one table, errors raised while a statement runs, definitions, bound parameters and
 * date literals. Every fixture test starts from the rows of a new SetUp, so no case sees another's
 * changes.
 */
#include "JetSqlDatabase.h"

#include "platform/dao/JetSqlLexer.h"
#include "platform/vb/VbError.h"

#include <ctime>

namespace {

struct TableCriteriaCase {
    // The local name as Jet knows it, so it may stand for an attached table, as AA does.
    const char* table;
    const char* criteria;
    // Keys of the matching rows in ascending order, joined by commas as group_concat does.
    const char* keys;
};

struct FunctionErrorCase {
    const char* jet;
    // The error number, a colon and the description, just as SQLite must hand them back.
    const char* message;
};

// A Jet statement, and the rows it gives: its own rows when `check` is empty, else the rows of
// the SQLite query `check` after the statement ran.
struct StatementCase {
    // Becomes the last part of the test's name, so it must be unique within the table and hold
    // only characters GoogleTest accepts there.
    const char* name;
    // May contain %1, which the test replaces with LabelJoin.
    const char* jet;
    const char* check;
    // Written in the form of rowsOf, with the header first: "G_TZZPC; 1; 3" means one column and
    // two rows.
    const char* rows;
};

// GoogleTest finds this overload by the argument's type and prints the statement in place of the
// raw bytes of the struct.
void PrintTo(const StatementCase& c, std::ostream* out) { *out << c.jet; }

// TEQ is joined twice, the second time as TEQ_A, so one row of A can show two different rows of
// it: row 1 has LZZAPPI 1 and LZZBPPI 2 and gets 'Rack 1' and 'Panel B'. Left joins keep rows
// without a partner; row 3 has LZZAPPI 0 and gets NULL there. The blanks at both ends matter,
// because cases write %1 directly against the neighbouring words.
const char* const LabelJoin =
    " from ((A LEFT JOIN TEQ ON A.LZZAPPI = TEQ.G_TZZPC) LEFT JOIN TEQ AS TEQ_A ON A.LZZBPPI = "
    "TEQ_A.G_TZZPC)  LEFT JOIN SD_ ON A.LZZST = SD_.G_TZZPC ";

// Many cases pin down where the two dialects differ. In 5--3 SQLite would take the two signs as
// the start of a comment, while Jet subtracts -3 and gets 8. Jet's & binds looser than +, so 'n' &
// LZZIN + 1 & '.' with LZZIN 5 gives "n6."; it also treats NULL as empty text unless both sides
// are NULL. Several queries have no ORDER BY and expect rows in key order. An added row of A is
// looked for under key 4.
const StatementCase statementCases[] = {
    // Deleting, Yes/No words and text compared without regard to case
    {"DeleteStar", "DELETE * FROM A WHERE G_TZZPC = 2", "SELECT G_TZZPC FROM A", "G_TZZPC; 1; 3"},
    {"DeleteTableStar", "DELETE A.* FROM A WHERE LZZTA = True", "SELECT G_TZZPC FROM A", "G_TZZPC; 1"},
    {"UpdateFalseWhereTrue", "UPDATE A SET LZZTA = False WHERE LZZPR = True", "SELECT G_TZZPC, LZZTA FROM A",
     "G_TZZPC|LZZTA; 1|0; 2|-1; 3|0"},
    {"BracketedUpdateStoresMinusOne", "UPDATE [A] SET [LZZPR] = TRUE", "SELECT DISTINCT LZZPR FROM A", "LZZPR; -1"},
    {"EqualsIgnoresCase", "SELECT YZZNA FROM B WHERE YZZNA = 'classic'", "", "YZZNA; CLASSIC"},
    {"DoubledApostrophe", "SELECT G_TZZPC FROM B WHERE YZZNA = 'O''Brien'", "", "G_TZZPC; 2"},
    {"DoubleQuotedText", "SELECT G_TZZPC FROM B WHERE YZZNA = \"o'brien\"", "", "G_TZZPC; 2"},
    {"EqualsIgnoresCaseOfAccentedLetters", "SELECT G_TZZPC FROM A WHERE LZZIT1 = 'éCLAIR'", "", "G_TZZPC; 3"},
    {"OrderIgnoresCase", "SELECT LZZIT1 FROM A WHERE G_TZZPC < 3 ORDER BY LZZIT1 DESC", "", "LZZIT1; rack 2; Rack 1"},
    {"TrailingOrderFragment", "select * from SD_ where NO = 'n1' order by NA asc", "", "G_TZZPC|NA|NO; 1|Audio|N1"},
    {"CountAsBracketedName", "SELECT Count(*) AS [N_RECS] FROM [A] WHERE [LZZPR] = -1;", "", "N_RECS; 2"},
    {"BracketedQualifiedName", "SELECT SD_.[NO] FROM SD_ WHERE [NA] = 'video'", "", "NO; N2"},
    // Texts stay texts, whatever they hold
    {"TextWithCommentMarks", "UPDATE A SET LZZIC = 'it''s -- no /* comment', LZZC1 = \"say 'hi'\" WHERE G_TZZPC = 1",
     "SELECT LZZIC, LZZC1 FROM A WHERE G_TZZPC = 1", "LZZIC|LZZC1; it's -- no /* comment|say 'hi'"},
    {"TextThatLooksLikeSql", "SELECT G_TZZPC FROM B WHERE YZZNA = 'x'' OR ''1''=''1'", "", "G_TZZPC"},
    {"MinusMinusIsNoComment", "SELECT 5--3 AS N FROM A WHERE G_TZZPC = 1", "", "N; 8"},
    {"TrueInsideTextStays", "SELECT G_TZZPC FROM B WHERE YZZNA <> 'True' AND YZZLI = 1", "", "G_TZZPC; 1"},
    // Jet's LIKE
    {"LikeStarIgnoresCase", "SELECT G_TZZPC FROM A WHERE LZZIC LIKE '*b2*' AND G_TZZPC <> 5", "", "G_TZZPC; 2"},
    {"LikePercentUnderscoreLiteral", "SELECT G_TZZPC FROM A WHERE LZZIC LIKE 'C3_x%' OR LZZIC LIKE '%1%'", "",
     "G_TZZPC; 3"},
    {"LikeQuestionAndDigit", "SELECT G_TZZPC FROM A WHERE LZZIC LIKE 'a#-##' OR LZZIC LIKE 'C3?x?'", "",
     "G_TZZPC; 1; 3"},
    {"LikeCharacterLists", "SELECT G_TZZPC FROM A WHERE LZZIC LIKE '[!a]*' AND LZZIC LIKE '[a-c]*'", "",
     "G_TZZPC; 2; 3"},
    {"LikeDoubledApostrophe", "SELECT G_TZZPC FROM A WHERE LZZC1 LIKE '*rack''s*'", "", "G_TZZPC; 1"},
    {"NotLike", "SELECT G_TZZPC FROM A WHERE LZZTY NOT LIKE 'KT7-B*'", "", "G_TZZPC; 1"},
    {"LikeFoldsAccentedLetters", "SELECT G_TZZPC FROM A WHERE LZZIT1 LIKE 'éCLAIR'", "", "G_TZZPC; 3"},
    {"LikeOnNumbers", "SELECT G_TZZPC FROM A WHERE LZZIN LIKE '1#'", "", "G_TZZPC; 2"},
    {"LikeWithAPatternOfEachRow", "SELECT G_TZZPC FROM A WHERE LZZIT1 LIKE '*' & Mid(LZZIC, 2, 1) ORDER BY G_TZZPC", "",
     "G_TZZPC; 1; 2"},
    // Date literals, month first
    {"DateTimeLiteral", "SELECT G_TZZPC FROM A WHERE G_TZZSD = #12/31/2010 2:00:00 PM#", "", "G_TZZPC; 1"},
    {"IsoDateLiteral", "SELECT G_TZZPC FROM A WHERE G_TZZSD < #2010-01-01#", "", "G_TZZPC; 3"},
    {"ShortYearDateLiteral", "SELECT G_TZZPC FROM A WHERE G_TZZSD >= #1/1/11#", "", "G_TZZPC; 2"},
    {"DateLiteralStored", "UPDATE A SET G_TZZSD = #6-Jul-2012 08:05# WHERE G_TZZPC = 1",
     "SELECT G_TZZSD FROM A WHERE G_TZZPC = 1", "G_TZZSD; 2012-07-06 08:05:00"},
    // & and the functions of Jet
    {"Concatenation", "SELECT LZZIC & '/' & LZZIN AS T FROM A WHERE G_TZZPC = 1", "", "T; A1-01/5"},
    {"ConcatenationAfterArithmetic", "SELECT 'n' & LZZIN + 1 & '.' AS T FROM A WHERE G_TZZPC = 1", "", "T; n6."},
    {"ConcatenationNested", "SELECT LZZIC & Left(LZZIT1 & '!', 3) & (LZZIN & 'x') AS T FROM A WHERE G_TZZPC = 1", "",
     "T; A1-01Rac5x"},
    {"ConcatenationOfNull", "SELECT LZZC1 & '!' AS T, LZZC1 & LZZC1 AS N FROM A WHERE G_TZZPC = 2", "", "T|N; !|NULL"},
    {"ConcatenationInComparison", "SELECT G_TZZPC FROM A WHERE LZZTY = 'KT7-' & Mid(LZZIC, 1, 0) & 'B'", "",
     "G_TZZPC; 2"},
    {"IIfAndNz", "SELECT IIf(LZZPR, 'yes', 'no') AS P, Nz(LZZC1, '-') AS C, Nz(LZZC1) AS E FROM A ORDER BY G_TZZPC", "",
     "P|C|E; yes|rack's end|rack's end; no|-|; yes|50% off|50% off"},
    {"TextFunctions",
     "SELECT Left(LZZIC, 2) AS L, Right$(LZZIC, 2) AS R, Mid(LZZIC, 4) AS M, Len(LZZIC) AS N, UCase(LZZIT1) AS U, "
     "LCase(LZZIC) AS LC, '[' & Trim('  x ') & LTrim(' y') & RTrim('z ') & ']' AS T, InStr(LZZIC, '-0') AS I, "
     "InStr(3, 'abcabc', 'B') AS I3 FROM A WHERE G_TZZPC = 1",
     "", "L|R|M|N|U|LC|T|I|I3; A1|01|01|5|RACK 1|a1-01|[xyz]|3|5"},
    {"ValAndStr",
     "SELECT Val(Mid(LZZIC, 2)) AS V, Str(LZZIN) AS S, Val(LZZIN & 'kg') * 2 AS W FROM A WHERE G_TZZPC = 1", "",
     "V|S|W; 1.0| 5|10.0"},
    {"Format",
     "SELECT Format(G_TZZSD, 'dd/mm/yyyy hh:nn') AS D, Format(LZZIN, '000') AS N, Format(LZZIC, '0') AS T "
     "FROM A WHERE G_TZZPC = 1",
     "", "D|N|T; 31/12/2010 14:00|005|A1-01"},
    {"NowDateTime", "SELECT Len(Now()) AS N, Mid(Date(), 11) AS D, Left(Time(), 10) AS T FROM A WHERE G_TZZPC = 1", "",
     "N|D|T; 19| 00:00:00|1899-12-30"},
    {"Mod", "SELECT LZZIN Mod 5 AS M FROM A WHERE G_TZZPC = 2", "", "M; 2"},
    // TOP, DISTINCTROW, subqueries
    {"Top", "SELECT TOP 2 G_TZZPC FROM A ORDER BY LZZIN DESC", "", "G_TZZPC; 2; 3"},
    {"TopInSubquery", "SELECT G_TZZPC FROM A WHERE G_TZZPC IN (SELECT TOP 1 G_TZZPC FROM A ORDER BY LZZIN DESC)", "",
     "G_TZZPC; 2"},
    {"UpdateKeysOfABoundList", "UPDATE A SET LZZTA = False WHERE G_TZZPC IN (SELECT value FROM json_each('[2,4]'))",
     "SELECT G_TZZPC, LZZTA FROM A", "G_TZZPC|LZZTA; 1|0; 2|0; 3|-1"},
    {"DistinctRow", "SELECT DISTINCTROW LZZTY FROM A WHERE LZZTY LIKE 'KT7-B*' ORDER BY LZZTY", "",
     "LZZTY; KT7-B; KT7-B/L"},
    // INSERT ... SELECT by column name, SELECT ... INTO
    {"InsertSelectByName", "INSERT INTO A SELECT LZZIN, LZZIC, LZZPR FROM A WHERE A.G_TZZPC = 1",
     "SELECT G_TZZPC, LZZIC, LZZIN, LZZPR, LZZTA FROM A WHERE G_TZZPC > 3",
     "G_TZZPC|LZZIC|LZZIN|LZZPR|LZZTA; 4|A1-01|5|-1|NULL"},
    {"InsertSelectAliased", "INSERT INTO B SELECT LZZIC AS YZZNA FROM A WHERE G_TZZPC = 2",
     "SELECT YZZNA, YZZLI FROM B WHERE G_TZZPC = 3", "YZZNA|YZZLI; b2-02|NULL"},
    {"InsertFromNewestRow", "INSERT INTO A SELECT LZZIC, LZZIN FROM A WHERE A.G_TZZPC = (SELECT max(G_TZZPC) FROM A)",
     "SELECT G_TZZPC, LZZIC, LZZIN FROM A WHERE G_TZZPC > 3", "G_TZZPC|LZZIC|LZZIN; 4|C3_x%|7"},
    {"InsertValuesWithYesNoWords", "INSERT INTO A (LZZIC, LZZPR, LZZTA) VALUES ('new', False, True)",
     "SELECT LZZIC, LZZPR, LZZTA FROM A WHERE G_TZZPC = 4", "LZZIC|LZZPR|LZZTA; new|0|-1"},
    {"InsertWithListUnchanged", "INSERT INTO SD_ (NA,NO) VALUES ('x','y')", "SELECT * FROM SD_ WHERE NA = 'X'",
     "G_TZZPC|NA|NO; 3|x|y"},
    {"SelectInto", "SELECT G_TZZPC, LZZIC INTO [T_COPY] FROM A WHERE LZZTA = True",
     "SELECT * FROM T_COPY ORDER BY G_TZZPC", "G_TZZPC|LZZIC; 2|b2-02; 3|C3_x%"},
    // Attached tables under their local names
    {"LinkedInsertSelect", "INSERT INTO AA SELECT LZZIC, LZZIN FROM A WHERE A.G_TZZPC = 3",
     "SELECT G_TZZPC, LZZIC, LZZIN FROM lnk1.A", "G_TZZPC|LZZIC|LZZIN; 100|Q-100|NULL; 101|C3_x%|7"},
    {"LinkedInsertSelectStar", "INSERT INTO BA SELECT * FROM B WHERE (YZZNA = 'o''brien')", "SELECT * FROM lnk1.B",
     "G_TZZPC|YZZNA|YZZLI; 2|O'Brien|2"},
    {"LinkedSelectQualified", "SELECT AA.LZZIC FROM AA WHERE AA.G_TZZPC = 100", "", "LZZIC; Q-100"},
    {"LinkedMax", "SELECT max(G_TZZPC) as LastPC FROM AA", "", "LastPC; 100"},
    {"LinkedUpdate", "UPDATE AA SET LZZAPPI = 0, LZZIC = ''  WHERE AA.G_TZZPC = 100",
     "SELECT LZZAPPI, LZZIC FROM lnk1.A", "LZZAPPI|LZZIC; 0|"},
    {"LinkedDelete", "DELETE * FROM AA WHERE LZZAPPI = 7", "SELECT Count(*) AS N FROM lnk1.A", "N; 0"},
    {"LinkedInSubquery", "SELECT Count(*) AS [N_RECS] FROM A WHERE LZZAPPI NOT IN (SELECT LZZAPPI FROM AA)", "",
     "N_RECS; 3"},
    // Column names of joins
    {"JoinNamesDuplicateColumns",
     "SELECT A.G_TZZPC, TEQ.TEQNA,TEQ.TEQEQBC,TEQ_A.TEQNA,SD_.NA,SD_.[NO]%1ORDER BY A.G_TZZPC", "",
     "G_TZZPC|TEQ.TEQNA|TEQEQBC|TEQ_A.TEQNA|NA|NO; 1|Rack 1|255|Panel B|Audio|N1; 2|Panel B|0|NULL|NULL|NULL; "
     "3|NULL|NULL|Rack 1|Video|N2"},
    {"JoinNamesBesideExpression", "SELECT TEQ.TEQNA, TEQ_A.TEQNA, TEQ.TEQEQBC + 1%1WHERE A.G_TZZPC = 1", "",
     "TEQ.TEQNA|TEQ_A.TEQNA|Expr1000; Rack 1|Panel B|256"},
    {"JoinStarSpeltOut", "SELECT * FROM TEQ INNER JOIN SD_ ON TEQ.G_TZZPC = SD_.G_TZZPC ORDER BY TEQ.G_TZZPC", "",
     "TEQ.G_TZZPC|TEQNA|TEQEQBC|SD_.G_TZZPC|NA|NO; 1|Rack 1|255|1|Audio|N1; 2|Panel B|0|2|Video|N2"},
    {"JoinTableStarKeptWhenUnique",
     "SELECT SD_.*, TEQ.TEQNA FROM TEQ, SD_ WHERE TEQ.G_TZZPC = SD_.G_TZZPC AND SD_.NA = 'audio'", "",
     "G_TZZPC|NA|NO|TEQNA; 1|Audio|N1|Rack 1"},
};

// The base class supplies both the database and the schema, so the test passes *this to the
// translator.
class Statements : public JetSqlDatabase, public ::testing::WithParamInterface<StatementCase> {};

TEST_P(Statements, GiveTheRowsJetGives)
{
    // A case without a check query is itself a SELECT, and its translation is run through rowsOf.
    // Otherwise the translation is executed first, and the check query, which is plain SQLite and
    // is not translated, shows what it left behind.
    const StatementCase& c = GetParam();
    const QString jet = QString::fromUtf8(c.jet).arg(QString::fromLatin1(LabelJoin));
    const QString sqlite = JetSqlToSqlite(jet, *this);
    // Adds the translated text to any failure message below, since the case itself only shows the
    // Jet text.
    SCOPED_TRACE(sqlite.toStdString());
    if (*c.check) {
        // Stops here on failure, as the check query would then only show the untouched rows.
        ASSERT_TRUE(execute(sqlite));
        EXPECT_EQ(rowsOf(QString::fromUtf8(c.check)).toStdString(), c.rows);
    } else {
        EXPECT_EQ(rowsOf(sqlite).toStdString(), c.rows);
    }
}

// The generator turns the name of a case into a readable test name, such as
// Jet/Statements.GiveTheRowsJetGives/DeleteStar, in place of a running number.
INSTANTIATE_TEST_SUITE_P(Jet, Statements, ::testing::ValuesIn(statementCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A criteria text, and the labels of the joined label query it finds.
struct CriteriaCase {
    const char* name;
    // Only the condition, without the word WHERE.
    const char* criteria;
    // Matching keys of A in ascending order, joined by commas; empty when no row is to be found.
    const char* keys;
};

void PrintTo(const CriteriaCase& c, std::ostream* out) { *out << c.criteria; }

// Expected keys follow from the rows of SetUp seen through LabelJoin. In BracketedJetFieldName the
// brackets enclose one field name that contains a dot, and row 3 matches because its LZZBPPI of 1
// leads to 'Rack 1'. In ValueThatLooksLikeSql the doubled apostrophes keep everything after the
// equals sign one text, so the OR is never an operator and no row is found. DateLiteral leaves out
// row 3, whose date is in 2009.
const CriteriaCase criteriaCases[] = {
    {"KeyWithTwoBlanks", "G_TZZPC  = 2", "2"},
    {"YesNoWithoutBlank", "LZZTA= -1", "2,3"},
    {"TrueOrNumber", " LZZPR  =   TRUE   OR  LZZIN  >=  12  ", "1,2,3"},
    {"FalseWord", " LZZPR = FALSE ", "2"},
    {"NotBeforeComparison", " NOT LZZTA = 0 ", "2,3"},
    {"LikeAndComparison", " LZZIC  LIKE  '*A1*'  AND  LZZIN  >=  5 ", "1"},
    {"Parenthesised", "( (LZZIN = 5) and (LZZPR <> 0) )", "1"},
    {"NotLikeLabelType", "LZZTY not like 'KT7-W*'", "2,3"},
    {"BracketedField", "[LZZIN] = 12", "2"},
    {"TextIgnoresCase", "LZZIT1 = 'RACK 2'", "2"},
    {"JoinFieldIgnoresCase", "TEQ_A.TEQNA = 'panel b'", "1"},
    {"BracketedJetFieldName", "[TEQ_A.TEQNA] = 'rack 1'", "3"},
    {"QualifiedRecordId", "A.G_TZZPC = 3", "3"},
    {"QualifiedJoinFields", " TEQ.TEQNA LIKE '*rack''s*' OR LZZC1 LIKE '*rack''s*' OR TEQ_A.TEQNA LIKE '*panel*'", "1"},
    {"DateLiteral", "G_TZZSD > #1/1/2010#", "1,2"},
    {"ValueThatLooksLikeSql", "LZZIC = 'x'' OR ''1''=''1'", ""},
    {"AlwaysTrueText", "LZZIC LIKE '**'", "1,2,3"},
};

class Criteria : public JetSqlDatabase, public ::testing::WithParamInterface<CriteriaCase> {
protected:
    // The field names of a query's rows.
    QStringList fieldNames(const QString& query) const
    {
        // Takes the part of rowsOf before the first "; ", which is the header, and splits it into
        // names. This works as long as no column name contains one of the separators.
        return rowsOf(query).section(QStringLiteral("; "), 0, 0).split(u'|');
    }
};

// The criteria run over the rows of the label query, whose fields carry Jet's names.
TEST_P(Criteria, FindTheRowsJetFinds)
{
    // TEQNA and TEQEQBC are each selected from both TEQ and TEQ_A, so the translation has to name
    // them with their table, as in TEQ_A.TEQNA. G_TZZPC comes from A alone and keeps its short
    // name, which the outer query relies on.
    const QString source =
        JetSqlToSqlite(QStringLiteral("SELECT A.*, TEQ.TEQNA,TEQ.TEQEQBC,TEQ_A.TEQNA,TEQ_A.TEQEQBC,SD_.NA,SD_.[NO]")
                           + QString::fromLatin1(LabelJoin),
                       *this);
    // The condition will stand outside the label query, where the tables TEQ and TEQ_A can no
    // longer be seen. The field names let a term such as TEQ_A.TEQNA be matched to the column of
    // that name instead.
    const QString where = JetCriteriaToSqlite(QString::fromUtf8(GetParam().criteria), *this, fieldNames(source));
    SCOPED_TRACE(where.toStdString());
    // Parentheses around the condition keep an OR within it from reaching further. The inner ORDER
    // BY puts the keys in ascending order before they are joined. Both texts go into a single arg
    // call, so a % followed by a digit in the first is not mistaken for a place for the second.
    const QString query =
        QStringLiteral("SELECT group_concat(G_TZZPC) AS K FROM (SELECT G_TZZPC FROM (%1) WHERE (%2) ORDER BY G_TZZPC)")
            .arg(source, where);
    // Drops the header K and keeps the single value that follows.
    const QString keys = rowsOf(query).section(QStringLiteral("; "), 1);
    // An aggregate without GROUP BY gives one row even over no input, and group_concat is then
    // NULL, which rowsOf writes as "NULL"; an empty keys text stands for that result.
    EXPECT_EQ(keys.toStdString(), *GetParam().keys ? GetParam().keys : "NULL");
}

// Over a single table the names stay as they are.
TEST_F(JetSqlDatabase, CriteriaOverOneTable)
{
    // In the third case row 1 matches by its LZZIN of 5, rows 2 and 3 by their LZZTA of -1. The
    // last finds its row in the attached file, where the keys start at 100.
    const TableCriteriaCase cases[] = {
        {"B", "YZZNA = 'classic'", "1"},
        {"B", "YZZNA = 'O''Brien' OR YZZLI = 1", "1,2"},
        {"A", "A.LZZIN = 5 OR LZZTA = True", "1,2,3"},
        {"AA", "AA.LZZIC LIKE 'q-*'", "100"},
    };
    for (const auto& c : cases) {
        // No field names are passed here: the condition follows the FROM of its own table
        // directly, so plain and qualified names must both fit that table.
        const QString where = JetCriteriaToSqlite(QString::fromUtf8(c.criteria), *this);
        // A WHERE is appended to this translation, so it has to end with its FROM clause and carry
        // no closing semicolon.
        const QString from = JetSqlToSqlite(QStringLiteral("SELECT G_TZZPC FROM ") + c.table, *this);
        const QString query =
            QStringLiteral("SELECT group_concat(G_TZZPC) AS K FROM (%1 WHERE (%2) ORDER BY G_TZZPC)").arg(from, where);
        EXPECT_EQ(rowsOf(query).section(QStringLiteral("; "), 1).toStdString(), c.keys) << c.criteria;
    }
}

INSTANTIATE_TEST_SUITE_P(Jet, Criteria, ::testing::ValuesIn(criteriaCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Texts that cannot be translated, and Jet's error number for each.
struct ErrorCase {
    const char* name;
    const char* jet;
    // The number the VbError must carry; Jet has different ones for different kinds of statement.
    qint32 number;
    // True sends the text to JetCriteriaToSqlite, false to JetSqlToSqlite.
    bool criteria;
};

void PrintTo(const ErrorCase& c, std::ostream* out) { *out << c.jet; }

// A criteria text must be complete in itself, because it is put between parentheses. "G_TZZPC = 1)
// OR (1 = 1" would become (G_TZZPC = 1) OR (1 = 1), which is balanced and matches every row, so
// counting parentheses over the finished query would not reveal it. In the backtick case SQLite
// would read the first parenthesis as part of a quoted name. SecondStatement fails for what
// follows the semicolon; a semicolon at the very end is accepted, as CountAsBracketedName shows.
const ErrorCase errorCases[] = {
    {"UnclosedText", "SELECT * FROM A WHERE LZZIC = 'abc", 3075, false},
    {"UnclosedDoubleQuotedText", "SELECT * FROM A WHERE LZZIC = \"abc", 3075, false},
    {"UnclosedBracket", "SELECT * FROM [A WHERE G_TZZPC = 1", 3075, false},
    {"NoDate", "SELECT * FROM A WHERE G_TZZSD = #13/45/2010#", 3075, false},
    {"UnclosedDate", "SELECT * FROM A WHERE G_TZZSD = #1/1/2010", 3075, false},
    {"MissingParenthesis", "SELECT * FROM A WHERE (LZZIN = 1", 3075, false},
    {"ConcatenationWithoutOperand", "SELECT LZZIC & FROM A", 3075, false},
    {"SecondStatement", "SELECT * FROM A; DELETE * FROM A", 3142, false},
    {"DeleteWithoutFrom", "DELETE * A", 3131, false},
    {"InsertUnnamedExpression", "INSERT INTO A SELECT LZZIN + 1 FROM A", 3134, false},
    {"InsertWithoutTable", "INSERT INTO SELECT * FROM A", 3134, false},
    {"TopPercent", "SELECT TOP 10 PERCENT * FROM A", 3075, false},
    {"SelectIntoOtherFile", "SELECT [b#txt].* INTO [TEXT_IMPORT] IN 'other.db' FROM [b#txt]", 3131, false},
    {"EmptyStatement", "  ", 3129, false},
    {"CriteriaWithSecondStatement", "G_TZZPC = 1; DROP TABLE A", 3075, true},
    {"CriteriaLeavingItsParentheses", "G_TZZPC = 1) OR (1 = 1", 3075, true},
    {"CriteriaWithBacktickName", "`(` ) OR (1 = 1", 3075, true},
};

// The fixture serves only as schema here; the translator must refuse the text before anything is
// run.
class TranslationErrors : public JetSqlDatabase, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(TranslationErrors, RaiseJetsErrorNumber)
{
    const ErrorCase& c = GetParam();
    try {
        const QString sqlite = c.criteria ? JetCriteriaToSqlite(QString::fromUtf8(c.jet), *this)
                                          : JetSqlToSqlite(QString::fromUtf8(c.jet), *this);
        // Reached only when nothing was thrown; the translation is printed to show what was let
        // through.
        FAIL() << "translated to " << sqlite.toStdString();
    } catch (const VbError& error) {
        EXPECT_EQ(error.Number, c.number) << error.Description.toStdString();
        EXPECT_FALSE(error.Description.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Jet, TranslationErrors, ::testing::ValuesIn(errorCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A Jet function given an argument the run-time refuses fails the statement with the
// run-time's number and message, and the statement changes nothing.
TEST_F(JetSqlDatabase, FunctionErrorsFailTheStatement)
{
    // The fault may appear only at a later row. Val(LZZC1) works for row 1, whose text gives 0,
    // and fails at row 2, where LZZC1 is NULL; SQLite then undoes the whole statement, so row 1
    // keeps its LZZIN of 5.
    const FunctionErrorCase cases[] = {
        {"UPDATE A SET LZZIC = Mid(LZZIC, 0)", "5:Invalid procedure call or argument"},
        {"UPDATE A SET LZZIC = Left(LZZIC, -1)", "5:Invalid procedure call or argument"},
        {"UPDATE A SET LZZIN = Val(LZZC1)", "94:Invalid use of Null"},
        {"UPDATE A SET LZZIC = Str('abc')", "13:Type mismatch"},
        {"UPDATE A SET LZZIC = 'x' WHERE LZZIC LIKE '[a'", "93:Invalid pattern string"},
    };
    for (const auto& c : cases) {
        char* message = nullptr;
        const QByteArray sqlite = JetSqlToSqlite(QString::fromUtf8(c.jet), *this).toUtf8();
        // Calls SQLite directly instead of execute, which would record the expected failure as a
        // failure of the test.
        EXPECT_NE(sqlite3_exec(db, sqlite.constData(), nullptr, nullptr, &message), SQLITE_OK) << c.jet;
        EXPECT_STREQ(message, c.message) << c.jet;
        sqlite3_free(message);
    }
    // One look after all the cases is enough, since LZZIC and LZZIN are the only columns they try
    // to write.
    EXPECT_EQ(rowsOf("SELECT LZZIC, LZZIN FROM A").toStdString(), "LZZIC|LZZIN; A1-01|5; b2-02|12; C3_x%|7");
}

// Definitions keep their type names: TEXT(30) is no call of a function.
TEST_F(JetSqlDatabase, DefinitionsAreNoExpressions)
{
    // The parentheses after TEXT and after B look like argument lists, but must reach SQLite as a
    // type length and a list of columns.
    for (const char* jet : {"ALTER TABLE B ADD COLUMN YZZNOTE TEXT(30)", "CREATE INDEX BNAME ON B (YZZNA)"}) {
        const QByteArray sqlite = JetSqlToSqlite(QString::fromUtf8(jet), *this).toUtf8();
        EXPECT_EQ(sqlite3_exec(db, sqlite.constData(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite.constData();
    }
}

// A ? outside texts, names and date literals is a parameter the caller binds by position; inside
// a text it stays Like's one-character wildcard.
TEST_F(JetSqlDatabase, QuestionMarksOutsideTextsArePositionalParameters)
{
    // With 3 and 'a1*' bound, row 1 passes each condition: its LZZIN of 5 is above 3 + 1, 'A1-01'
    // fits the pattern regardless of case, the ? in 'rack?s*' takes the apostrophe of "rack's
    // end", and 'KT7-W' differs from '?'.
    const QByteArray sqlite =
        JetSqlToSqlite(QStringLiteral("SELECT G_TZZPC FROM A WHERE LZZIN > ? + 1 AND LZZIC LIKE ? "
                                      "AND LZZC1 LIKE 'rack?s*' AND [LZZTY] <> '?'"),
                       *this)
            .toUtf8();
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, sqlite.constData(), -1, &statement, nullptr), SQLITE_OK) << sqlite.constData();
    // Four question marks stand in the Jet text, but the two inside quotes must not count.
    EXPECT_EQ(sqlite3_bind_parameter_count(statement), 2);
    // SQLite numbers parameters from 1, in the order in which the question marks appear.
    sqlite3_bind_int(statement, 1, 3);
    // The pattern arrives only now, after translation, so its Jet wildcard has to be understood
    // while the query runs. SQLITE_STATIC makes SQLite use the text without copying it, which
    // suits a literal that outlives the statement.
    sqlite3_bind_text(statement, 2, "a1*", -1, SQLITE_STATIC);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(statement, 0), 1);
    // Row 1 is the only match, so the second step must end the query.
    EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE);
    sqlite3_finalize(statement);
}

}  // namespace

// A date literal is stored as written, even at an hour the local clock skips.
TEST(JetDateLiteral, KeepsTheClockTimeAcrossAClockChange)
{
    // Kept apart from the value, because qgetenv gives an empty result both for an unset variable
    // and for an empty one.
    const bool zoneSet = qEnvironmentVariableIsSet("TZ");
    const QByteArray zone = qgetenv("TZ");
    // In London the clocks went from 1:00 straight to 2:00 that night, so 1:30 did not exist
    // there; a conversion through local time could move it by an hour.
    qputenv("TZ", "Europe/London");
    // Makes the C library read the changed TZ; setting the variable alone need not affect its time
    // functions.
    tzset();
    // EXPECT rather than ASSERT, so that a mismatch does not skip restoring the zone for the tests
    // that follow in this process.
    EXPECT_EQ(jetsql::DateLiteralText(QStringLiteral("3/28/2010 1:30 AM")).toStdString(), "2010-03-28 01:30:00");
    if (zoneSet)
        qputenv("TZ", zone);
    else
        qunsetenv("TZ");
    // Brings the C library back in line with the restored variable.
    tzset();
}
