#include "platform/dao/InsertValues.h"


namespace dao {

namespace {

// The end of the quoted literal opening at `open` (quotes doubled inside), or -1.
qsizetype QuotedEnd(const QString& sql, qsizetype open)
{
    const QChar quote = sql[open];
    for (qsizetype i = open + 1; i < sql.size(); ++i) {
        if (sql[i] != quote)
            continue;
        if (i + 1 < sql.size() && sql[i + 1] == quote) {
            ++i;
            continue;
        }
        return i + 1;
    }
    return -1;
}

qsizetype NumberEnd(const QString& sql, qsizetype start)
{
    qsizetype i = start;
    while (i < sql.size() && sql[i].isDigit())
        ++i;
    if (i < sql.size() && sql[i] == '.') {
        ++i;
        while (i < sql.size() && sql[i].isDigit())
            ++i;
    }
    return i;
}

qsizetype SkipSpaces(const QString& sql, qsizetype i)
{
    while (i < sql.size() && sql[i].isSpace())
        ++i;
    return i;
}

// A literal that is a whole value: `start` and `end` bound it, a comma or parenthesis each side.
bool IsWholeValue(const QString& sql, qsizetype start, qsizetype end)
{
    qsizetype before = start - 1;
    while (before >= 0 && sql[before].isSpace())
        --before;
    const qsizetype after = SkipSpaces(sql, end);
    return before >= 0 && (sql[before] == '(' || sql[before] == ',') && after < sql.size()
           && (sql[after] == ',' || sql[after] == ')');
}

// Just after the "(" of "INSERT INTO <table> [(<fields>)] VALUES (", or -1.
qsizetype ValuesListStart(const QString& sql)
{
    const qsizetype start = SkipSpaces(sql, 0);
    if (!QStringView(sql).mid(start).startsWith(QLatin1String("INSERT"), Qt::CaseInsensitive))
        return -1;
    const qsizetype values = sql.indexOf(QLatin1String("VALUES"), start, Qt::CaseInsensitive);
    if (values < 0 || QStringView(sql).left(values).contains(u'\'') || QStringView(sql).left(values).contains(u'"'))
        return -1;
    const qsizetype open = SkipSpaces(sql, values + 6);
    if (!sql[values - 1].isSpace() && sql[values - 1] != ')')
        return -1;
    return open < sql.size() && sql[open] == '(' ? open + 1 : -1;
}

}  // namespace

std::optional<ParameterisedInsert> ParameteriseInsertValues(const QString& jetSql)
{
    const qsizetype valuesStart = ValuesListStart(jetSql);
    if (valuesStart < 0)
        return std::nullopt;
    ParameterisedInsert insert;
    insert.text.reserve(jetSql.size());
    insert.text = jetSql.left(valuesStart);
    int depth = 1;
    qsizetype i = valuesStart;
    qsizetype copied = i;
    while (i < jetSql.size() && depth > 0) {
        const QChar c = jetSql[i];
        qsizetype end = -1;
        QVariant value;
        if (c == '\'' || c == '"') {
            end = QuotedEnd(jetSql, i);
            if (end < 0)
                return std::nullopt;
            QString text = jetSql.mid(i + 1, end - i - 2);
            if (text.contains(c))
                text.replace(QString(2, c), QString(c));
            value = text;
        } else if (c.isDigit() && (i == 0 || !(jetSql[i - 1].isLetterOrNumber() || jetSql[i - 1] == '_'))) {
            end = NumberEnd(jetSql, i);
            const QString digits = jetSql.mid(i, end - i);
            value = digits.contains('.') ? QVariant(digits.toDouble()) : QVariant(digits.toLongLong());
            if (end < jetSql.size() && (jetSql[end].isLetter() || jetSql[end] == '_'))
                return std::nullopt;  // 1e5, 12abc: left to the translator
        } else {
            depth += c == '(' ? 1 : c == ')' ? -1 : 0;
            ++i;
            continue;
        }
        if (depth == 1 && IsWholeValue(jetSql, i, end)) {
            insert.text += QStringView(jetSql).mid(copied, i - copied);
            insert.text += QLatin1Char('?');
            insert.values << value;
            copied = end;
        }
        i = end;
    }
    const QString rest = jetSql.mid(i).trimmed();
    if (depth != 0 || !(rest.isEmpty() || rest == QLatin1String(";")) || insert.values.isEmpty())
        return std::nullopt;
    insert.text += QStringView(jetSql).mid(copied, i - copied);
    return insert;
}

}  // namespace dao
