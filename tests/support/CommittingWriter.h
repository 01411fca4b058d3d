#pragma once
#include <QFile>
#include <QString>
#include <csignal>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/dao/Connection.h"
#include "platform/vb/VbError.h"

// Another program committing to a database file while the program copies it: a child process
// that adds round after round of rows to a table of its own, each round in one transaction that
// also deletes the round before the last, until it is stopped. A copy of the file holds whole
// rounds only, or it holds part of a transaction.
class CommittingWriter {
public:
    static constexpr int kRowsPerRound = 64;

    // Makes the writer's table in `file`, after rows that make the file span several reads of a
    // copy, and starts the writer. Each round opens the file anew, so that the writer follows a
    // file put in the place of the one it wrote.
    explicit CommittingWriter(const QString& file)
    {
        const QByteArray name = QFile::encodeName(file);
        sqlite3* db = nullptr;
        sqlite3_open(name.constData(), &db);
        sqlite3_exec(db,
                     "CREATE TABLE Ballast (b BLOB); CREATE TABLE Rounds (round INTEGER, r BLOB); "
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1500) "
                     "INSERT INTO Ballast SELECT randomblob(1000) FROM n",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
        pid_ = fork();
        if (pid_ != 0)
            return;
        for (sqlite3_int64 round = 1;; ++round) {
            sqlite3* writer = nullptr;
            sqlite3_open(name.constData(), &writer);
            sqlite3_busy_timeout(writer, 10000);
            sqlite3_exec(writer, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
            const QByteArray sql = QStringLiteral(
                                       "BEGIN IMMEDIATE; DELETE FROM Rounds WHERE round < %1; "
                                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                       "WHERE i < %2) INSERT INTO Rounds SELECT %3, randomblob(900) FROM n; "
                                       "COMMIT")
                                       .arg(round - 1)
                                       .arg(kRowsPerRound)
                                       .arg(round)
                                       .toUtf8();
            if (sqlite3_exec(writer, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
                sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(writer);
        }
    }
    ~CommittingWriter() { stop(); }
    CommittingWriter(const CommittingWriter&) = delete;
    CommittingWriter& operator=(const CommittingWriter&) = delete;

    // Stops the writer, in the middle of a round or not: a journal it leaves rolls that round back.
    void stop()
    {
        if (pid_ <= 0)
            return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    // What is wrong with the copy `file` of the database: empty when it passes the integrity check
    // and holds whole rounds only. `lastRound` is the newest round it holds.
    static QString copyProblem(const QString& file, qint64& lastRound)
    {
        try {
            dao::Connection copy(file, true, false);
            const QString checked = firstText(copy, QStringLiteral("PRAGMA integrity_check"));
            const QString torn = firstText(
                copy, QStringLiteral("SELECT group_concat(round || ':' || n) FROM (SELECT round, count(*) AS n FROM "
                                     "Rounds GROUP BY round HAVING count(*) <> %1)")
                          .arg(kRowsPerRound));
            lastRound = firstText(copy, QStringLiteral("SELECT coalesce(max(round), 0) FROM Rounds")).toLongLong();
            if (checked != QLatin1String("ok"))
                return "integrity check: " + checked;
            if (!torn.isEmpty())
                return "rounds in part (round:rows): " + torn;
            return {};
        } catch (const VbError& error) {
            return error.Description;
        }
    }

private:
    static QString firstText(dao::Connection& connection, const QString& sql)
    {
        dao::Statement statement = connection.prepareOnce(sql);
        return statement.step() ? statement.value(0).toString() : QString();
    }

    pid_t pid_ = -1;
};
