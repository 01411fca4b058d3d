#include "support/LabelDatabase.h"

#include <QFile>
#include <gtest/gtest.h>

#include "session/M_DBCreate.h"
#include "core/M_DBKit.h"
#include "core/M_DBUpgradeTables.h"
#include "core/M_ErrorLog.h"
#include "core/M_SQL.h"
#include "labels/cid/M_CID.h"
#include "platform/dao/Connection.h"
#include "platform/dao/DBEngine.h"

void LabelDatabaseTest::SetUp()
{
    ProgramFolderTest::SetUp();
    gShowPopups = false;
    gErrRec = {};
    ELogSetPath(path("log.txt"));
    ELogOpenClose(true);
    gCIDDefault = CIDDefaults();
    gSQL_Init();
}

void LabelDatabaseTest::TearDown()
{
    ELogOpenClose(false);
    ProgramFolderTest::TearDown();
}

QString LabelDatabaseTest::makeDatabase(const QString& name, bool upgraded)
{
    const QString file = path(name);
    EXPECT_TRUE(DBMakeStruct(file)) << gErrRec.Description.toStdString();
    if (upgraded)
        addUpgradeColumns(file);
    return file;
}

void LabelDatabaseTest::addUpgradeColumns(const QString& file)
{
    EXPECT_TRUE(DBUpgradeColumnsAdd(file, "A", DBUpgradeLabelColumns()));
}

dao::DatabasePtr LabelDatabaseTest::open(const QString& name, bool exclusive)
{
    return DBWorkspace().OpenDatabase(path(name), exclusive);
}

QStringList LabelDatabaseTest::logLines() const
{
    return QString::fromLatin1(contents(path("log.txt"))).split("\r\n", Qt::SkipEmptyParts);
}

QVariant LabelDatabaseTest::scalar(dao::Database& db, const QString& sqliteSql)
{
    dao::Statement statement = db.connection().prepareOnce(sqliteSql);
    return statement.step() ? statement.value(0) : QVariant();
}

QByteArray LabelDatabaseTest::contents(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void LabelDatabaseTest::writeFile(const QString& file, const QByteArray& bytes)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
