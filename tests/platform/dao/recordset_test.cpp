#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <functional>
#include <sqlite3.h>

#include "DaoTestSupport.h"
#include "platform/dao/DaoErrors.h"
#include "platform/dao/JetTypes.h"
#include "platform/dao/Database.h"
#include "platform/dao/QueryDef.h"
#include "platform/dao/Recordset.h"

using namespace dao;

namespace {

struct StoredDateCase {
    const char* stored;
    QDateTime read;
};

struct FirstCase {
    const char* criteria;
    int found;  // LZZUN of the first match, 0 for none
};

struct StateCase {
    const char* name;
    std::function<void(Recordset&)> before;
};

struct FindStepCase {
    const char* name;
    bool fromEnd;  // FindLast instead of FindFirst
    std::function<QString(Recordset&)> after;
};

struct WalkCase {
    const char* name;
    std::function<QString(Recordset&)> run;
};

struct WayCase {
    const char* name;
    std::function<QStringList(Recordset&)> leave;
};

// Labels A with their end equipment (TEQ, twice) and signal (SD_), as the label views join them.
const QString LabelJoin = QStringLiteral(
    "SELECT A.*, TEQ.TEQNA, TEQ_A.TEQNA, SD_.NA FROM ((A LEFT JOIN TEQ ON A.LZZAPPI = TEQ.G_TZZPC) "
    "LEFT JOIN TEQ AS TEQ_A ON A.LZZBPPI = TEQ_A.G_TZZPC) LEFT JOIN SD_ ON A.LZZST = SD_.G_TZZPC "
    "ORDER BY A.G_TZZPC");

}  // namespace

class RecordsetTest : public DaoTest {
protected:
    void SetUp() override
    {
        db = createLabelDatabase("labels.CLD");
        db->Execute("INSERT INTO A (LZZIC, LZZPR, LZZIN, LZZUN) VALUES ('alpha', True, 1, 1)", dbFailOnError);
        db->Execute("INSERT INTO A (LZZIC, LZZPR, LZZIN, LZZUN) VALUES ('BETA', False, 1, 2)", dbFailOnError);
        db->Execute("INSERT INTO A (LZZIC, LZZPR, LZZIN, LZZUN) VALUES ('gamma', True, 2, 3)", dbFailOnError);
        db->Execute("INSERT INTO A (LZZIC, LZZPR, LZZIN, LZZUN) VALUES (Null, False, 2, 4)", dbFailOnError);
    }

    void addJoinTables()
    {
        db->Execute("CREATE TABLE TEQ (G_TZZPC INTEGER PRIMARY KEY AUTOINCREMENT, TEQNA TEXT(50) COLLATE NOCASE)",
                    dbFailOnError);
        db->Execute("CREATE TABLE SD_ (G_TZZPC INTEGER PRIMARY KEY AUTOINCREMENT, NA TEXT(50) COLLATE NOCASE)",
                    dbFailOnError);
        for (const char* column : {"LZZAPPI", "LZZBPPI", "LZZST"})
            db->TableDefs("A")->Fields().Append(db->TableDefs("A")->CreateField(column, dbLong));
        db->Execute("INSERT INTO TEQ (TEQNA) VALUES ('Rack 1')", dbFailOnError);
        db->Execute("INSERT INTO TEQ (TEQNA) VALUES ('Rack 2')", dbFailOnError);
        db->Execute("INSERT INTO SD_ (NA) VALUES ('Video')", dbFailOnError);
        db->Execute("UPDATE A SET LZZAPPI = 1, LZZBPPI = 2, LZZST = 1 WHERE LZZUN = 1", dbFailOnError);
        db->Execute("UPDATE A SET LZZAPPI = 2 WHERE LZZUN = 2", dbFailOnError);
    }

    static QString text(const RecordsetPtr& rs, const QString& field) { return rs->Fields(field).Value().toString(); }

    // `count` labels whose Cable IDs ("L000" ...) sort in another order than their keys, with
    // LZZIN n % 5 and LZZUN 100 + n.
    void addRecordsOutOfOrder(int count)
    {
        db->BeginTrans();
        for (int n = 0; n < count; ++n)
            db->Execute(QString("INSERT INTO A (LZZIC, LZZIN, LZZUN) VALUES ('L%1', %2, %3)")
                            .arg((n * 7) % count, 3, 10, QChar('0'))
                            .arg(n % 5)
                            .arg(100 + n),
                        dbFailOnError);
        db->CommitTrans();
    }

    // The Cable ID of each record from the current one on, for up to `steps` records, read while
    // walking forward ("#3167" for a record deleted elsewhere).
    static QStringList walkOn(Recordset& rs, int steps)
    {
        QStringList seen;
        for (int i = 0; i < steps && !rs.EOF_(); ++i) {
            try {
                seen << rs.Fields("LZZIC").Value().toString();
            } catch (const VbError& error) {
                seen << QString("#%1").arg(error.Number);
            }
            rs.MoveNext();
        }
        return seen;
    }

    DatabasePtr db;
};

TEST_F(RecordsetTest, MovesThroughTheRecords)
{
    for (const int type : {dbOpenTable, dbOpenDynaset, dbOpenSnapshot}) {
        SCOPED_TRACE(type);
        auto rs = db->OpenRecordset("A", type);
        EXPECT_FALSE(rs->BOF());
        EXPECT_EQ(rs->RecordCount(), 4);
        EXPECT_EQ(text(rs, "LZZIC"), "alpha");
        rs->MoveNext();
        EXPECT_EQ(rs->AbsolutePosition(), 1);
        rs->Move(2);
        EXPECT_TRUE(rs->Fields("lzzic").Value().isNull());
        rs->MoveNext();
        EXPECT_TRUE(rs->EOF_());
        EXPECT_DAO_ERROR(rs->MoveNext(), err::NoCurrentRecord);
        EXPECT_DAO_ERROR(rs->Fields("LZZIC").Value(), err::NoCurrentRecord);
        rs->MoveLast();
        rs->MovePrevious();
        EXPECT_EQ(rs->Fields(1).Value().toString(), "gamma");
        rs->Move(-5);
        EXPECT_TRUE(rs->BOF());
        rs->setAbsolutePosition(1);
        EXPECT_EQ(text(rs, "LZZIC"), "BETA");
        EXPECT_FLOAT_EQ(rs->PercentPosition(), 25.0f);
        EXPECT_DAO_ERROR(rs->setAbsolutePosition(4), err::InvalidArgument);
    }
}

TEST_F(RecordsetTest, FieldNamesNameTheirFieldsWhateverTheirSpellingAndOrder)
{
    auto rs = db->OpenRecordset("SELECT * FROM A WHERE LZZUN = 3", dbOpenDynaset);
    // Names as literals, UTF-16 and Latin-1 texts, in changing case and order, one asked twice
    // in a row and an unknown one between them.
    const std::vector<std::pair<QAnyStringView, QString>> asked = {
        {"LZZIC", "gamma"}, {u"lzzun", "3"},    {QLatin1StringView("LZZIN"), "2"},
        {"LZZUN", "3"},     {"lzzic", "gamma"}, {"lzzic", "gamma"},
        {u"LZZIN", "2"},    {"LZZIC", "gamma"}, {QLatin1StringView("lzzun"), "3"},
    };
    for (const auto& [name, value] : asked) {
        SCOPED_TRACE(name.toString().toStdString());
        EXPECT_EQ(rs->Fields(name).Value().toString(), value);
        EXPECT_DAO_ERROR(rs->Fields("LZZNONE"), err::ItemNotFound);
    }
}

TEST_F(RecordsetTest, EmptyRecordsetsAndMisuseRaiseJetErrors)
{
    auto empty = db->OpenRecordset("SELECT * FROM A WHERE LZZUN > 10");
    EXPECT_TRUE(empty->BOF());
    EXPECT_TRUE(empty->EOF_());
    EXPECT_EQ(empty->RecordCount(), 0);
    empty->FindFirst("LZZIC = 'alpha'");
    EXPECT_TRUE(empty->NoMatch());
    EXPECT_DAO_ERROR(empty->MoveFirst(), err::NoCurrentRecord);
    EXPECT_DAO_ERROR(empty->Edit(), err::NoCurrentRecord);

    auto rs = db->OpenRecordset("A", dbOpenDynaset);
    EXPECT_DAO_ERROR(rs->Update(), err::UpdateWithoutEdit);
    EXPECT_DAO_ERROR(rs->Fields("LZZIC").setValue("x"), err::UpdateWithoutEdit);
    EXPECT_DAO_ERROR(rs->Fields("NOFIELD"), err::ItemNotFound);
    EXPECT_DAO_ERROR(rs->Fields(99), err::ItemNotFound);
    rs->Edit();
    EXPECT_DAO_ERROR(rs->Fields("G_TZZPC").setValue(9), err::FieldNotUpdatable);
    EXPECT_DAO_ERROR(rs->Fields("LZZIN").setValue("many"), err::ConversionError);
    rs->Fields("LZZIC").setValue("a text much longer than thirty characters");
    EXPECT_DAO_ERROR(rs->Update(), err::FieldTooSmall);
    rs->CancelUpdate();
    EXPECT_EQ(text(rs, "LZZIC"), "alpha");

    auto snapshot = db->OpenRecordset("A", dbOpenSnapshot);
    EXPECT_DAO_ERROR(snapshot->Edit(), err::ReadOnly);
    EXPECT_DAO_ERROR(db->OpenRecordset("SELECT * FROM Nowhere"), err::InputTableNotFound);
    EXPECT_DAO_ERROR(db->OpenRecordset("Nowhere"), err::InputTableNotFound);
}

TEST_F(RecordsetTest, ValuesReadAsTheirFieldTypes)
{
    auto rs = db->OpenRecordset("A", dbOpenDynaset);
    EXPECT_EQ(rs->Fields("LZZPR").Value(), QVariant(-1));
    EXPECT_EQ(rs->Fields("G_TZZPC").Attributes() & dbAutoIncrField, dbAutoIncrField);
    EXPECT_EQ(rs->Fields("LZZIC").Type(), dbText);
    rs->Edit();
    rs->Fields("G_TZZSD").setValue(QDateTime(QDate(2010, 12, 31), QTime(14, 5)));
    rs->Fields("YZZGD").setValue(QByteArray("\x89PNG\0\1", 6));
    rs->Fields("LZZPR").setValue(false);
    rs->Fields("LZZIN").setValue(2.5);  // rounds half to even
    rs->Update();
    EXPECT_EQ(rs->Fields("G_TZZSD").Value().toDateTime(), QDateTime(QDate(2010, 12, 31), QTime(14, 5)));
    EXPECT_EQ(rs->Fields("YZZGD").FieldSize(), 6);
    EXPECT_EQ(rs->Fields("LZZPR").Value(), QVariant(0));
    EXPECT_EQ(rs->Fields("LZZIN").Value(), QVariant(2));
    EXPECT_EQ(scalar(*db, "SELECT G_TZZSD FROM A WHERE G_TZZPC = 1").toString(), "2010-12-31 14:05:00");

    auto last = db->OpenRecordset("SELECT max(G_TZZPC) AS LastPC FROM A", dbOpenSnapshot, dbForwardOnly | dbReadOnly);
    EXPECT_EQ(last->Fields("LastPC").Value().toInt(), 4);
    db->Execute("DELETE * FROM A", dbFailOnError);
    last->Requery();
    EXPECT_TRUE(last->Fields("LastPC").Value().isNull());
}

// A date stored as text reads back as the date it names, in the stored form or another; a text
// that names no date stays the text.
TEST(DateValues, StoredTextsReadAsTheDatesTheyName)
{
    const StoredDateCase cases[] = {
        {"2010-12-31 14:05:00", QDateTime(QDate(2010, 12, 31), QTime(14, 5))},
        {"2024-02-29 23:59:59", QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59))},
        {"1899-12-30 08:30:00", QDateTime(QDate(1899, 12, 30), QTime(8, 30))},
        {"0100-01-01 00:00:00", QDateTime(QDate(100, 1, 1), QTime(0, 0))},
        {" 2010-12-31 14:05:00 ", QDateTime(QDate(2010, 12, 31), QTime(14, 5))},
        {"2010-12-31", QDateTime(QDate(2010, 12, 31), QTime(0, 0))},
        {"2010-12-31 14:05", QDateTime(QDate(2010, 12, 31), QTime(14, 5))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JetValue(QString(c.stored), dbDate).toDateTime(), c.read) << c.stored;
    for (const char* text : {"2023-02-30 10:00:00", "2010-12-31 24:00:00", "2010-1x-31 14:05:00", "no date"})
        EXPECT_EQ(JetValue(QString(text), dbDate), QVariant(QString(text))) << text;
}

TEST_F(RecordsetTest, FindsFollowJetCriteria)
{
    auto rs = db->OpenRecordset("SELECT * FROM A ORDER BY LZZUN DESC");
    const FirstCase firsts[] = {
        {"G_TZZPC = 2", 2},     {"LZZIC = 'beta'", 2},
        {"LZZIC LIKE 'g*'", 3}, {"LZZPR = True", 3},
        {"LZZIC Is Null", 4},   {"(LZZIN = 1) and (LZZPR = False)", 2},
        {"[LZZIC]='ALPHA'", 1}, {"LZZIC <> 'alpha' AND LZZIN = 1", 2},
        {"LZZIC = 'none'", 0},  {"A.G_TZZPC  = 1", 1},
    };
    for (const auto& c : firsts) {
        SCOPED_TRACE(c.criteria);
        rs->MoveLast();
        rs->FindFirst(c.criteria);
        EXPECT_EQ(rs->NoMatch(), c.found == 0);
        EXPECT_EQ(rs->Fields("LZZUN").Value().toInt(), c.found == 0 ? 1 : c.found);
    }
    rs->FindFirst("LZZIN = 1");
    EXPECT_EQ(rs->Fields("LZZUN").Value().toInt(), 2);
    rs->FindNext("LZZIN = 1");
    EXPECT_EQ(rs->Fields("LZZUN").Value().toInt(), 1);
    rs->FindNext("LZZIN = 1");
    EXPECT_TRUE(rs->NoMatch());
    rs->FindLast("LZZIN = 2");
    EXPECT_EQ(rs->Fields("LZZUN").Value().toInt(), 3);
    rs->FindPrevious("LZZIN = 2");
    EXPECT_EQ(rs->Fields("LZZUN").Value().toInt(), 4);
}

// Finds stepping from match to match read the next matches' rows together: every match must
// still show its own row as it is now, in both directions, past a page of matches, with fields
// first asked for midway and after a change to a row not yet reached.
TEST_F(RecordsetTest, FindsStepThroughManyMatchesReadingEachRowAsItIsNow)
{
    addJoinTables();
    db->BeginTrans();
    for (int n = 10; n < 1010; ++n)
        db->Execute(QStringLiteral("INSERT INTO A (LZZIC, LZZIN, LZZUN, LZZAPPI) VALUES ('L%1', %2, %1, %3)")
                        .arg(n)
                        .arg(n % 3)
                        .arg(n % 2 + 1),
                    dbFailOnError);
    db->CommitTrans();
    auto rs = db->OpenRecordset(LabelJoin);
    const QString criteria = "LZZIN = 0 AND LZZUN >= 10";
    std::vector<int> forward;
    for (rs->FindFirst(criteria); !rs->NoMatch(); rs->FindNext(criteria)) {
        const int n = rs->Fields("LZZUN").Value().toInt();
        forward.push_back(n);
        ASSERT_EQ(text(rs, "LZZIC"), n == 603 ? "changed" : "L" + QString::number(n));
        if (forward.size() > 300) {  // a field first read midway
            ASSERT_EQ(text(rs, "TEQ.TEQNA"), n % 2 ? "Rack 2" : "Rack 1");
        }
        if (n == 600)  // a later match changed by another statement
            db->Execute("UPDATE A SET LZZIC = 'changed' WHERE LZZUN = 603", dbFailOnError);
    }
    std::vector<int> expected;
    for (int n = 10; n < 1010; ++n)
        if (n % 3 == 0)
            expected.push_back(n);
    EXPECT_EQ(forward, expected);
    std::vector<int> backward;
    for (rs->FindLast(criteria); !rs->NoMatch(); rs->FindPrevious(criteria))
        backward.push_back(rs->Fields("LZZUN").Value().toInt());
    EXPECT_EQ(backward, std::vector<int>(expected.rbegin(), expected.rend()));
}

// The values of the matching records, read by one statement while a dynaset has not read its
// keys, are those a FindFirst and FindNext loop reads, in its order: on a new dynaset, on one
// that read its keys, and on one with a record added at its end and one deleted.
TEST_F(RecordsetTest, MatchingValuesAreWhatAFindLoopReads)
{
    const auto matching = [](Recordset& rs, const QString& criteria, const QStringList& fields) {
        std::vector<QVariantList> rows;
        rs.VisitMatching(criteria, fields, [&rows](const QVariantList& row) { rows.push_back(row); });
        return rows;
    };
    addJoinTables();
    {
        const RecordsetPtr rs = db->OpenRecordset("A", dbOpenDynaset);
        rs->MoveNext();
        EXPECT_EQ(matching(*rs, "LZZIN = 2", {"LZZUN"}), (std::vector<QVariantList>{{3}, {4}}));
        EXPECT_EQ(rs->Fields("LZZUN").Value().toInt(), 2) << "the position stays";
        EXPECT_THROW(matching(*rs, "LZZIN = = 2", {"LZZUN"}), VbError);
    }
    const QStringList fields = {"LZZUN", "LZZIC", "LZZPR", "LZZAPPI"};
    int added = 100;
    const auto loop = [&fields](Recordset& rs, const QString& criteria) {
        std::vector<QVariantList> rows;
        const RecordsetPtr clone = rs.Clone();
        for (clone->FindFirst(criteria); !clone->NoMatch(); clone->FindNext(criteria)) {
            QVariantList& row = rows.emplace_back();
            for (const QString& field : fields)
                row << clone->Fields(field).Value();
        }
        return rows;
    };
    const StateCase states[] = {
        {"new", [](Recordset&) {}},
        {"keys read", [](Recordset& rs) { rs.MoveLast(); }},
        {"added and deleted",
         [&added](Recordset& rs) {
             rs.AddNew();
             rs.Fields("LZZIC").setValue("added");
             rs.Fields("LZZIN").setValue(1);
             rs.Fields("LZZUN").setValue(++added);
             rs.Update();
             rs.MoveFirst();
             rs.Delete();
         }},
    };
    for (const QString& source : QStringList{"SELECT * FROM A ORDER BY LZZUN DESC", "A", LabelJoin})
        for (const auto& state : states)
            for (const QString criteria : {"LZZIN = 1", "LZZPR = True OR LZZIC LIKE 'g*'", "LZZIC = 'none'"}) {
                SCOPED_TRACE(source.toStdString() + " / " + state.name + " / " + criteria.toStdString());
                const RecordsetPtr rs = db->OpenRecordset(source, dbOpenDynaset);
                state.before(*rs);
                const std::vector<QVariantList> expected = loop(*rs, criteria);
                EXPECT_EQ(matching(*rs, criteria, fields), expected);
            }
}

// A dynaset over one table reads its keys only when it needs them, so a find on a new dynaset
// reads just the matches.  Whatever follows such a find must behave as it does after a find on a
// dynaset whose keys were read at once: moves, positions, bookmarks, edits, deletes, further finds
// and a write through another statement.
TEST_F(RecordsetTest, AFindOnANewDynasetLeadsWhereItLeadsOnceTheKeysAreRead)
{
    db->Execute("INSERT INTO A (LZZIC, LZZPR, LZZIN, LZZUN) VALUES ('delta', False, 2, 5)", dbFailOnError);
    const QString criteria = "LZZPR = False OR LZZIC = 'gamma'";
    const auto un = [](Recordset& rs) { return rs.Fields("LZZUN").Value().toString(); };
    const auto walk = [&](Recordset& rs, bool forward) {
        QStringList seen;
        for (; !rs.NoMatch(); forward ? rs.FindNext(criteria) : rs.FindPrevious(criteria))
            seen << un(rs);
        return seen.join(',');
    };
    const FindStepCase cases[] = {
        {"FindNext to the end", false, [&](Recordset& rs) { return walk(rs, true); }},
        {"FindPrevious to the start", true, [&](Recordset& rs) { return walk(rs, false); }},
        {"a find of no match keeps the record", false,
         [&](Recordset& rs) {
             rs.FindNext(criteria);
             rs.FindFirst("LZZIC = 'none'");
             return un(rs) + (rs.NoMatch() ? " no match" : "");
         }},
        {"other criteria", false,
         [&](Recordset& rs) {
             rs.FindNext("LZZIN = 1");
             return un(rs) + '@' + QString::number(rs.AbsolutePosition());
         }},
        {"positions", true,
         [&](Recordset& rs) {
             return QString::number(rs.AbsolutePosition()) + ' ' + QString::number(rs.PercentPosition()) + ' '
                    + QString::number(rs.RecordCount());
         }},
        {"moves", false,
         [&](Recordset& rs) {
             rs.FindNext(criteria);
             rs.MoveNext();
             const QString next = un(rs);
             rs.FindPrevious(criteria);
             rs.MovePrevious();
             return next + ' ' + un(rs) + (rs.BOF() ? " BOF" : "");
         }},
        {"bookmark", false,
         [&](Recordset& rs) {
             const QByteArray mark = rs.Bookmark();
             rs.MoveLast();
             rs.setBookmark(mark);
             return un(rs);
         }},
        {"edit", true,
         [&](Recordset& rs) {
             rs.Edit();
             rs.Fields("LZZIC").setValue("edited");
             rs.Update();
             rs.FindPrevious(criteria);
             return un(rs) + ' ' + scalar(*db, "SELECT LZZUN FROM A WHERE LZZIC = 'edited'").toString();
         }},
        {"delete", false,
         [&](Recordset& rs) {
             rs.FindNext(criteria);
             rs.Delete();
             rs.MoveNext();
             return un(rs) + ' ' + QString::number(rs.RecordCount());
         }},
        {"a row added by another statement", false,
         [&](Recordset& rs) {
             db->Execute("INSERT INTO A (LZZIC, LZZPR, LZZIN, LZZUN) VALUES ('epsilon', False, 3, 6)", dbFailOnError);
             return walk(rs, true) + ' ' + QString::number(rs.RecordCount());
         }},
        {"a match changed by another statement", false,
         [&](Recordset& rs) {
             db->Execute("UPDATE A SET LZZPR = True WHERE LZZUN = 5", dbFailOnError);
             return walk(rs, true);
         }},
    };
    for (const QString sql :
         {"SELECT * FROM A ORDER BY LZZIN DESC, LZZIC", "SELECT * FROM A WHERE LZZUN > 1 ORDER BY LZZIC LIMIT 3"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(sql.toStdString() + ": " + c.name);
            QString results[2];
            for (const bool keysRead : {false, true}) {
                db->BeginTrans();
                auto rs = db->OpenRecordset(sql, dbOpenDynaset);
                if (keysRead)
                    rs->MoveLast();
                c.fromEnd ? rs->FindLast(criteria) : rs->FindFirst(criteria);
                results[keysRead] = c.after(*rs);
                db->Rollback();
            }
            EXPECT_EQ(results[0], results[1]);
        }
    }
    // The matches come in the dynaset's order, within its limit.
    auto rs = db->OpenRecordset("SELECT * FROM A WHERE LZZUN > 1 ORDER BY LZZIC LIMIT 3", dbOpenDynaset);
    rs->FindFirst(criteria);
    EXPECT_EQ(walk(*rs, true), "4,2,5");  // gamma, a match, comes after the limit
    rs = db->OpenRecordset("SELECT * FROM A ORDER BY LZZIN DESC, LZZIC", dbOpenDynaset);
    rs->FindFirst(criteria);
    EXPECT_EQ(walk(*rs, true), "4,5,3,2");
}

// A walk through a dynaset of several pages reads its rows a page at a time, with the fields read
// so far.  Whatever the walk does on the way (a field first read halfway, a walk back, jumps,
// an edit, a delete, an add, a change by another statement), it reads what a dynaset whose keys
// were read at once reads, and a plain walk reads the rows in their order as stored.
TEST_F(RecordsetTest, WalksThroughManyRecordsReadTheRecordsAsTheyAreNow)
{
    constexpr int count = 600;  // three pages
    addRecordsOutOfOrder(count);
    const QString sql = "SELECT * FROM A WHERE LZZUN >= 100 ORDER BY LZZIC";

    // The record's number, and from the 250th record read on its Cable ID too.
    int reached = 0;
    const auto record = [&](Recordset& rs) {
        try {
            const QString un = rs.Fields("LZZUN").Value().toString();
            return ++reached > 250 ? un + ':' + rs.Fields("LZZIC").Value().toString() : un;
        } catch (const VbError& error) {
            return QString("#%1").arg(error.Number);
        }
    };
    const auto walk = [&](Recordset& rs, int steps, bool forward = true) {
        QStringList seen;
        for (int i = 0; i < steps && !(forward ? rs.EOF_() : rs.BOF()); ++i) {
            seen << record(rs);
            forward ? rs.MoveNext() : rs.MovePrevious();
        }
        return seen.join(',');
    };
    const auto toEnd = [&](Recordset& rs) { return walk(rs, count + 1); };
    const WalkCase cases[] = {
        {"forward", toEnd},
        {"backward",
         [&](Recordset& rs) {
             rs.MoveLast();
             return walk(rs, count + 1, false);
         }},
        {"jumps",
         [&](Recordset& rs) {
             QString seen = walk(rs, 300);
             const QByteArray mark = rs.Bookmark();
             rs.setAbsolutePosition(10);
             seen += '|' + walk(rs, 5);
             rs.setBookmark(mark);
             return seen + '|' + toEnd(rs);
         }},
        {"edit",
         [&](Recordset& rs) {
             QString seen = walk(rs, 220);
             rs.Edit();
             rs.Fields("LZZIC").setValue("edited");
             rs.Update();
             seen += '|' + walk(rs, 30, false);
             return seen + '|' + toEnd(rs);
         }},
        {"delete",
         [&](Recordset& rs) {
             QString seen = walk(rs, 410);
             rs.Delete();
             seen += '|' + record(rs);
             rs.MovePrevious();
             seen += '|' + walk(rs, 20, false);
             return seen + '|' + toEnd(rs) + ' ' + QString::number(rs.RecordCount());
         }},
        {"add",
         [&](Recordset& rs) {
             QString seen = walk(rs, 350);
             rs.AddNew();
             rs.Fields("LZZIC").setValue("added");
             rs.Fields("LZZUN").setValue(9999);
             rs.Update();
             return seen + '|' + toEnd(rs) + ' ' + QString::number(rs.RecordCount());
         }},
        {"changes by another statement ahead",
         [&](Recordset& rs) {
             QString seen = walk(rs, 100);
             db->Execute("DELETE FROM A WHERE LZZUN = 400", dbFailOnError);
             db->Execute("UPDATE A SET LZZIC = 'changed' WHERE LZZUN IN (450, 150)", dbFailOnError);
             return seen + '|' + toEnd(rs);
         }},
    };
    QString results[2][std::size(cases)];
    for (const bool keysRead : {false, true}) {
        for (size_t c = 0; c < std::size(cases); ++c) {
            db->BeginTrans();
            auto rs = db->OpenRecordset(sql, dbOpenDynaset);
            if (keysRead) {
                rs->MoveLast();
                rs->MoveFirst();
            }
            reached = 0;
            results[keysRead][c] = cases[c].run(*rs);
            db->Rollback();
        }
    }
    for (size_t c = 0; c < std::size(cases); ++c)
        EXPECT_EQ(results[0][c], results[1][c]) << cases[c].name;

    QStringList stored;  // the rows in the dynaset's order, as a plain walk reads them
    std::vector<int> byCableId(count);
    for (int n = 0; n < count; ++n)
        byCableId[size_t((n * 7) % count)] = n;
    for (int i = 0; i < count; ++i)
        stored << (i < 250 ? QString::number(100 + byCableId[size_t(i)])
                           : QString("%1:L%2").arg(100 + byCableId[size_t(i)]).arg(i, 3, 10, QChar('0')));
    EXPECT_EQ(results[0][0], stored.join(','));
    EXPECT_TRUE(results[0][3].contains(":edited")) << results[0][3].toStdString();
    EXPECT_TRUE(results[0][4].contains(QString::number(err::RecordDeleted)) && results[0][4].endsWith(" 599"));
    EXPECT_TRUE(results[0][5].endsWith("9999:added 601"));
    EXPECT_TRUE(results[0][6].contains("#3167") && results[0][6].contains("150:changed"));
}

namespace {

const QString WalkedRecords = QStringLiteral("SELECT * FROM A WHERE LZZUN >= 100 ORDER BY LZZIC");

// The Cable IDs "L000" ... of `count` records, as a walk through them in order reads them.
QStringList CableIdsInOrder(int count)
{
    QStringList ids;
    for (int i = 0; i < count; ++i)
        ids << QString("L%1").arg(i, 3, 10, QChar('0'));
    return ids;
}

// Can a connection of its own lock `file` for writing at once?
bool LockableFromOutside(const QString& file)
{
    sqlite3* outside = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &outside, SQLITE_OPEN_READWRITE, nullptr);
    const bool locked = sqlite3_exec(outside, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_exec(outside, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(outside);
    return locked;
}

}  // namespace

// A walk through a dynaset reads on in order between its moves.  Another connection of the
// program writes the file meanwhile at once, and the walk goes on through the records it began
// with, each as it is now.
TEST_F(RecordsetTest, AWalkLetsAnotherConnectionWriteAndGoesOnThroughItsRecordsAsTheyAreNow)
{
    addRecordsOutOfOrder(600);
    db->Close();
    db = workspace().OpenDatabase(path("labels.CLD"));
    auto other = workspace().OpenDatabase(path("labels.CLD"));
    auto rs = db->OpenRecordset(WalkedRecords, dbOpenDynaset);
    QStringList seen = walkOn(*rs, 250);
    ASSERT_FALSE(LockableFromOutside(path("labels.CLD")));  // the walk holds the file

    QElapsedTimer writing;
    writing.start();
    // Rows the walk has read ahead of the current one.
    other->Execute("UPDATE A SET LZZIC = 'L350 changed' WHERE LZZIC = 'L350'", dbFailOnError);
    other->Execute("DELETE * FROM A WHERE LZZIC = 'L380'", dbFailOnError);
    other->Execute("INSERT INTO A (LZZIC, LZZUN) VALUES ('L300a', 9999)", dbFailOnError);
    EXPECT_LT(writing.elapsed(), 1000);  // no wait for the walk's lock

    seen += walkOn(*rs, 1000);
    QStringList expected = CableIdsInOrder(600);
    expected[350] = "L350 changed";
    expected[380] = QString("#%1").arg(err::RecordDeleted);
    EXPECT_EQ(seen, expected);
}

// A walk lets go of the file once control is back in the event loop: a program of its own can
// then lock it, and the walk goes on.
TEST_F(RecordsetTest, AWalkLetsGoOfTheFileWhenControlReturnsToTheEventLoop)
{
    addRecordsOutOfOrder(600);
    auto rs = db->OpenRecordset(WalkedRecords, dbOpenDynaset);
    QStringList seen = walkOn(*rs, 250);
    EXPECT_FALSE(LockableFromOutside(path("labels.CLD")));
    QCoreApplication::processEvents();
    EXPECT_TRUE(LockableFromOutside(path("labels.CLD")));
    seen += walkOn(*rs, 1000);
    EXPECT_EQ(seen, CableIdsInOrder(600));
}

// A walk left midway, whichever way, leaves the dynaset showing what one whose keys were read
// at once shows, and the lock on the file goes with it.
TEST_F(RecordsetTest, AWalkLeftMidwayShowsWhatADynasetWithItsKeysReadShows)
{
    addRecordsOutOfOrder(600);
    const WayCase ways[] = {
        {"MovePrevious",
         [](Recordset& rs) {
             rs.MovePrevious();
             return walkOn(rs, 2);
         }},
        {"MoveLast",
         [](Recordset& rs) {
             rs.MoveLast();
             return walkOn(rs, 2);
         }},
        {"Move",
         [](Recordset& rs) {
             rs.Move(-3);
             return walkOn(rs, 2);
         }},
        {"MoveFirst",
         [](Recordset& rs) {
             rs.MoveFirst();
             return walkOn(rs, 2);
         }},
        {"Bookmark",
         [](Recordset& rs) {
             const QByteArray mark = rs.Bookmark();
             rs.MoveNext();
             rs.setBookmark(mark);
             return walkOn(rs, 2);
         }},
        {"FindNext",
         [](Recordset& rs) {
             rs.FindNext("LZZIN = 3");
             return walkOn(rs, 2);
         }},
        {"Edit",
         [](Recordset& rs) {
             rs.Edit();
             rs.Fields("LZZIC").setValue("edited");
             rs.Update();
             return walkOn(rs, 2);
         }},
        {"Clone",
         [](Recordset& rs) {
             auto clone = rs.Clone();
             clone->MoveLast();
             return walkOn(*clone, 1) + walkOn(rs, 2);
         }},
        {"RecordCount", [](Recordset& rs) { return QStringList{QString::number(rs.RecordCount())} + walkOn(rs, 2); }},
    };
    for (const auto& way : ways) {
        QStringList shown[2];
        for (const bool keysRead : {false, true}) {
            auto rs = db->OpenRecordset(WalkedRecords, dbOpenDynaset);
            if (keysRead) {
                rs->MoveLast();
                rs->MoveFirst();
            }
            shown[keysRead] = walkOn(*rs, 300);
            shown[keysRead] += way.leave(*rs);
            EXPECT_TRUE(LockableFromOutside(path("labels.CLD"))) << way.name;
            shown[keysRead] += walkOn(*rs, 1000);
            db->Execute("UPDATE A SET LZZIC = 'L300' WHERE LZZIC = 'edited'", dbFailOnError);
        }
        EXPECT_EQ(shown[0], shown[1]) << way.name;
    }
}

// A table's fields are read once for the recordsets opened over it, and again after a change of
// the schema: a recordset opened after it describes the new field and writes it.
TEST_F(RecordsetTest, RecordsetsOpenedAfterASchemaChangeShowTheNewFields)
{
    EXPECT_DAO_ERROR(db->OpenRecordset("SELECT * FROM A")->Fields("LZZNEW"), err::ItemNotFound);
    db->TableDefs("A")->Fields().Append(db->TableDefs("A")->CreateField("LZZNEW", dbText, 10));
    auto rs = db->OpenRecordset("SELECT * FROM A");
    EXPECT_EQ(rs->Fields("LZZNEW").Type(), dbText);
    EXPECT_EQ(rs->Fields("LZZNEW").Size(), 10);
    EXPECT_TRUE(rs->Fields("LZZNEW").DataUpdatable());
    EXPECT_TRUE(rs->Fields("LZZIC").DataUpdatable());
}

TEST_F(RecordsetTest, ChangesThroughOneDynasetAreSeenByAnother)
{
    auto first = db->OpenRecordset("A", dbOpenDynaset);
    auto second = db->OpenRecordset("SELECT * FROM A ORDER BY G_TZZPC");
    first->Edit();
    first->Fields("LZZIC").setValue("changed");
    EXPECT_EQ(first->EditMode(), dbEditInProgress);
    first->Update();
    EXPECT_EQ(first->EditMode(), dbEditNone);
    EXPECT_EQ(text(second, "LZZIC"), "changed");

    first->Delete();
    EXPECT_DAO_ERROR(first->Fields("LZZIC").Value(), err::RecordDeleted);
    EXPECT_DAO_ERROR(second->Fields("LZZIC").Value(), err::RecordDeleted);
    first->MoveNext();
    EXPECT_EQ(text(first, "LZZIC"), "BETA");
    EXPECT_EQ(first->RecordCount(), 3);

    auto clone = first->Clone();
    EXPECT_DAO_ERROR(clone->Fields("LZZIC").Value(), err::NoCurrentRecord);
    clone->MoveLast();
    EXPECT_EQ(text(first, "LZZIC"), "BETA");
    clone->setBookmark(first->Bookmark());
    EXPECT_EQ(clone->Bookmark(), first->Bookmark());

    first->AddNew();
    first->Fields("LZZIC").setValue("added");
    first->Fields("LZZUN").setValue(5);
    first->Update();
    EXPECT_EQ(text(first, "LZZIC"), "BETA");  // back on the record current before AddNew
    first->setBookmark(first->LastModified());
    EXPECT_EQ(text(first, "LZZIC"), "added");
    EXPECT_EQ(first->Fields("G_TZZPC").Value().toInt(), 5);
    clone->MoveLast();
    EXPECT_EQ(text(clone, "LZZIC"), "added");  // clones share the records

    db->Execute("INSERT INTO A (LZZIC, LZZUN) VALUES ('from sql', 6)", dbFailOnError);
    EXPECT_EQ(second->RecordCount(), 4);
    second->Requery();
    EXPECT_EQ(second->RecordCount(), 5);
    second->MoveLast();
    EXPECT_EQ(text(second, "LZZIC"), "from sql");

    first->Edit();
    first->Fields("LZZIC").setValue("saved by Move 0");
    first->Move(0);
    EXPECT_EQ(scalar(*db, "SELECT count(*) FROM A WHERE LZZIC = 'saved by Move 0'").toInt(), 1);
}

// Records added after a bookmark was first looked up are found by theirs, before and after the
// added ones are merged into the keyset's sorted look-up.
TEST_F(RecordsetTest, BookmarksOfManyAddedRecordsLeadToThem)
{
    auto rs = db->OpenRecordset("SELECT * FROM A ORDER BY LZZIC DESC", dbOpenDynaset);
    rs->MoveLast();
    const QByteArray last = rs->Bookmark();
    rs->MoveFirst();
    rs->setBookmark(last);
    std::vector<QByteArray> added;
    for (int i = 0; i < 300; ++i) {
        rs->AddNew();
        rs->Fields("LZZIC").setValue(QString("added %1").arg(i));
        rs->Update();
        added.push_back(rs->LastModified());
        rs->setBookmark(added.back());
        ASSERT_EQ(text(rs, "LZZIC"), QString("added %1").arg(i));
    }
    for (const int i : {0, 150, 299}) {
        rs->setBookmark(added[size_t(i)]);
        EXPECT_EQ(text(rs, "LZZIC"), QString("added %1").arg(i));
    }
    rs->setBookmark(last);
    EXPECT_EQ(text(rs, "LZZIC"), "");
}

TEST_F(RecordsetTest, ChangesThroughAnotherConnectionAreSeen)
{
    db->Close();
    db = workspace().OpenDatabase(path("labels.CLD"));
    auto other = workspace().OpenDatabase(path("labels.CLD"));
    auto rs = db->OpenRecordset("A", dbOpenDynaset);
    auto theirs = other->OpenRecordset("A", dbOpenDynaset);
    theirs->Edit();
    theirs->Fields("LZZIC").setValue("theirs");
    theirs->Update();
    rs->MoveFirst();
    EXPECT_EQ(text(rs, "LZZIC"), "theirs");
}

// Two recordsets, of one connection or of two, edit one field of one record: the second Update
// meets the first writer's change and raises 3197 without writing; an Edit begun after that
// change writes.  (A change to a field the edit leaves alone is kept: the bound grid's tests.)
TEST_F(RecordsetTest, AnUpdateOverAnotherWritersChangeSinceEditRaises3197)
{
    db->Close();
    db = workspace().OpenDatabase(path("labels.CLD"));
    auto other = workspace().OpenDatabase(path("labels.CLD"));
    for (const bool sameConnection : {true, false}) {
        SCOPED_TRACE(sameConnection);
        auto mine = db->OpenRecordset("A", dbOpenDynaset);
        auto theirs = (sameConnection ? db : other)->OpenRecordset("SELECT * FROM A ORDER BY G_TZZPC", dbOpenDynaset);
        EXPECT_EQ(text(mine, "LZZIC"), "alpha");
        mine->Edit();
        mine->Fields("LZZC1").setValue("mine");
        theirs->Edit();
        theirs->Fields("LZZC1").setValue(sameConnection ? "theirs" : "theirs again");
        theirs->Update();
        EXPECT_DAO_ERROR(mine->Update(), err::WriteConflict);
        EXPECT_EQ(mine->EditMode(), dbEditInProgress);
        mine->CancelUpdate();
        EXPECT_EQ(scalar(*db, "SELECT LZZC1 FROM A WHERE G_TZZPC = 1").toString(),
                  sameConnection ? "theirs" : "theirs again");

        mine->Edit();
        mine->Fields("LZZC1").setValue("mine");
        mine->Update();
        EXPECT_EQ(scalar(*db, "SELECT LZZC1 FROM A WHERE G_TZZPC = 1").toString(), "mine");
        db->Execute("UPDATE A SET LZZIC = 'alpha', LZZC1 = Null WHERE G_TZZPC = 1", dbFailOnError);
    }
}

TEST_F(RecordsetTest, ASnapshotShowsTheRowsAsTheyWereWhenOpened)
{
    db->Close();
    db = workspace().OpenDatabase(path("labels.CLD"));
    auto other = workspace().OpenDatabase(path("labels.CLD"), false, true);
    for (const int type : {dbOpenSnapshot, dbOpenForwardOnly}) {
        SCOPED_TRACE(type);
        db->Execute("UPDATE A SET LZZIC = 'alpha' WHERE LZZUN = 1", dbFailOnError);
        // Opened here and on a read-only handle of the same file.
        for (const RecordsetPtr& rs : {db->OpenRecordset("SELECT * FROM A ORDER BY LZZUN", type),
                                       other->OpenRecordset("SELECT LZZIC, LZZUN FROM A ORDER BY LZZUN", type)}) {
            db->Execute("UPDATE A SET LZZIC = 'changed' WHERE LZZUN = 1", dbFailOnError);
            db->Execute("DELETE * FROM A WHERE LZZUN = 2", dbFailOnError);
            EXPECT_EQ(rs->RecordCount(), 4);
            EXPECT_EQ(text(rs, "LZZIC"), "alpha");
            rs->FindFirst("LZZIC = 'BETA'");  // finds search the rows as shown
            ASSERT_FALSE(rs->NoMatch());
            EXPECT_EQ(rs->Fields("LZZUN").Value().toInt(), 2);
            rs->FindNext("LZZIC = 'changed'");
            EXPECT_TRUE(rs->NoMatch());
            db->Execute("INSERT INTO A (LZZIC, LZZUN) VALUES ('BETA', 2)", dbFailOnError);
        }
    }
    // A requery copies the rows as they are then.
    auto rs = db->OpenRecordset("SELECT * FROM A ORDER BY LZZUN", dbOpenSnapshot);
    db->Execute("UPDATE A SET LZZIC = 'later' WHERE LZZUN = 1", dbFailOnError);
    EXPECT_EQ(text(rs, "LZZIC"), "changed");
    rs->Requery();
    EXPECT_EQ(text(rs, "LZZIC"), "later");
    EXPECT_DAO_ERROR(rs->Edit(), err::ReadOnly);
    // Its copy goes with it.
    const int tables = scalar(*db, "SELECT count(*) FROM sqlite_temp_master").toInt();
    rs->Close();
    EXPECT_EQ(scalar(*db, "SELECT count(*) FROM sqlite_temp_master").toInt(), tables - 1);

    // One opened inside a transaction keeps its rows when the transaction is rolled back.
    db->BeginTrans();
    db->Execute("UPDATE A SET LZZIC = 'undone' WHERE LZZUN = 1", dbFailOnError);
    auto inside = db->OpenRecordset("SELECT * FROM A ORDER BY LZZUN", dbOpenSnapshot);
    db->Rollback();
    EXPECT_EQ(inside->RecordCount(), 4);
    EXPECT_EQ(text(inside, "LZZIC"), "undone");
    inside->FindFirst("LZZUN = 3");
    EXPECT_EQ(text(inside, "LZZIC"), "gamma");
    EXPECT_EQ(scalar(*db, "SELECT LZZIC FROM A WHERE LZZUN = 1").toString(), "later");
}

// A snapshot's copy of its rows is written into the connection's own temporary table: the file
// is unchanged, so a dynaset's keys stay current and are not read again; a write to the file
// makes them stale.
TEST_F(RecordsetTest, ASnapshotOpenedBesideADynasetLeavesItsKeysCurrent)
{
    auto labels = db->OpenRecordset("SELECT * FROM A ORDER BY LZZIC", dbOpenDynaset);
    labels->MoveLast();
    ASSERT_TRUE(labels->RecordsCurrent());
    auto copy = db->OpenRecordset("SELECT * FROM A ORDER BY LZZUN", dbOpenSnapshot);
    copy->Requery();
    EXPECT_TRUE(labels->RecordsCurrent());
    db->Execute("UPDATE A SET LZZC1 = 'written' WHERE LZZUN = 1", dbFailOnError);
    EXPECT_FALSE(labels->RecordsCurrent());
}

TEST_F(RecordsetTest, ABookmarkBelongsToItsRecordsetAndItsClones)
{
    for (const int type : {dbOpenTable, dbOpenDynaset, dbOpenSnapshot}) {
        SCOPED_TRACE(type);
        auto rs = db->OpenRecordset("A", type);
        auto clone = rs->Clone();
        auto other = db->OpenRecordset("A", type);
        rs->MoveNext();
        const QByteArray second = rs->Bookmark();
        clone->setBookmark(second);
        EXPECT_EQ(clone->Fields("LZZUN").Value().toInt(), 2);
        EXPECT_EQ(clone->Bookmark(), second);
        EXPECT_DAO_ERROR(other->setBookmark(second), err::InvalidBookmark);
        EXPECT_DAO_ERROR(other->Move(1, second), err::InvalidBookmark);
        EXPECT_DAO_ERROR(rs->setBookmark(QByteArray("\1\0\0\0", 4)), err::InvalidBookmark);
        EXPECT_EQ(other->AbsolutePosition(), 0);  // a refused bookmark leaves the position
    }
    // After a requery a bookmark still names its row while the row is there.
    auto rs = db->OpenRecordset("SELECT * FROM A ORDER BY LZZIC", dbOpenDynaset);
    rs->FindFirst("LZZUN = 3");
    const QByteArray third = rs->Bookmark();
    rs->FindFirst("LZZUN = 2");
    const QByteArray beta = rs->Bookmark();
    db->Execute("INSERT INTO A (LZZIC, LZZUN) VALUES ('aardvark', 9)", dbFailOnError);
    db->Execute("DELETE * FROM A WHERE LZZUN = 3", dbFailOnError);
    rs->Requery();
    rs->setBookmark(beta);
    EXPECT_EQ(text(rs, "LZZIC"), "BETA");
    EXPECT_EQ(rs->AbsolutePosition(), 3);
    EXPECT_DAO_ERROR(rs->setBookmark(third), err::InvalidBookmark);

    // Rows of a join to the many side are named by all their keys.
    addJoinTables();
    db->Execute("UPDATE A SET LZZAPPI = 1", dbFailOnError);
    auto joined = db->OpenRecordset(
        "SELECT A.LZZUN, TEQ.TEQNA FROM TEQ LEFT JOIN A ON A.LZZAPPI = TEQ.G_TZZPC "
        "ORDER BY TEQ.G_TZZPC, A.LZZUN");
    auto joinedClone = joined->Clone();
    joined->Move(2);
    joinedClone->setBookmark(joined->Bookmark());
    EXPECT_EQ(joinedClone->Fields("LZZUN").Value().toInt(), joined->Fields("LZZUN").Value().toInt());
    EXPECT_EQ(joinedClone->AbsolutePosition(), 2);
}

TEST_F(RecordsetTest, ValuesBindToThePlaceholdersOfTheStatement)
{
    addJoinTables();
    const QString labelsOfRack = QStringLiteral(
        "SELECT ? AS Tag, A.LZZIC, A.LZZUN, TEQ.TEQNA FROM A LEFT JOIN TEQ ON A.LZZAPPI = TEQ.G_TZZPC AND TEQ.TEQNA <> ? "
        "WHERE A.LZZIN = ? OR A.LZZIC = ? ORDER BY A.LZZUN");
    const QVariantList values = {"tag", "nothing", 1, "gamma"};
    for (const int type : {dbOpenDynaset, dbOpenSnapshot}) {
        SCOPED_TRACE(type);
        auto rs = db->OpenRecordset(labelsOfRack, type, 0, values);
        EXPECT_EQ(rs->RecordCount(), 3);
        EXPECT_EQ(text(rs, "Tag"), "tag");
        EXPECT_EQ(text(rs, "TEQNA"), "Rack 1");
        rs->FindFirst("LZZIC = 'gamma'");
        ASSERT_FALSE(rs->NoMatch());
        EXPECT_EQ(rs->Fields("LZZUN").Value().toInt(), 3);
        rs->MovePrevious();
        EXPECT_EQ(text(rs, "TEQNA"), "Rack 2");
    }
    // A value is a value, whatever it holds.
    auto none = db->OpenRecordset("SELECT * FROM A WHERE LZZIC = ?", dbOpenDynaset, 0, {"x' OR 'a' = 'a"});
    EXPECT_EQ(none->RecordCount(), 0);
    auto updatable = db->OpenRecordset("SELECT * FROM A WHERE LZZUN >= ? ORDER BY LZZUN", dbOpenDynaset, 0, {3});
    updatable->Edit();
    updatable->Fields("LZZIC").setValue("edited");
    updatable->Update();
    EXPECT_EQ(scalar(*db, "SELECT LZZIC FROM A WHERE LZZUN = 3").toString(), "edited");
    EXPECT_DAO_ERROR(db->OpenRecordset("SELECT * FROM A WHERE LZZUN = ?", dbOpenDynaset, 0, {}), err::TooFewParameters);
}

TEST_F(RecordsetTest, JoinedLabelsWriteEachFieldToItsOwnTable)
{
    addJoinTables();
    auto rs = db->OpenRecordset(LabelJoin, dbOpenDynaset);
    EXPECT_EQ(text(rs, "TEQ.TEQNA"), "Rack 1");
    EXPECT_EQ(text(rs, "TEQ_A.TEQNA"), "Rack 2");
    EXPECT_EQ(text(rs, "A.G_TZZPC"), "1");
    EXPECT_EQ(text(rs, "NA"), "Video");

    rs->Edit();
    rs->Fields("LZZC1").setValue("comment");
    rs->Fields("TEQ.TEQNA").setValue("Rack One");
    rs->Update();
    EXPECT_EQ(scalar(*db, "SELECT LZZC1 FROM A WHERE G_TZZPC = 1").toString(), "comment");
    EXPECT_EQ(scalar(*db, "SELECT TEQNA FROM TEQ WHERE G_TZZPC = 1").toString(), "Rack One");

    rs->MoveNext();  // its end B has no equipment: nothing to write there
    rs->Edit();
    rs->Fields("TEQ_A.TEQNA").setValue("nowhere");
    EXPECT_DAO_ERROR(rs->Update(), err::FieldNotUpdatable);
    rs->CancelUpdate();
    rs->Edit();
    rs->Fields("LZZAPPI").setValue(1);
    rs->Update();
    EXPECT_EQ(text(rs, "TEQ.TEQNA"), "Rack One");  // the end now shows its new equipment

    rs->Requery();
    rs->FindFirst("TEQ.TEQNA = 'rack one' AND LZZC1 = 'comment'");
    EXPECT_FALSE(rs->NoMatch());
    EXPECT_EQ(rs->Fields("LZZUN").Value().toInt(), 1);
    rs->FindFirst("TEQ_A.TEQNA LIKE 'Rack*'");
    EXPECT_EQ(rs->Fields("LZZUN").Value().toInt(), 1);
}

// A joined source reads the keys of its order without the joins the order does not need: its
// records are the statement's rows in its order whichever of the joined tables the order, the
// criteria and the other joins name, or however many rows a join adds.
TEST_F(RecordsetTest, JoinedRecordsComeInTheStatementsOrderWhicheverTablesItNames)
{
    addJoinTables();
    db->Execute("UPDATE A SET LZZBPPI = 1 WHERE LZZUN = 3", dbFailOnError);
    db->Execute("INSERT INTO SD_ (NA) VALUES ('Audio')", dbFailOnError);
    const QString labels =
        "SELECT A.LZZUN, TEQ.TEQNA, TEQ_A.TEQNA, SD_.NA FROM ((A LEFT JOIN TEQ ON A.LZZAPPI = "
        "TEQ.G_TZZPC) LEFT JOIN TEQ AS TEQ_A ON A.LZZBPPI = TEQ_A.G_TZZPC) LEFT JOIN SD_ ON ";
    const struct {
        QString sql;
        QStringList units;  // LZZUN of each record in order
    } cases[] = {
        {labels + "A.LZZST = SD_.G_TZZPC ORDER BY TEQ.TEQNA DESC, A.G_TZZPC", {"2", "1", "3", "4"}},
        {labels + "A.LZZST = SD_.G_TZZPC ORDER BY TEQ_A.TEQNA, A.G_TZZPC", {"2", "4", "3", "1"}},
        {labels + "A.LZZST = SD_.G_TZZPC ORDER BY NA DESC, LZZIC", {"1", "4", "2", "3"}},
        {labels + "A.LZZST = SD_.G_TZZPC WHERE TEQ_A.TEQNA IS NULL ORDER BY A.G_TZZPC DESC", {"4", "2"}},
        // SD_ joined through the end A's equipment, which its condition names.
        {labels + "TEQ.G_TZZPC = SD_.G_TZZPC ORDER BY SD_.NA, A.G_TZZPC", {"3", "4", "2", "1"}},
        {labels + "TEQ.G_TZZPC = SD_.G_TZZPC ORDER BY A.LZZIC DESC", {"3", "2", "1", "4"}},
        // A join on a field that is no key adds a row for each label of the same number.
        {"SELECT A.LZZUN, B.LZZUN FROM A LEFT JOIN A AS B ON B.LZZIN = A.LZZIN ORDER BY A.G_TZZPC DESC",
         {"4", "4", "3", "3", "2", "2", "1", "1"}},
        {"SELECT A.LZZUN FROM A INNER JOIN TEQ ON A.LZZAPPI = TEQ.G_TZZPC ORDER BY A.G_TZZPC", {"1", "2"}},
    };
    for (const auto& c : cases) {
        auto rs = db->OpenRecordset(c.sql, dbOpenDynaset);
        QStringList units;
        for (; !rs->EOF_(); rs->MoveNext())
            units << rs->Fields(0).Value().toString();
        EXPECT_EQ(units, c.units) << c.sql.toStdString();
    }
}

// Sorted by a joined field, the records keep their places while the joined row is edited and
// labels are added and deleted, and take the new order when queried again.
TEST_F(RecordsetTest, RecordsSortedByAJoinedFieldKeepTheirPlacesThroughChanges)
{
    addJoinTables();
    db->Execute("UPDATE A SET LZZBPPI = 1 WHERE LZZUN = 3", dbFailOnError);
    auto rs = db->OpenRecordset(
        "SELECT A.*, TEQ.TEQNA, TEQ_A.TEQNA, SD_.NA FROM ((A LEFT JOIN TEQ ON A.LZZAPPI = TEQ.G_TZZPC) "
        "LEFT JOIN TEQ AS TEQ_A ON A.LZZBPPI = TEQ_A.G_TZZPC) LEFT JOIN SD_ ON A.LZZST = SD_.G_TZZPC "
        "ORDER BY TEQ.TEQNA DESC, A.G_TZZPC",
        dbOpenDynaset);
    const auto records = [&] {
        QStringList seen;
        const QByteArray current = rs->Bookmark();
        for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext())
            seen << text(rs, "LZZUN") + ":" + text(rs, "TEQ.TEQNA") + ":" + text(rs, "TEQ_A.TEQNA");
        rs->setBookmark(current);
        return seen;
    };
    EXPECT_EQ(records(), QStringList({"2:Rack 2:", "1:Rack 1:Rack 2", "3::Rack 1", "4::"}));

    rs->MoveNext();
    const QByteArray third = [&] {
        rs->MoveNext();
        const QByteArray bookmark = rs->Bookmark();
        rs->MovePrevious();
        return bookmark;
    }();
    rs->Edit();
    rs->Fields("TEQ.TEQNA").setValue("Rack 9");  // the equipment at end A of label 1, end B of label 3
    rs->Update();
    rs->AddNew();
    rs->Fields("LZZUN").setValue(5);
    rs->Fields("LZZAPPI").setValue(2);
    rs->Update();
    rs->MoveFirst();
    rs->Delete();
    rs->MoveNext();
    EXPECT_EQ(records(), QStringList({"1:Rack 9:Rack 2", "3::Rack 9", "4::", "5:Rack 2:"}));
    rs->setBookmark(third);
    EXPECT_EQ(text(rs, "LZZUN"), "3");
    EXPECT_EQ(rs->AbsolutePosition(), 1);

    rs->Requery();
    EXPECT_EQ(records(), QStringList({"1:Rack 9:Rack 2", "5:Rack 2:", "3::Rack 9", "4::"}));
}

TEST_F(RecordsetTest, AJoinToTheManySideKeysEachJoinedRow)
{
    addJoinTables();
    db->Execute("UPDATE A SET LZZAPPI = 1", dbFailOnError);
    auto rs = db->OpenRecordset(
        "SELECT TEQ.TEQNA, A.LZZUN FROM TEQ LEFT JOIN A ON A.LZZAPPI = TEQ.G_TZZPC "
        "ORDER BY TEQ.TEQNA, A.LZZUN");
    QStringList rows;
    for (; !rs->EOF_(); rs->MoveNext())
        rows << text(rs, "TEQNA") + "/" + text(rs, "LZZUN");
    EXPECT_EQ(rows, QStringList({"Rack 1/1", "Rack 1/2", "Rack 1/3", "Rack 1/4", "Rack 2/"}));
}

TEST_F(RecordsetTest, SeekFindsByTheCurrentIndex)
{
    auto rs = db->OpenRecordset("A", dbOpenTable);
    EXPECT_DAO_ERROR(rs->Seek("=", {2}), err::InvalidArgument);
    rs->setIndex("ByUN");
    rs->Seek("=", {3});
    EXPECT_FALSE(rs->NoMatch());
    EXPECT_EQ(text(rs, "LZZIC"), "gamma");
    rs->Seek(">", {3});
    EXPECT_EQ(rs->Fields("LZZUN").Value().toInt(), 4);
    rs->Seek("<", {3});
    EXPECT_EQ(rs->Fields("LZZUN").Value().toInt(), 2);
    rs->Seek("=", {9});
    EXPECT_TRUE(rs->NoMatch());
}

TEST_F(RecordsetTest, QueriesRunOrOpenAndCloseWithTheirDatabase)
{
    auto action = db->CreateQueryDef("", "UPDATE A SET LZZIN = 5 WHERE LZZPR = True");
    action->Execute(dbFailOnError);
    EXPECT_EQ(action->RecordsAffected(), 2);
    EXPECT_DAO_ERROR(action->OpenRecordset(), err::InvalidOperation);
    EXPECT_EQ(scalar(*db, "SELECT count(*) FROM A WHERE LZZIN = 5").toInt(), 2);

    auto rs = db->CreateQueryDef("", "SELECT * FROM A WHERE LZZIN = 5")->OpenRecordset();
    EXPECT_EQ(rs->RecordCount(), 2);
    db->Close();
    EXPECT_DAO_ERROR(rs->MoveNext(), err::ObjectInvalid);
}
