#pragma once
#include <QImage>

#include "core/data/M_ErrorLog.h"
#include "core/data/M_System.h"
#include "core/data/M_DBKit.h"
#include "designtools/blocks/M_BlockStore.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedResponder.h"

// A program folder whose data folder holds the block stores as the program ships them.
class BlockStoreTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        gShowPopups = false;
        ASSERT_TRUE(BlockStoresCreate(SysGetDataDir()));
    }
    void TearDown() override
    {
        stores.Close();
        ProgramFolderTest::TearDown();
    }

    void open() { ASSERT_TRUE(BlockStoresOpen(stores, QStringLiteral("test"))); }
    qint32 count(const QString& sql) { return Count(*stores.Db, sql); }
    static qint32 Count(dao::Database& db, const QString& sql)
    {
        return db.OpenRecordset(sql, dao::dbOpenSnapshot)->Fields(0).Value().toInt();
    }
    // A placed block of the system library by name.
    static BlockElement SystemBlock(const QString& name, float left, float top)
    {
        return NewBlockElement(name, 0, false, QImage(), left, top, 960, 600);
    }

    BlockStores stores;
    ScriptedResponder prompts;
};
