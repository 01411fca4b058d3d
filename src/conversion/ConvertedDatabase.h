#pragma once
#include <QString>
#include <memory>

#include "platform/dao/Database.h"

class DBTransaction;

// The new label database a conversion fills: made by the program's own creation and upgrade
// under its temporary name, held open alone, written in one transaction, and given its name when
// the conversion commits it.  Otherwise it is removed again when this goes, and a temporary that a
// stop left is removed by the next start, so that a failed conversion leaves no database.
class ConvertedDatabase {
public:
    ConvertedDatabase();
    ~ConvertedDatabase();

    // Makes and opens the database to be named `path`; false when the creation or upgrade failed
    // (each reports its own failure).  Raises the engine's error when it cannot be opened.
    bool create(const QString& path);
    dao::Database& db() { return *db_; }
    // Keeps everything written, closes the database and gives it its name.  Raises 3043 with the
    // system's reason (3204 when a file took the name meanwhile) when it cannot take the name;
    // nothing stands under the name then.
    void commit();

private:
    void removeTemporary();

    QString path_;
    QString temporary_;
    dao::DatabasePtr db_;
    std::unique_ptr<DBTransaction> transaction_;
};
