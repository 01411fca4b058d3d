#pragma once
#include <QFile>
#include <QStringList>
#include <sqlite3.h>
#include <gtest/gtest.h>

// Another program's triggers on `tables` of the database `file`, made with plain SQL by a
// connection of its own: every insert, update and delete of a row of those tables writes a row
// of a log table of its own (insert two rows), as a newer program logging the changes would.
inline void AddForeignTriggers(const QString& file, const QStringList& tables)
{
    QString sql;
    for (const QString& table : tables)
        sql += QStringLiteral(
                   "CREATE TABLE Log_%1 (what TEXT, key INTEGER);"
                   "CREATE TRIGGER Logged_%1_insert AFTER INSERT ON %1 BEGIN "
                   "INSERT INTO Log_%1 VALUES ('insert', NEW.rowid), ('seen', NEW.rowid); END;"
                   "CREATE TRIGGER Logged_%1_update AFTER UPDATE ON %1 BEGIN "
                   "INSERT INTO Log_%1 VALUES ('update', NEW.rowid); END;"
                   "CREATE TRIGGER Logged_%1_delete AFTER DELETE ON %1 BEGIN "
                   "INSERT INTO Log_%1 VALUES ('delete', OLD.rowid); END;")
                   .arg(table);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error), SQLITE_OK) << error;
    sqlite3_free(error);
    sqlite3_close(db);
}
