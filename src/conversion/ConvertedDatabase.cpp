#include "conversion/ConvertedDatabase.h"

#include <QFile>

#include "conversion/DBFileOps.h"
#include "core/data/M_DBTransaction.h"
#include "core/data/M_FileConnections.h"
#include "platform/dao/DaoErrors.h"
#include "platform/dao/DatabaseFile.h"
#include "platform/dao/OnlineBackup.h"
#include "session/M_DBCreate.h"
#include "session/M_DBUpgrade.h"

ConvertedDatabase::ConvertedDatabase() = default;

ConvertedDatabase::~ConvertedDatabase()
{
    if (temporary_.isEmpty())
        return;
    transaction_.reset();
    db_.reset();
    removeTemporary();
}

void ConvertedDatabase::removeTemporary()
{
    for (const QString& file : QStringList{temporary_} + DBCompanionFiles(temporary_))
        QFile::remove(file);
    temporary_.clear();
    DBBuildingNoteClear();
}

bool ConvertedDatabase::create(const QString& path)
{
    if (!dao::RemoveTemporaryBeside(path))
        throw dao::DaoError(dao::err::FileInUse, dao::TemporaryBeside(path));
    path_ = path;
    temporary_ = dao::TemporaryBeside(path);
    DBBuildingNote(path);
    if (!DBCreateNew(temporary_) || !DBUpgrade(temporary_))
        return false;
    db_ = FileConnection(temporary_, FileUse::Alone);
    transaction_ = std::make_unique<DBTransaction>(*db_);
    return true;
}

void ConvertedDatabase::commit()
{
    transaction_->commit();
    transaction_.reset();
    db_->Close();
    db_.reset();
    // The system's rename alone: a copy in its place could stop part-way and leave under the
    // name a file that is no database.
    dao::RenameDatabaseFile(temporary_, path_);
    // What the database layer kept beside the temporary goes with it.
    removeTemporary();
}
