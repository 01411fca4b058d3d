/*
 * Runs SQL on SQLite connections: it compiles statements, keeps them for reuse, steps them and
 * raises failures as VbError. A Connection lends a kept statement to one Statement at a time and
 * has it back, reset, when that handle goes. Compiling and ordinary stepping first let go of the
 * process's open read, and stepping is refused once SQLite has rolled back the layer's
 * transaction. A commit hook counts commits for the process and for each file; the process count,
 * the file's data version and the connection's own row changes together tell callers when data may
 * have changed.
 */
#include "platform/dao/Connection.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <mutex>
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
// The pages a connection keeps in memory: enough for the rows of a large label table, which
// recordsets read by key in another order than the file's.
constexpr int CacheKiB = 16 * 1024;
// How long the file's data version is taken as known while no commit of this process came.
constexpr int FileStampMs = 100;

// Told when a statement starts to wait for a lock.
std::function<void(const QString&)> LockWaitNotice;

// The commits made through every connection of this process.
std::atomic<quint64> ProcessCommits{0};

// The commits that changed each file, made through the connections of this process.
struct FileCommits {
    // Guards byFile, because the commit hook runs on whichever thread commits.
    std::mutex lock;
    QHash<QString, quint64> byFile;
};
FileCommits& OwnFileCommits()
{
    static FileCommits commits;
    return commits;
}

// Makes the connection check the file's field rules, or leaves them unchecked.
void CheckRules(sqlite3* db, bool check) noexcept
{
    // The calls below go straight to the engine, past Connection::exec, so the open read has to be
    // let go here. The trigger switch covers the whole connection: triggers of the file that have
    // nothing to do with field rules rest as well.
    OpenRead::letGoOfAny();
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, check ? 1 : 0, nullptr);
    sqlite3_exec(db, check ? "PRAGMA ignore_check_constraints = OFF" : "PRAGMA ignore_check_constraints = ON", nullptr,
                 nullptr, nullptr);
}
}  // namespace

void SetLockWaitNotice(std::function<void(const QString& path)> notice) { LockWaitNotice = std::move(notice); }

void OpenRead::begin(OpenRead* read)
{
    letGoOfAny();
    open_ = read;
    // The number tells the timer whether its own read is still the open one. If read 7 has ended
    // and read 8 has begun before 7's timer fires, the timer finds 8 and leaves it to the timer of
    // its own.
    const quint64 opened = ++opened_;
    // Let go when control is back in the event loop, unless it was let go before.
    if (QCoreApplication* application = QCoreApplication::instance())
        QTimer::singleShot(0, application, [opened] {
            if (open_ && opened_ == opened)
                open_->letGo();
        });
}

void OpenRead::end(OpenRead* read)
{
    // A read that ends after another has begun must not clear the newer one.
    if (open_ == read)
        open_ = nullptr;
}

Statement::Statement(Connection& connection, sqlite3_stmt* stmt)
    : connection_(&connection), db_(connection.handle()), stmt_(stmt)
{
}

Statement::Statement(Connection& connection, KeptStatement* kept)
    : connection_(&connection), db_(connection.handle()), stmt_(kept->stmt), kept_(kept)
{
    kept_->inUse = true;
}

Statement::Statement(Statement&& other) noexcept
    : connection_(other.connection_), db_(other.db_), stmt_(other.stmt_), kept_(other.kept_)
{
    // The emptied handle's destructor then does nothing, so the statement is given back or
    // finalized just once.
    other.stmt_ = nullptr;
    other.kept_ = nullptr;
}

Statement::~Statement()
{
    if (!stmt_)
        return;
    // A statement of one use has no record, and a dropped one has left the connection's map, so
    // this handle is the last owner of both. Deleting a null record does nothing.
    if (!kept_ || kept_->dropped) {
        sqlite3_finalize(stmt_);
        delete kept_;
        return;
    }
    // The reset ends the statement's hold on the file's lock. Cleared bindings keep one user's
    // values from reaching the next, who would otherwise run with them wherever a parameter is
    // left unbound.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    kept_->inUse = false;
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

Statement& Statement::bindParameters(const QVariantList& values)
{
    // SQLite reads an unbound parameter as NULL without complaint, so a missing value would
    // otherwise give wrong rows rather than an error.
    const int expected = sqlite3_bind_parameter_count(stmt_);
    if (expected != values.size())
        throw VbError(
            err::TooFewParameters,
            QStringLiteral("The statement has %1 parameters; %2 values were given.").arg(expected).arg(values.size()));
    return bindAll(values);
}

Statement& Statement::bindStored(int index, const Statement& row, int column)
{
    sqlite3_bind_value(stmt_, index, sqlite3_column_value(row.stmt_, column));
    return *this;
}

bool Statement::step()
{
    // The open read itself must use stepOn, since this line would let it go in the middle of its
    // walk.
    OpenRead::letGoOfAny();
    return stepOn();
}

bool Statement::stepOn()
{
    connection_->refuseWhenTransactionLost();
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Built before the reset and any further call on the connection, which could replace the
    // engine's message.
    VbError error = SqliteError(db_, rc);
    sqlite3_reset(stmt_);
    connection_->noteFailure(error);
    throw error;
}

int Statement::run()
{
    while (step()) {
    }
    // Counts the rows of the last finished INSERT, UPDATE or DELETE; after any other kind of
    // statement SQLite still gives the earlier number.
    const int changed = sqlite3_changes(db_);
    sqlite3_reset(stmt_);
    return changed;
}

int Statement::columnCount() const { return sqlite3_column_count(stmt_); }

QString Statement::columnName(int column) const { return QString::fromUtf8(sqlite3_column_name(stmt_, column)); }

QVariant Statement::value(int column) const { return ColumnValue(stmt_, column); }

qint64 Statement::int64(int column) const { return sqlite3_column_int64(stmt_, column); }

double Statement::real(int column) const { return sqlite3_column_double(stmt_, column); }

QString Statement::text(int column) const
{
    // The text is fetched before its byte count because fetching may convert the value and change
    // its length. Passing the count keeps text that holds a zero character whole.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(stmt_, column)) : QString();
}

void Statement::appendStored(int column, QByteArray& out) const
{
    const int type = sqlite3_column_type(stmt_, column);
    // An integer takes 9 bytes, a null only this one, and the text "ab" 7: class, four bytes of
    // size, two of text. The size keeps neighbours apart, so "ab", "c" never looks like "a", "bc".
    // Numbers are in the machine's byte order, which suits comparison in memory.
    out.append(char(type));
    if (type == SQLITE_INTEGER) {
        const qint64 value = sqlite3_column_int64(stmt_, column);
        out.append(reinterpret_cast<const char*>(&value), sizeof value);
    } else if (type == SQLITE_FLOAT) {
        const double value = sqlite3_column_double(stmt_, column);
        out.append(reinterpret_cast<const char*>(&value), sizeof value);
    } else if (type != SQLITE_NULL) {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
        const qint32 size = sqlite3_column_bytes(stmt_, column);
        out.append(reinterpret_cast<const char*>(&size), sizeof size);
        out.append(bytes, size);
    }
}

bool Statement::isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

bool Statement::isReadOnly() const { return sqlite3_stmt_readonly(stmt_) != 0; }

Connection::Connection(const QString& path, bool readOnly, bool create) : path_(path), readOnly_(readOnly)
{
    int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (create)
        flags |= SQLITE_OPEN_CREATE;
    // SQLITE_OPEN_NOMUTEX leaves out the engine's locking per connection, so two threads must not
    // use one connection at the same time.
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands out a connection even when opening fails, and it has to be closed
        // all the same.
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw DaoError(err::CannotOpen, path);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_handler(db_, waitForLock, this);
    filePath_ = QFileInfo(path).canonicalFilePath();
    // The canonical path is empty when no such file exists on disk.
    if (filePath_.isEmpty())
        filePath_ = path;
    sqlite3_commit_hook(db_, countCommit, this);
    // A negative cache size is in KiB rather than pages, so -16384 means 16 MiB whatever the
    // file's page size.
    exec(QStringLiteral("PRAGMA cache_size = %1").arg(-CacheKiB));
    RegisterJetFunctions(db_);
}

Connection::~Connection()
{
    OpenRead::letGoOfAny();
    // Statements still held by a handle are left to it, and sqlite3_close_v2 puts off the real
    // close until the last of them is finalized.
    clearStatements();
    sqlite3_close_v2(db_);
}

int Connection::countCommit(void* connection)
{
    ++ProcessCommits;
    auto& self = *static_cast<Connection*>(connection);
    // A write transaction of the file whose statements changed rows: its commit writes the file.
    const qint64 changes = sqlite3_total_changes64(self.db_);
    // With 10 changes at the last commit and 13 now, a write transaction on the main file counts
    // for it; one without changed rows moves only the process count. The hook just reads counters,
    // as SQLite forbids it to use the connection for statements.
    if (changes != self.changesAtCommit_ && sqlite3_txn_state(self.db_, "main") == SQLITE_TXN_WRITE) {
        FileCommits& commits = OwnFileCommits();
        const std::lock_guard guard(commits.lock);
        ++commits.byFile[self.filePath_];
    }
    self.changesAtCommit_ = changes;
    return 0;  // the commit goes ahead
}

quint64 Connection::ownCommitsTo(const QString& filePath)
{
    FileCommits& commits = OwnFileCommits();
    const std::lock_guard guard(commits.lock);
    // Gives 0 for a file without counted commits. The path must be spelt as filePath() gives it,
    // the key used by the hook.
    return commits.byFile.value(filePath);
}

int Connection::waitForLock(void* connection, int tries)
{
    auto& self = *static_cast<Connection*>(connection);
    // SQLite passes 0 on the first call of each wait, so the clock starts and the notice is given
    // once per wait. The limit goes by the clock, because sleeps may last longer than asked.
    if (tries == 0) {
        self.lockWait_.start();
        if (LockWaitNotice)
            LockWaitNotice(self.path_);
    }
    if (self.lockWait_.elapsed() >= BusyTimeoutMs)
        return 0;  // the statement fails as locked
    sqlite3_sleep(tries < 10 ? 1 : 10);
    return 1;
}

sqlite3_stmt* Connection::compile(const QString& sql, unsigned flags) const
{
    OpenRead::letGoOfAny();
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v3(db_, text.constData(), int(text.size()), flags, &stmt, &tail);
    if (rc != SQLITE_OK)
        throw SqliteError(db_, rc);
    // The engine compiles only the first statement and points to what follows: "SELECT 1; SELECT
    // 2" leaves the second SELECT and is refused. The tail points into `text`, which must live
    // until here.
    const QByteArray rest = QByteArray(tail).trimmed();
    if (!rest.isEmpty() && rest != ";") {
        sqlite3_finalize(stmt);
        throw DaoError(err::CharactersAfterEnd);
    }
    // Empty text or a lone comment compiles without error but yields no statement.
    if (!stmt)
        throw DaoError(err::SyntaxError, sql);
    return stmt;
}

Statement Connection::prepare(const QString& sql)
{
    OpenRead::letGoOfAny();
    if (const auto found = statements_.find(sql); found != statements_.end()) {
        KeptStatement* kept = found->second.get();
        if (kept->inUse)
            return prepareOnce(sql);
        kept->lastUse = ++uses_;
        return Statement(*this, kept);
    }
    if (statements_.size() >= MaxKeptStatements)
        dropLeastUsed();
    auto kept = std::make_unique<KeptStatement>();
    // Compiled before it enters the map, so a failing text leaves nothing behind. The record lives
    // on the heap, and the pointer given to the Statement stays valid when the map grows.
    kept->stmt = compile(sql, SQLITE_PREPARE_PERSISTENT);
    kept->lastUse = ++uses_;
    return Statement(*this, statements_.emplace(sql, std::move(kept)).first->second.get());
}

void Connection::dropLeastUsed()
{
    // A quarter of them at a time, so that the search is not made for every new statement; the
    // statements used again and again stay compiled however many others come and go.
    std::vector<quint64> uses;
    for (const auto& [sql, kept] : statements_)
        uses.push_back(kept->lastUse);
    // With 200 statements the cut is at index 50. Each use has its own number, so the 51 oldest go
    // and 149 remain.
    const auto cut = uses.begin() + std::ptrdiff_t(uses.size() / 4);
    std::nth_element(uses.begin(), cut, uses.end());
    const quint64 oldest = *cut;
    for (auto it = statements_.begin(); it != statements_.end();) {
        KeptStatement* kept = it->second.get();
        if (kept->lastUse > oldest) {
            ++it;
            continue;
        }
        if (kept->inUse)
            it->second.release()->dropped = true;  // its Statement finalizes it when done
        else
            sqlite3_finalize(kept->stmt);
        it = statements_.erase(it);
    }
}

Statement Connection::prepareOnce(const QString& sql) { return Statement(*this, compile(sql, 0)); }

void Connection::exec(const QString& sql)
{
    OpenRead::letGoOfAny();
    // This refuses even a ROLLBACK while the transaction counts as lost; setInTransaction(false)
    // lifts that.
    refuseWhenTransactionLost();
    char* message = nullptr;
    // Several statements run in order up to the first that fails; outside a transaction the
    // earlier ones stay done.
    const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &message);
    sqlite3_free(message);
    if (rc == SQLITE_OK)
        return;
    VbError error = SqliteError(db_, rc);
    noteFailure(error);
    throw error;
}

void Connection::setInTransaction(bool open)
{
    inTransaction_ = open;
    // Forgotten here so that the next transaction is not refused with an old failure.
    if (!open)
        transactionLostBy_.reset();
}

// SQLite returns to autocommit when it rolls back by itself. The same two conditions hold if the
// flag is set before BEGIN has run, or left set after COMMIT, and statements would then be
// refused; so BEGIN comes before setInTransaction(true).
bool Connection::transactionLost() const { return inTransaction_ && sqlite3_get_autocommit(db_); }

void Connection::refuseWhenTransactionLost() const
{
    if (!transactionLost())
        return;
    if (transactionLostBy_)
        throw *transactionLostBy_;
    throw DaoError(err::Reserved,
                   QStringLiteral("the transaction was rolled back by a failure; nothing of it was written"));
}

void Connection::noteFailure(const VbError& error)
{
    // Only the first failure is kept. One that leaves the transaction open, such as a broken
    // constraint that undoes just its statement, is not noted.
    if (!transactionLostBy_ && transactionLost())
        transactionLostBy_ = error;
}

RulesCheckedAtSource::RulesCheckedAtSource(Connection& connection) : db_(connection.handle())
{
    CheckRules(db_, false);
}

// The checks are switched on whatever their state was before, so these objects must not be nested
// on one connection: the inner one's end would restore the checks for the outer.
RulesCheckedAtSource::~RulesCheckedAtSource() { CheckRules(db_, true); }

void Connection::clearStatements()
{
    for (auto& [sql, kept] : statements_) {
        if (kept->inUse)
            kept.release()->dropped = true;  // its Statement finalizes it when done
        else
            sqlite3_finalize(kept->stmt);
    }
    statements_.clear();
}

qint64 Connection::changeStamp()
{
    // Read before the file is asked, so that a commit arriving meanwhile makes the next call ask
    // again.
    const quint64 commits = ProcessCommits;
    if (commits != fileStamp_.processCommits || !fileStamp_.asked.isValid()
        || fileStamp_.asked.hasExpired(FileStampMs)) {
        Statement version = prepare(QStringLiteral("PRAGMA data_version"));
        version.step();
        fileStamp_ = {version.int64(0), commits, {}};
        fileStamp_.asked.start();
    }
    // The data version moves with other connections' commits, and the change count covers this
    // connection's own writes. Version 3 with 5 changed rows, 2 of them temporary, gives 3 in the
    // upper half and 3 in the lower.
    return (fileStamp_.dataVersion << 32) ^ (sqlite3_total_changes64(db_) - temporaryChanges_);
}

void Connection::runTemporaryWrite(Statement& statement)
{
    const qint64 before = sqlite3_total_changes64(db_);
    // A guard does the counting so that rows written before a failure are left out of the stamp
    // too.
    const auto counted = qScopeGuard([&] { temporaryChanges_ += sqlite3_total_changes64(db_) - before; });
    statement.run();
}

std::vector<bool>& Connection::walkedFields(const QString& select)
{
    if (walkedFields_.size() >= MaxWalkedStatements && !walkedFields_.contains(select))
        walkedFields_.clear();
    return walkedFields_[select];
}

qint64 Connection::schemaVersion()
{
    Statement version = prepare(QStringLiteral("PRAGMA schema_version"));
    version.step();
    return version.int64(0);
}

}  // namespace dao
