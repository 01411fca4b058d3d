#include "platform/dao/Connection.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <sqlite3.h>

#include "platform/dao/DaoErrors.h"
#include "platform/dao/JetSql.h"
#include "platform/dao/JetTypes.h"

namespace dao {

namespace {
// How long a statement waits for a lock that another connection holds briefly.
constexpr int BusyTimeoutMs = 3000;
// Statements kept per connection before the oldest are dropped.
constexpr int MaxKeptStatements = 200;
}  // namespace

Statement::Statement(sqlite3* db, sqlite3_stmt* stmt, bool owned) : db_(db), stmt_(stmt), owned_(owned) {}

Statement::Statement(Statement&& other) noexcept : db_(other.db_), stmt_(other.stmt_), owned_(other.owned_)
{
    other.stmt_ = nullptr;
}

Statement::~Statement()
{
    if (!stmt_)
        return;
    if (owned_) {
        sqlite3_finalize(stmt_);
        return;
    }
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

Statement& Statement::bind(int index, const QVariant& value)
{
    BindValue(stmt_, index, value);
    return *this;
}

Statement& Statement::bindAll(const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i)
        BindValue(stmt_, i + 1, values[i]);
    return *this;
}

bool Statement::step()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    VbError error = SqliteError(db_, rc);
    sqlite3_reset(stmt_);
    throw error;
}

int Statement::run()
{
    while (step()) {
    }
    return sqlite3_changes(db_);
}

int Statement::columnCount() const
{
    return sqlite3_column_count(stmt_);
}

QString Statement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(stmt_, column));
}

QVariant Statement::value(int column) const
{
    return ColumnValue(stmt_, column);
}

qint64 Statement::int64(int column) const
{
    return sqlite3_column_int64(stmt_, column);
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

bool Statement::isReadOnly() const
{
    return sqlite3_stmt_readonly(stmt_) != 0;
}

Connection::Connection(const QString& path, bool readOnly, bool create) : path_(path), readOnly_(readOnly)
{
    int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (create)
        flags |= SQLITE_OPEN_CREATE;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw DaoError(err::CannotOpen, path);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, BusyTimeoutMs);
    RegisterJetFunctions(db_);
}

Connection::~Connection()
{
    clearStatements();
    sqlite3_close_v2(db_);
}

sqlite3_stmt* Connection::compile(const QString& sql, unsigned flags) const
{
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v3(db_, text.constData(), int(text.size()), flags, &stmt, &tail);
    if (rc != SQLITE_OK)
        throw SqliteError(db_, rc);
    const QByteArray rest = QByteArray(tail).trimmed();
    if (!rest.isEmpty() && rest != ";") {
        sqlite3_finalize(stmt);
        throw DaoError(err::CharactersAfterEnd);
    }
    if (!stmt)
        throw DaoError(err::SyntaxError, sql);
    return stmt;
}

Statement Connection::prepare(const QString& sql)
{
    if (sqlite3_stmt* kept = statements_.value(sql))
        return Statement(db_, kept, false);
    if (statements_.size() >= MaxKeptStatements)
        clearStatements();
    sqlite3_stmt* stmt = compile(sql, SQLITE_PREPARE_PERSISTENT);
    statements_.insert(sql, stmt);
    return Statement(db_, stmt, false);
}

Statement Connection::prepareOnce(const QString& sql)
{
    return Statement(db_, compile(sql, 0), true);
}

void Connection::exec(const QString& sql)
{
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &message);
    sqlite3_free(message);
    if (rc != SQLITE_OK)
        throw SqliteError(db_, rc);
}

void Connection::clearStatements()
{
    for (sqlite3_stmt* stmt : std::as_const(statements_))
        sqlite3_finalize(stmt);
    statements_.clear();
}

qint64 Connection::changeStamp()
{
    Statement version = prepare(QStringLiteral("PRAGMA data_version"));
    version.step();
    return (version.int64(0) << 32) ^ sqlite3_total_changes64(db_);
}

qint64 Connection::schemaVersion()
{
    Statement version = prepare(QStringLiteral("PRAGMA schema_version"));
    version.step();
    return version.int64(0);
}

}  // namespace dao
