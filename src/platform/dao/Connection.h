#pragma once
#include <QElapsedTimer>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/vb/VbError.h"

struct sqlite3;
struct sqlite3_stmt;

namespace dao {

// A statement a connection keeps for reuse, and whether a Statement is using it now.
struct KeptStatement {
    sqlite3_stmt* stmt = nullptr;
    bool inUse = false;
    bool dropped = false;  // no longer kept: the Statement using it finalizes it
    quint64 lastUse = 0;   // the connection's count of handed-out statements when last handed out
};

// A statement that reads on between the calls of its user, holding the file's read lock
// meanwhile: a walk through records in their order.  At most one is open in the process.  It is
// let go before any other statement of the layer is prepared or stepped on any connection (so
// before every write and transaction) and when control returns to the event loop, so that no
// lock is held across another writer's work or the user's.
class OpenRead {
public:
    // Reads on what the holder still needs from the statement and finalizes it.
    virtual void letGo() noexcept = 0;
    // `read` becomes the open read of the process, after the one open before is let go.
    static void begin(OpenRead* read);
    // `read` is no longer open.
    static void end(OpenRead* read);
    // Lets go of the open read, if there is one.
    static void letGoOfAny()
    {
        if (open_)
            open_->letGo();
    }

protected:
    ~OpenRead() = default;

private:
    static inline OpenRead* open_ = nullptr;
    static inline quint64 opened_ = 0;  // reads begun so far
};

class Connection;

// A prepared statement in use.  It is reset when the handle goes, so no statement stays active
// (and holds a read lock on the file) beyond the call that uses it; only an OpenRead steps on.
class Statement {
public:
    // A statement of this use only, finalized when the handle goes.
    Statement(Connection& connection, sqlite3_stmt* stmt);
    // A kept statement, given back to its connection when the handle goes.
    Statement(Connection& connection, KeptStatement* kept);
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&&) = delete;
    ~Statement();

    // Binds parameter `index` (from 1); null QVariant = NULL.
    Statement& bind(int index, const QVariant& value);
    Statement& bindAll(const QVariantList& values);
    // Binds `values` to the statement's parameters 1, 2 ...; raises 3061 when the statement has
    // another number of parameters.
    Statement& bindParameters(const QVariantList& values);
    // Binds parameter `index` to the value of `column` in the row on which `row` stands, as stored.
    Statement& bindStored(int index, const Statement& row, int column);
    // Steps once: true when a row is ready, false when the statement is done.
    bool step();
    // The same for the statement of the open read, which stays open.
    bool stepOn();
    // Steps to the end; the number of rows changed.  The statement is then ready to be bound and
    // run again.
    int run();

    int columnCount() const;
    QString columnName(int column) const;
    // The column as stored: qlonglong, double, QString, QByteArray or null.
    QVariant value(int column) const;
    qint64 int64(int column) const;
    double real(int column) const;
    // The column as text; empty for a null.
    QString text(int column) const;
    // Appends the column as stored to `out`: its storage class, then its bytes, so that two rows
    // can be compared value for value without turning each value into a variant.
    void appendStored(int column, QByteArray& out) const;
    bool isNull(int column) const;
    bool isReadOnly() const;
    sqlite3_stmt* raw() const { return stmt_; }

private:
    Connection* connection_ = nullptr;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    KeptStatement* kept_ = nullptr;
};

// Told when a statement of the process starts to wait for a lock that another connection holds on
// the file `path`: the program then says why it does not answer rather than freeze without a word.
void SetLockWaitNotice(std::function<void(const QString& path)> notice);

// One connection to a database file, with its prepared statements kept for reuse and the Jet
// functions registered.
class Connection {
public:
    // Opens `path` (created when `create`), read-only or writable.
    Connection(const QString& path, bool readOnly, bool create);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* handle() const { return db_; }
    const QString& path() const { return path_; }
    // The file opened, its links resolved: one name for each file, however it was spelt.
    const QString& filePath() const { return filePath_; }
    bool readOnly() const { return readOnly_; }

    // The write transactions that changed the file `filePath` committed through this process's
    // connections.  Each commit that changes a file moves its change counter by one, so that the
    // counter's moves beyond these are the commits of other programs.
    static quint64 ownCommitsTo(const QString& filePath);

    // `sql`, prepared once per connection and reused.  A statement still in use (a nested use of
    // the same text) is never handed out twice: the nested use gets one of its own.
    Statement prepare(const QString& sql);
    // `sql`, prepared for this use only (texts that are rarely repeated).
    Statement prepareOnce(const QString& sql);
    // Runs statements of the layer's own (several may be separated by ';').
    void exec(const QString& sql);
    // Drops the kept statements (before ATTACH/DETACH and schema changes of our own).
    void clearStatements();

    // Whether a transaction of the layer's own (a unit of work) is open: the database says so when
    // its first begins and its last ends.  A statement that fails inside it may make SQLite take
    // the whole transaction back (an I/O error, a full disk, no memory, an interrupt); from then
    // on until it ends, every statement is refused with that failure, so that nothing the unit
    // goes on to write reaches the file on its own.
    void setInTransaction(bool open);
    // The transaction was taken back by SQLite while the layer still holds it open.
    bool transactionLost() const;
    // Raises the failure that took the transaction back, when it was.
    void refuseWhenTransactionLost() const;
    // Notes the failure of a statement; it is the one that took the transaction back when SQLite
    // did so.
    void noteFailure(const VbError& error);

    // Changes whenever the data of the file may have changed: a write through this connection
    // or a commit through any other.  A commit in this process shows at once; one in another
    // process within a tenth of a second (asking the file each time would cost a lock round trip
    // on every move of a recordset).
    qint64 changeStamp();
    // Runs `statement`, which writes only into a temporary table of this connection (a copy of
    // rows it read): the rows it writes change nothing in the file, and the change stamp leaves
    // them out.
    void runTemporaryWrite(Statement& statement);
    // The schema's version number; changes with every change of tables, columns and indexes.
    qint64 schemaVersion();

    // The fields (by position) that walks through the rows of `select` read, kept for the next
    // walk through them, which then reads them from its first record on; empty before the first.
    std::vector<bool>& walkedFields(const QString& select);

private:
    // The engine's busy handler: waits in short sleeps for up to the busy time-out, said at once.
    static int waitForLock(void* connection, int tries);
    // The engine's commit hook: counts the commit for the process, and for the file when it
    // changed rows of the file.
    static int countCommit(void* connection);
    sqlite3_stmt* compile(const QString& sql, unsigned flags) const;
    // Makes room for one more kept statement by dropping the least recently used.
    void dropLeastUsed();

    QString path_;
    QString filePath_;
    bool readOnly_ = false;
    sqlite3* db_ = nullptr;
    struct {
        qint64 dataVersion = 0;
        quint64 processCommits = 0;  // the process's commit count when the file was last asked
        QElapsedTimer asked;
    } fileStamp_;
    qint64 temporaryChanges_ = 0;  // rows written into the connection's temporary tables
    qint64 changesAtCommit_ = 0;   // the rows changed through the connection at its last commit
    std::unordered_map<QString, std::unique_ptr<KeptStatement>> statements_;
    quint64 uses_ = 0;
    bool inTransaction_ = false;
    std::optional<VbError> transactionLostBy_;
    QElapsedTimer lockWait_;
    static constexpr size_t MaxWalkedStatements = 256;
    std::unordered_map<QString, std::vector<bool>> walkedFields_;
};

// While it lives, writes through `connection` check none of the file's field rules (its CHECK
// constraints and rule triggers): for rows copied from tables that hold the same rules, whose
// values passed them there.  The connection's statements are compiled anew when it begins and
// when it ends.
class RulesCheckedAtSource {
public:
    explicit RulesCheckedAtSource(Connection& connection);
    ~RulesCheckedAtSource();
    RulesCheckedAtSource(const RulesCheckedAtSource&) = delete;
    RulesCheckedAtSource& operator=(const RulesCheckedAtSource&) = delete;

private:
    sqlite3* db_;
};

}  // namespace dao
