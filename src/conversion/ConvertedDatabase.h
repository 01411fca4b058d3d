#pragma once
#include <QString>
#include <memory>

#include "platform/dao/Database.h"

class DBTransaction;

// The new label database a conversion fills: made by the program's own creation and upgrade,
// held open alone, and written in one transaction.  Unless the conversion commits it, it is
// removed again when this goes, so that a failed conversion leaves no half-filled database.
class ConvertedDatabase {
public:
    ConvertedDatabase();
    ~ConvertedDatabase();

    // Makes and opens the database `path`; false when the creation or upgrade failed (each
    // reports its own failure).  Raises the engine's error when it cannot be opened.
    bool create(const QString& path);
    dao::Database& db() { return *db_; }
    // Keeps everything written and closes the database.
    void commit();

private:
    QString path_;
    dao::DatabasePtr db_;
    std::unique_ptr<DBTransaction> transaction_;
};
