/*
 * Converts field values between QVariant and what SQLite holds, and maps field types to declared
 * column types and back. On the way in, StorageValue() brings a value into its field's stored form
 * and BindValue() hands it to a statement; on the way out, ColumnValue() takes the raw column and
 * JetValue() turns it into the field's type. Both directions read date texts through
 * ParseDateText() and share one stored date format. Nothing is remembered between calls. A value
 * that StorageValue() cannot convert raises a DaoError carrying the field's name.
 */
#include "platform/dao/JetTypes.h"

#include <QDateTime>
#include <QRegularExpression>
#include <cmath>
#include <sqlite3.h>
#include <utility>

#include "platform/dao/DaoConstants.h"
#include "platform/dao/DaoErrors.h"
#include "platform/dao/JetSqlLexer.h"
#include "platform/vb/VbConvert.h"

namespace dao {

namespace {

// Writing a date and reading it back both depend on this pattern, and StoredDateTime() has the
// same positions written into its indexes, so the two must change together.
const QString StoredDateFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// The day Jet counts times of day from.
const QDate TimeOnlyDate(1899, 12, 30);

// Gives nullopt for blank text, for a word and for a type with no conversion to double. Text is
// trimmed first, so " 12.5 " gives 12.5.
std::optional<double> ParseNumber(const QVariant& value)
{
    bool ok = false;
    double number = 0;
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        number = text.toDouble(&ok);
        if (!ok && text.isEmpty())
            return std::nullopt;
    } else if (value.typeId() == QMetaType::Bool) {
        // QVariant's own conversion would make true 1, while a Yes/No field counts it as -1.
        return value.toBool() ? -1.0 : 0.0;
    } else {
        number = value.toDouble(&ok);
    }
    return ok ? std::optional<double>(number) : std::nullopt;
}

// A text in the stored form ("yyyy-MM-dd HH:mm:ss"), read field by field: the form every
// Date/Time value is written in, so the one read most.  Nothing for any other text.
std::optional<QDateTime> StoredDateTime(QStringView text)
{
    // The length test comes first because the fixed indexes here and below reach up to 18.
    if (text.size() != 19 || text[4] != u'-' || text[7] != u'-' || text[10] != u' ' || text[13] != u':'
        || text[16] != u':')
        return std::nullopt;
    const auto number = [text](int from, int digits) {
        int value = 0;
        for (int i = from; i < from + digits; ++i) {
            if (!text[i].isDigit())
                return -1;
            value = value * 10 + text[i].digitValue();
        }
        return value;
    };
    const QDate date(number(0, 4), number(5, 2), number(8, 2));
    const int hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
    // The right shape does not make a date: "2023-02-30 10:00:00" passes the separator test and is
    // turned away here.
    if (!date.isValid() || !QTime::isValid(hour, minute, second, 0))
        return std::nullopt;
    return QDateTime(date, QTime(hour, minute, second));
}

}  // namespace

// Tries the stored form, then a # literal, then CDate(), then the literal reading without marks.
// The order settles ambiguous texts: "#03/04/2020#" is read month first as 4 March, while the bare
// "03/04/2020" reaches CDate() first and is read day first as 3 April.
std::optional<QDateTime> ParseDateText(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (auto stored = StoredDateTime(trimmed))
        return stored;
    // More than two characters are required so that "##" is not taken for a literal. Once the
    // marks match, the literal reading is final: if it fails, CDate() is not tried.
    if (trimmed.size() > 2 && trimmed.startsWith(u'#') && trimmed.endsWith(u'#')) {
        const QString stored = jetsql::DateLiteralText(trimmed.mid(1, trimmed.size() - 2));
        if (stored.isEmpty())
            return std::nullopt;
        return QDateTime::fromString(stored, StoredDateFormat);
    }
    // An exception is an ordinary outcome here and means only that the month-first reading below
    // gets its turn.
    try {
        return CDate(trimmed);
    } catch (const VbError&) {
    }
    const QString stored = jetsql::DateLiteralText(trimmed);
    if (stored.isEmpty())
        return std::nullopt;
    return QDateTime::fromString(stored, StoredDateFormat);
}

// Only the Binary and Text names have a %1 to fill: size 50 gives "TEXT(50)", and a size of 0 or
// less gives "TEXT(255)". The size must be written, because ParseDeclaredType() reads a bare TEXT
// as Memo. A type outside the table raises InvalidArgument.
QString DeclaredType(int type, int size)
{
    static constexpr std::pair<int, const char*> kDeclared[] = {
        {dbBoolean, "BIT"},       {dbByte, "TINYINT"},  {dbInteger, "SMALLINT"},      {dbLong, "INTEGER"},
        {dbCurrency, "CURRENCY"}, {dbSingle, "REAL"},   {dbDouble, "DOUBLE"},         {dbDate, "DATETIME"},
        {dbBinary, "BINARY(%1)"}, {dbText, "TEXT(%1)"}, {dbLongBinary, "LONGBINARY"}, {dbMemo, "LONGTEXT"},
        {dbGUID, "GUID"}};
    for (const auto& [declared, name] : kDeclared)
        if (declared == type)
            return type == dbBinary || type == dbText ? QString::fromLatin1(name).arg(size > 0 ? size : 255)
                                                      : QString::fromLatin1(name);
    throw DaoError(err::InvalidArgument);
}

// Each name DeclaredType() writes must stay in this map, or existing columns would come back as
// another type. The further names cover tables declared in other dialects.
JetColumnType ParseDeclaredType(const QString& declared)
{
    // Takes the first word and, if one follows directly, a single number in parentheses; the rest
    // is ignored. "varchar(50) NOT NULL" gives VARCHAR and 50, while "DECIMAL(10,2)" gives only
    // DECIMAL, since the comma stops the size from matching.
    static const QRegularExpression sized(QStringLiteral("^\\s*(\\w+)\\s*(?:\\(\\s*(\\d+)\\s*\\))?"));
    const auto match = sized.match(declared);
    const QString name = match.captured(1).toUpper();
    // A missing size converts to 0, which the TEXT rule below relies on.
    const int size = match.captured(2).toInt();
    static const QHash<QString, int> types = {
        {"BIT", dbBoolean},
        {"YESNO", dbBoolean},
        {"BOOLEAN", dbBoolean},
        {"LOGICAL", dbBoolean},
        {"TINYINT", dbByte},
        {"BYTE", dbByte},
        {"SMALLINT", dbInteger},
        {"SHORT", dbInteger},
        {"INTEGER", dbLong},
        {"INT", dbLong},
        {"LONG", dbLong},
        {"COUNTER", dbLong},
        {"AUTOINCREMENT", dbLong},
        {"CURRENCY", dbCurrency},
        {"MONEY", dbCurrency},
        {"REAL", dbSingle},
        {"SINGLE", dbSingle},
        {"DOUBLE", dbDouble},
        {"FLOAT", dbDouble},
        {"NUMERIC", dbDouble},
        {"NUMBER", dbDouble},
        {"DATETIME", dbDate},
        {"DATE", dbDate},
        {"TIME", dbDate},
        {"TIMESTAMP", dbDate},
        {"BINARY", dbBinary},
        {"VARBINARY", dbBinary},
        {"TEXT", dbText},
        {"VARCHAR", dbText},
        {"CHAR", dbText},
        {"STRING", dbText},
        {"LONGBINARY", dbLongBinary},
        {"BLOB", dbLongBinary},
        {"IMAGE", dbLongBinary},
        {"OLEOBJECT", dbLongBinary},
        {"LONGTEXT", dbMemo},
        {"MEMO", dbMemo},
        {"NOTE", dbMemo},
        {"GUID", dbGUID},
    };
    int type = types.value(name, 0);
    if (type == dbText && size == 0)
        type = (name == QLatin1String("TEXT")) ? dbMemo : dbText;  // SQLite's own TEXT is unbounded
    // A column declared without any type reads as Memo, an unknown name such as DECIMAL as Double.
    if (type == 0)
        type = name.isEmpty() ? dbMemo : dbDouble;
    // The declared number counts only for Text and Binary; "INTEGER(10)" still has the size 4.
    return {type, type == dbText || type == dbBinary ? size : FixedSizeOf(type)};
}

// Types whose length varies (Text, Memo, Binary, Long binary) fall to the default and give 0.
int FixedSizeOf(int type)
{
    switch (type) {
    case dbBoolean:
        return 1;
    case dbByte:
        return 1;
    case dbInteger:
        return 2;
    case dbLong:
        return 4;
    case dbCurrency:
        return 8;
    case dbSingle:
        return 4;
    case dbDouble:
        return 8;
    case dbDate:
        return 8;
    case dbGUID:
        return 16;
    default:
        return 0;
    }
}

bool IsTextType(int type) { return type == dbText || type == dbMemo; }

// Yes/No belongs here because it is stored as a whole number, and IsNumericType() therefore
// accepts it too.
bool IsIntegerType(int type) { return type == dbByte || type == dbInteger || type == dbLong || type == dbBoolean; }

bool IsNumericType(int type)
{
    return IsIntegerType(type) || type == dbCurrency || type == dbSingle || type == dbDouble;
}

// The format ends at whole seconds, so fractions are cut and not rounded: 10:00:00.900 is stored
// as 10:00:00.
QString DateTimeStorageText(const QDateTime& value) { return value.toString(StoredDateFormat); }

void BindValue(sqlite3_stmt* stmt, int index, const QVariant& value)
{
    // A null variant of text or byte array type is not bound as NULL but goes on as empty text or
    // an empty blob, which keeps "empty" apart from "no value".
    if (value.isNull() && value.typeId() != QMetaType::QString && value.typeId() != QMetaType::QByteArray) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        sqlite3_bind_int(stmt, index, value.toBool() ? -1 : 0);
        break;
    case QMetaType::Int:
        sqlite3_bind_int(stmt, index, value.value<int>());
        break;
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        sqlite3_bind_int64(stmt, index, value.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(stmt, index, value.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // SQLITE_TRANSIENT makes SQLite take its own copy; `bytes` is gone at the end of this
        // block, before the statement runs.
        sqlite3_bind_blob64(stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QDateTime:
        // Dates go round again as text and end in the default branch, so they are bound exactly as
        // StorageValue() would write them.
        BindValue(stmt, index, DateTimeStorageText(value.toDateTime()));
        break;
    case QMetaType::QDate:
        BindValue(stmt, index, DateTimeStorageText(QDateTime(value.toDate(), QTime(0, 0))));
        break;
    case QMetaType::QTime:
        // A time alone needs a day to fit the stored form: 14:30 becomes "1899-12-30 14:30:00".
        BindValue(stmt, index, DateTimeStorageText(QDateTime(TimeOnlyDate, value.toTime())));
        break;
    default: {
        const QString text = value.toString();
        if (text.isEmpty()) {
            // Bound as it stands, where a copy would cost an allocation for nothing.
            sqlite3_bind_text64(stmt, index, "", 0, SQLITE_STATIC, SQLITE_UTF8);
            break;
        }
        const QByteArray utf8 = text.toUtf8();
        sqlite3_bind_text64(stmt, index, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
        break;
    }
    }
}

// The text and blob pointers belong to SQLite and last only until the statement moves on, so both
// are copied into Qt types here.
QVariant ColumnValue(sqlite3_stmt* stmt, int column)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, column));
    case SQLITE_TEXT: {
        // The text is fetched before its length is asked for, because sqlite3_column_text() may
        // convert the value to UTF-8 and so change the byte count.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(stmt, column)));
    }
    case SQLITE_BLOB: {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, column));
        return QVariant(QByteArray(bytes, sqlite3_column_bytes(stmt, column)));
    }
    default:
        return QVariant();
    }
}

namespace {

// The whole numbers a Byte, Integer or Long field holds.
bool InFieldRange(qlonglong number, int type)
{
    switch (type) {
    case dbByte:
        return number >= 0 && number <= 255;
    case dbInteger:
        return number >= -32768 && number <= 32767;
    default:
        return number >= -2147483648LL && number <= 2147483647LL;
    }
}

// The number `value` holds; a conversion error of `field` when it holds none.
double NumberOf(const QVariant& value, const QString& field)
{
    const auto number = ParseNumber(value);
    if (!number)
        throw DaoError(err::ConversionError, field);
    return *number;
}

}  // namespace

// Reads leniently: apart from whole numbers out of range, a value that does not fit its field is
// passed on and not refused.
QVariant JetValue(QVariant stored, int type, const QString& field)
{
    if (stored.typeId() != QMetaType::QString && stored.typeId() != QMetaType::QByteArray && stored.isNull())
        return QVariant();
    switch (type) {
    case dbBoolean:
        // Any non-zero number counts as True, so a 1 written by another tool also reads as -1.
        return QVariant(stored.toLongLong() != 0 ? -1 : 0);
    case dbByte:
    case dbInteger:
    case dbLong:
        // ColumnValue() delivers whole numbers as LongLong; a value of another kind in such a
        // column is returned unchanged.
        if (stored.typeId() == QMetaType::LongLong) {
            // A number its field cannot hold (a file written by other means) is never wrapped.
            const qlonglong number = stored.toLongLong();
            if (!InFieldRange(number, type))
                throw DaoError(err::NumericOverflow, field);
            return QVariant(int(number));
        }
        return stored;
    case dbCurrency:
    case dbSingle:
    case dbDouble:
        // SQLite may keep a whole amount in a CURRENCY column as an integer, so 5.0 can come back
        // as 5 and has to be made a double again.
        if (stored.typeId() == QMetaType::LongLong || stored.typeId() == QMetaType::Double)
            return QVariant(stored.toDouble());
        return stored;
    case dbDate:
        if (stored.typeId() == QMetaType::QString) {
            if (auto parsed = ParseDateText(stored.toString()))
                return QVariant(*parsed);
        }
        // Text that is no date stays text, so one odd value does not make the row unreadable.
        return stored;
    case dbText:
    case dbMemo:
        if (stored.typeId() == QMetaType::QString)
            return stored;
        return stored.typeId() == QMetaType::QByteArray ? QVariant(QString::fromUtf8(stored.toByteArray()))
                                                        : QVariant(stored.toString());
    default:
        return stored;
    }
}

QVariant StorageValue(const QVariant& value, int type, const QString& field)
{
    // An invalid variant is Null for every type. A variant that is valid but null is Null too,
    // except for Text and Memo fields and byte arrays, which go on to the conversion below.
    if (!value.isValid() || (value.isNull() && !IsTextType(type) && value.typeId() != QMetaType::QByteArray))
        return QVariant();
    switch (type) {
    case dbBoolean: {
        // Numbers are tried before words: "2" gives -1 and "0" gives 0, then "True" and "False"
        // are matched in any case. Anything else, blank text included, raises ConversionError.
        const auto number = ParseNumber(value);
        if (!number) {
            const QString word = value.toString().trimmed();
            if (word.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
                return QVariant(qlonglong(-1));
            if (word.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
                return QVariant(qlonglong(0));
            throw DaoError(err::ConversionError, field);
        }
        return QVariant(qlonglong(*number != 0 ? -1 : 0));
    }
    case dbByte:
    case dbInteger:
    case dbLong: {
        const double rounded = std::nearbyint(NumberOf(value, field));  // half to even, as the platform rounds
        // Tested after rounding and before the cast: 2147483647.4 rounds down and fits,
        // 2147483647.5 rounds to 2147483648 and overflows.
        if (rounded < -2147483648.0 || rounded > 2147483647.0)
            throw DaoError(err::NumericOverflow, field);
        return QVariant(qlonglong(rounded));
    }
    case dbCurrency:
    case dbSingle:
    case dbDouble:
        return QVariant(NumberOf(value, field));
    case dbDate: {
        switch (value.typeId()) {
        case QMetaType::QDateTime:
            return DateTimeStorageText(value.toDateTime());
        case QMetaType::QDate:
            return DateTimeStorageText(QDateTime(value.toDate(), QTime(0, 0)));
        case QMetaType::QTime:
            return DateTimeStorageText(QDateTime(TimeOnlyDate, value.toTime()));
        default:
            // Other kinds of value are judged by their text, and here, unlike in JetValue(), text
            // that is no date raises an error.
            if (auto parsed = ParseDateText(value.toString()))
                return DateTimeStorageText(*parsed);
            throw DaoError(err::ConversionError, field);
        }
    }
    case dbText:
    case dbMemo:
        // QVariant would spell a Boolean "true" or "false" in lower case.
        if (value.typeId() == QMetaType::Bool)
            return QVariant(value.toBool() ? QStringLiteral("True") : QStringLiteral("False"));
        return QVariant(value.toString());
    case dbLongBinary:
    case dbBinary:
        return QVariant(value.toByteArray());
    default:
        return value;
    }
}

}  // namespace dao
