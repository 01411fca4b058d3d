/*
 * Holds the one Engine of the process and its Workspace, which remembers the databases it opens by
 * weak pointer and passes each transaction call on to those still open. Compaction and repair
 * bypass the Workspace: each takes the file's exclusive lock, then works through connections of
 * its own. BetweenSteps hooks into those connections so that the caller's function gets a turn
 * during long statements.
 */
#include "platform/dao/DBEngine.h"

#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <climits>
#include <sqlite3.h>

#include "platform/dao/Connection.h"
#include "platform/dao/DaoErrors.h"
#include "platform/dao/DatabaseFile.h"
#include "platform/dao/FileLock.h"
#include "platform/dao/JetRules.h"

namespace dao {

Engine& DBEngine()
{
    static Engine engine;
    return engine;
}

// --- Workspace ---------------------------------------------------------------------------------

DatabasePtr Workspace::OpenDatabase(const QString& name, bool exclusive, bool readOnly, const QString&)
{
    // A failed open throws here, before the list is touched.
    DatabasePtr database = Database::Open(name, exclusive, readOnly);
    std::erase_if(databases_, [](const std::weak_ptr<Database>& known) { return known.expired(); });
    databases_.push_back(database);
    return database;
}

DatabasePtr Workspace::CreateDatabase(const QString& name, const QString&, int)
{
    DatabasePtr database = Database::Create(name);
    databases_.push_back(database);
    return database;
}

std::vector<DatabasePtr> Workspace::openDatabases()
{
    std::vector<DatabasePtr> open;
    // A database can be closed while somebody still holds it, so a live pointer alone is not
    // enough.
    for (const auto& weak : databases_)
        if (auto database = weak.lock(); database && database->isOpen())
            open.push_back(database);
    return open;
}

void Workspace::BeginTrans()
{
    for (const DatabasePtr& database : openDatabases())
        database->BeginTrans();
}

void Workspace::CommitTrans()
{
    // A database opened after BeginTrans has no level to end, and asking it to commit would raise
    // 3034 and stop the loop.
    for (const DatabasePtr& database : openDatabases())
        if (database->inTransaction())
            database->CommitTrans();
}

void Workspace::Rollback()
{
    for (const DatabasePtr& database : openDatabases())
        if (database->inTransaction())
            database->Rollback();
}

// --- Engine ------------------------------------------------------------------------------------

Workspace& Engine::Workspaces(int index)
{
    if (index != 0)
        throw DaoError(err::ItemNotFound, QString::number(index));
    return workspace_;
}

void Engine::Idle(int) { sqlite3_release_memory(INT_MAX); }

namespace {

// While it lives, `between` runs at most every fiftieth of a second while a statement of the
// connection steps, so that one long statement keeps the caller's message loop turning.
class BetweenSteps {
public:
    BetweenSteps(const Connection& connection, const std::function<void()>& between)
        : handle_(connection.handle()), between_(between)
    {
        if (!between_)
            return;
        sinceLast_.start();
        constexpr int kSteps = 10000;  // the statement's steps between two looks at the clock
        // SQLite keeps the address of this object, which is why it cannot be copied and must go
        // before the connection does.
        sqlite3_progress_handler(handle_, kSteps, &BetweenSteps::step, this);
    }
    ~BetweenSteps()
    {
        if (between_)
            sqlite3_progress_handler(handle_, 0, nullptr, nullptr);
    }
    BetweenSteps(const BetweenSteps&) = delete;
    BetweenSteps& operator=(const BetweenSteps&) = delete;

private:
    static int step(void* self)
    {
        constexpr qint64 kEveryMs = 20;
        auto* steps = static_cast<BetweenSteps*>(self);
        // The clock restarts after the call, so a call that takes 50 ms is still followed by at
        // least 20 ms of work.
        if (steps->sinceLast_.elapsed() >= kEveryMs) {
            steps->between_();
            steps->sinceLast_.restart();
        }
        // Any other value would make SQLite interrupt the statement.
        return 0;
    }

    sqlite3* handle_;
    const std::function<void()>& between_;
    QElapsedTimer sinceLast_;
};

}  // namespace

void Engine::CompactDatabase(const QString& source, const QString& destination, const QString&, int,
                             const std::function<void()>& between)
{
    CheckDatabaseFile(source);
    CheckNewDatabasePath(destination);
    const auto lock = FileLock::Acquire(source, FileLock::Mode::Exclusive, true);
    RollBackInterruptedTransaction(source);
    try {
        {
            // This scope closes the source before the copy is opened.
            Connection connection(source, true, false);
            const BetweenSteps steps(connection, between);
            connection.prepareOnce(QStringLiteral("VACUUM INTO ?1"))
                .bind(1, QFileInfo(destination).absoluteFilePath())
                .run();
        }
        Connection compacted(destination, false, false);
        const BetweenSteps steps(compacted, between);
        ApplyJetRules(compacted);
        RebuildIndexes(compacted);
    } catch (...) {
        // Both connections are local to the try block, so they are closed by the time the
        // unfinished copy is removed.
        QFile::remove(destination);
        throw;
    }
}

void Engine::RepairDatabase(const QString& path, const std::function<void()>& between)
{
    CheckDatabaseFile(path);
    const auto lock = FileLock::Acquire(path, FileLock::Mode::Exclusive, false);
    Connection connection(path, false, false);
    const BetweenSteps steps(connection, between);
    // Rules and indexes are renewed before the check, so that damage confined to an index need not
    // condemn the file.
    ApplyJetRules(connection);
    RebuildIndexes(connection);
    {
        // A sound file yields the single row "ok". The braces end the statement first, because
        // VACUUM fails while another statement of the connection is active.
        Statement check = connection.prepareOnce(QStringLiteral("PRAGMA integrity_check"));
        if (!check.step() || check.value(0).toString() != QLatin1String("ok"))
            throw DaoError(err::Corrupt, path);
    }
    connection.exec(QStringLiteral("VACUUM"));
}

QString Engine::Version() const { return QString::fromLatin1(sqlite3_libversion()); }

}  // namespace dao
