#include "conversion/ConvertedDatabase.h"

#include <QFile>

#include "conversion/DBFileOps.h"
#include "core/M_DBTransaction.h"
#include "core/M_SlotDatabase.h"
#include "session/M_DBCreate.h"
#include "session/M_DBUpgrade.h"

ConvertedDatabase::ConvertedDatabase() = default;

ConvertedDatabase::~ConvertedDatabase()
{
    if (path_.isEmpty())
        return;
    transaction_.reset();
    db_.reset();
    for (const QString& file : QStringList{path_} + DBCompanionFiles(path_))
        QFile::remove(file);
}

bool ConvertedDatabase::create(const QString& path)
{
    if (!DBCreateNew(path))
        return false;
    path_ = path;
    if (!DBUpgrade(path))
        return false;
    db_ = LabelDatabaseOpen(path, true);
    transaction_ = std::make_unique<DBTransaction>(*db_);
    return true;
}

void ConvertedDatabase::commit()
{
    transaction_->commit();
    transaction_.reset();
    db_->Close();
    db_.reset();
    path_.clear();
}
