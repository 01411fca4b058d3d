/*
 * Turns a slot's sort and find choices into SQL text. The tables pair each caption with an SQL
 * fragment, and the settings name their entries by position. SortSQLBuild joins the fixed select
 * text and the order text into the record source; FindSQLBuild makes the criteria, without a WHERE
 * word, from either the rows or a preset. The fragments carry their own blanks, so the builders
 * can join them directly. A position outside its table throws from entry(), which leaves the text
 * being built unassigned.
 */
#include "labels/cid/M_SortFind.h"

#include "core/data/M_XStrings.h"
#include "platform/vb/VbError.h"

namespace {

// The tie-break that keeps labels of equal keys in the order they were made.
const QString kTieBreak = QStringLiteral(" ,A.G_TZZPC ASC");

// The entry `index` of a vocabulary table; an index outside it is a run-time error.
template <typename Table>
auto& entry(Table& table, int index)
{
    // The test comes before the cast because a negative index would become a huge unsigned one,
    // and operator[] of std::array does not check.
    if (index < 0 || index >= int(table.size()))
        throw VbError(vbErr::SubscriptOutOfRange);
    return table[std::size_t(index)];
}

std::array<SortFindTerm, SortFindFieldCount> sortFindFields()
{
    // Sort and find settings store row positions, so moving or inserting a row changes what saved
    // settings mean. The "containing" preset searches the rows up to Comment 5, so the order also
    // decides what it covers.
    static const char* const kFields[SortFindFieldCount][2] = {
        {"END A Equipment", "TEQ.TEQNA"},
        {"END A Termination", "LZZAD"},
        {"END A Connector", "LZZAC"},
        {"END A Atributes", "LZZAA"},
        {"Signal Flow", "LZZPDIR"},
        {"Signal Type", "SD_.NA"},
        {"END B Equipment", "TEQ_A.TEQNA"},
        {"END B Termination", "LZZBD"},
        {"END B Connector", "LZZBC"},
        {"END B Atributes", "LZZBA"},
        {"Cable ID", "LZZIC"},
        {"Cable ID - Text 1", "LZZIT1"},
        {"Cable ID Number", "LZZIN"},
        {"Cable ID - Text 2", "LZZIT2"},
        {"Comment 1", "LZZC1"},
        {"Comment 2", "LZZC2"},
        {"Comment 3", "LZZC3"},
        {"Comment 4", "LZZC4"},
        {"Comment 5", "LZZC5"},
        {"Cable Type", "LZZCT"},
        {"Cable Length", "LZZCL"},
        {"Date", "LZZDA"},
        {"Time", "LZZTI"},
        {"Layout", "LZZLY"},
        {"Label Type", "LZZTY"},
        {"Printed", "LZZPR"},
        {"Reported", "LZZRE"},
        {"Deleted", "LZZDE"},
        {"Tagged", "LZZTA"},
        {"Record ID", "A.G_TZZPC"},
    };
    std::array<SortFindTerm, SortFindFieldCount> fields;
    for (int row = 0; row < SortFindFieldCount; ++row)
        fields[row] = {kFields[row][0], " " + QLatin1String(kFields[row][1]) + " "};
    return fields;
}

std::array<SortFindTerm, 12> findTypePresets()
{
    static const char* const kStocks[12][2] = {
        {"KT7-W", "White"},  {"KT7-R", "Red"},          {"KT7-G", "Green"},       {"KT7-B", "Blue"},
        {"KT7-O", "Orange"}, {"KT7-Y", "Yellow"},       {"KT7-P", "Pink"},        {"KT7-M", "Mist"},
        {"KT7-T", "Tan"},    {"KT7-W/L", "White Long"}, {"KT7-B/L", "Blue Long"}, {"KT7-Y/L", "Yellow Long"},
    };
    std::array<SortFindTerm, 12> presets;
    for (int row = 0; row < 12; ++row) {
        // The code serves both texts: KT7-W gives the caption "KT7-W - White" and the criterion "
        // LZZTY = 'KT7-W' ".
        const QString code = QLatin1String(kStocks[row][0]);
        presets[row] = {code + " - " + QLatin1String(kStocks[row][1]), " LZZTY = '" + code + "' "};
    }
    return presets;
}

}  // namespace

const std::array<SortFindTerm, SortFindFieldCount> gSortFindFields = sortFindFields();
const std::array<SortFindTerm, 2> gSortDirs = {{{"Ascending", "ASC"}, {"Descending", "DESC"}}};
const std::array<QString, 2> gSortJoins = {QString(), QStringLiteral("Then By")};
const std::array<SortFindTerm, 3> gFindJoins = {{{"", ""}, {"AND", " AND "}, {"OR", " OR "}}};
// The underscore marks where the user's text goes: "_*" with AB becomes AB*. The last four tests
// use the opposite operator, so "is NOT <" becomes >=.
const std::array<FindTest, 16> gFindTests = {{
    {"Equals", " = ", "_"},
    {"Contains", " LIKE ", "*_*"},
    {"Starts With", " LIKE ", "_*"},
    {"Ends With", " LIKE ", "*_"},
    {"is <", " < ", ""},
    {"is >", " > ", ""},
    {"is <=", " <= ", ""},
    {"is >=", " >= ", ""},
    {"Does NOT Equal", " <> ", "_"},
    {"Does NOT Contain", " NOT LIKE ", "*_*"},
    {"Does NOT Start With", " NOT LIKE ", "_*"},
    {"Does NOT End With", " NOT LIKE ", "*_"},
    {"is NOT <", " >= ", ""},
    {"is NOT >", " <= ", ""},
    {"is NOT <=", " > ", ""},
    {"is NOT >=", " < ", ""},
}};
const std::array<SortFindTerm, 10> gFindStatusPresets = {{
    {"Printed", " LZZPR = TRUE "},
    {"Reported", " LZZRE = TRUE "},
    {"Deleted", " LZZDE = TRUE "},
    {"Tagged", " LZZTA = TRUE "},
    {"Unique OK", " LZZUN = 0 "},
    {"NOT Printed", " LZZPR = FALSE "},
    {"NOT Reported", " LZZRE = FALSE "},
    {"NOT Deleted", " LZZDE = FALSE "},
    {"NOT Tagged", " LZZTA = FALSE "},
    {"NOT Unique Fields", " NOT LZZUN = 0 "},
}};
const std::array<SortFindTerm, 12> gFindTypePresets = findTypePresets();
const std::array<SortFindTerm, 2> gFindBoolValues = {{{"TRUE", " TRUE "}, {"FALSE", " FALSE "}}};
const std::array<SortFindTerm, 3> gFindFlowValues = {{{"A To/From B", " 0 "}, {"A to B", " 1 "}, {"B to A", " 2 "}}};

namespace {

bool isLikeTest(const FindTest& test) { return test.SQL.contains(QLatin1String("LIKE")); }

// Writes field, test and value in that order, with MatchMode choosing the kind of value. Field 12,
// test 5 and the number 42 give LZZIN > 42, apart from extra blanks.
QString findRowSQL(const FindRow& row)
{
    const FindTest& test = entry(gFindTests, row.TestIndex);
    QString sql = entry(gSortFindFields, row.FieldIndex).SQL + test.SQL;
    switch (row.MatchMode) {
    case 0: {
        // Only LIKE gives wildcards a meaning, so other tests compare the text as typed.
        // LikeLiteral must run before the pattern is filled in, or the pattern's own asterisks
        // would lose their effect too.
        const QString value = isLikeTest(test) ? LikeLiteral(row.MatchText) : row.MatchText;
        sql += " '" + XStrSQLQuote(XStrReplaceChar("_", test.Pattern, value)) + "' ";
        break;
    }
    case 1: {
        const std::optional<qint64> number = FindWholeNumber(row.MatchText);
        if (!number)
            throw VbError(vbErr::TypeMismatch, kFindNumberRefused);
        // The parsed number is written, not the typed text, because this value stands outside
        // quotes.
        sql += " " + QString::number(*number) + " ";
        break;
    }
    case 2:
        sql += " " + entry(gFindBoolValues, row.MatchIndex).SQL + " ";
        break;
    case 3:
        sql += " " + entry(gFindFlowValues, row.MatchIndex).SQL + " ";
        break;
    default:
        break;
    }
    return sql;
}

QString containingSQL(const QString& text)
{
    // The blank at the end of the pattern and the one that starts each field keep the bare "OR" of
    // the join apart from its neighbours.
    const QString pattern = "LIKE '*" + XStrSQLQuote(LikeLiteral(text)) + "*' ";
    QStringList terms;
    for (int row = 0; row < FindContainingFieldCount; ++row)
        terms << gSortFindFields[row].SQL + pattern;
    return terms.join("OR");
}

}  // namespace

const QString kFindNumberRefused = QStringLiteral("Find Value Must Be a Whole Number");

std::optional<qint64> FindWholeNumber(const QString& text)
{
    bool ok = false;
    // Empty text, 12.5 and numbers beyond 64 bits all fail the conversion and give no value.
    const qint64 number = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

QString SortSelectSQL()
{
    // TEQ is joined twice, once per cable end, so the second copy needs the alias TEQ_A. The left
    // joins keep labels that have no matching row. The sort fields refer to these table names, so
    // change both together.
    return QStringLiteral(
        "SELECT A.*, TEQ.TEQNA,TEQ.TEQCUNC,TEQ.TEQEQBC,TEQ.TEQEQFC,TEQ_A.TEQNA,TEQ_A.TEQCUNC,TEQ_A.TEQEQBC,"
        "TEQ_A.TEQEQFC,SD_.NA,SD_.AC,SD_.BC,SD_.[NO] from ((A LEFT JOIN TEQ ON A.LZZAPPI = TEQ.G_TZZPC) "
        "LEFT JOIN TEQ AS TEQ_A ON A.LZZBPPI = TEQ_A.G_TZZPC)  LEFT JOIN SD_ ON A.LZZST = SD_.G_TZZPC ");
}

QString SortOrderSQL(const SortSettings& sort)
{
    if (sort.TabIndex != 0) {
        auto keySQL = [](const SortKey& key) {
            return entry(gSortFindFields, key.FieldIndex).SQL + entry(gSortDirs, key.DirIndex).SQL;
        };
        QString order = "ORDER BY" + keySQL(sort.Keys[0]);
        // The join setting of the key before decides whether a key is used. A zero skips just the
        // next key: with joins 0 and 1 on the first two keys, the third still follows the first.
        for (std::size_t key = 1; key < sort.Keys.size(); ++key)
            if (sort.Keys[key - 1].JoinIndex != 0)
                order += "," + keySQL(sort.Keys[key]);
        return order;
    }

    const QString dir = " " + entry(gSortDirs, sort.PresetDir).SQL + " ";
    switch (sort.PresetKind) {
    case 0:
        return "ORDER BY LZZIN" + dir + kTieBreak;
    case 1:
        // The direction is repeated because SQL applies it to one column at a time. Descending
        // gives LZZIT1 DESC, LZZIN DESC, LZZIT2 DESC, then the tie-break, which stays ascending.
        return "ORDER BY LZZIT1" + dir + ", LZZIN" + dir + ", LZZIT2" + dir + kTieBreak;
    case 2:
        return "ORDER BY " + entry(gSortFindFields, sort.PresetField).SQL + dir + kTieBreak;
    case 3:
        return "ORDER BY A.G_TZZPC" + dir + kTieBreak;
    default:
        // Without an order text the record source is the select text alone, and the row order is
        // not defined.
        return QString();
    }
}

QString FindPresetSQL(qint16 presetMode, const QString& presetText, qint16 presetStatus, qint16 presetType)
{
    switch (presetMode) {
    case 1:
        return containingSQL(presetText);
    case 2:
        return entry(gFindStatusPresets, presetStatus).SQL;
    case 3:
        return entry(gFindTypePresets, presetType).SQL;
    default:
        return QString();
    }
}

QString FindRowsSQL(const std::array<FindRow, 4>& rows)
{
    // The first row is always written, so its field and test positions must be valid even when no
    // other row is joined.
    QString criteria = findRowSQL(rows[0]);
    for (std::size_t row = 1; row < rows.size(); ++row) {
        const qint16 join = rows[row - 1].JoinIndex;
        if (join == 0)
            continue;
        // No brackets are added, so AND binds tighter than OR: "a OR b AND c" is read as a OR (b
        // AND c).
        criteria += entry(gFindJoins, join).SQL + findRowSQL(rows[row]);
    }
    return criteria;
}

void SortSQLBuild(SortFindState& state)
{
    state.SelectText = SortSelectSQL();
    state.OrderText = SortOrderSQL(state.Sort);
    // Built last from the two texts above; if the order text throws, the previous record source
    // stays in place.
    state.RecordSource = state.SelectText + state.OrderText;
}

void FindSQLBuild(SortFindState& state)
{
    const FindSettings& find = state.Find;
    // A row without a whole number throws before the assignment, so FindWhere keeps its old text;
    // the settings loader catches this and rebuilds from default find settings.
    state.FindWhere = find.TabIndex != 0
                          ? FindRowsSQL(find.Rows)
                          : FindPresetSQL(find.PresetMode, find.PresetText, find.PresetStatus, find.PresetType);
}
