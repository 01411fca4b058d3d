#pragma once
#include <QApplication>
#include <QImage>
#include <memory>

#include "core/M_DBUpgradeTables.h"
#include "labelrows/M_CLFields.h"
#include "labels/cid/M_SortFind.h"
#include "platform/dao/Database.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControl.h"
#include "support/LabelDatabase.h"
#include "support/StatusRecorder.h"

// A label database with equipment and signals, shown in a grid of the 39 label columns over the
// joined label query, as the label window shows it.
class LabelGridTest : public LabelDatabaseTest {
protected:
    void SetUp() override
    {
        LabelDatabaseTest::SetUp();
        XSetMainServices(&status);
        file = makeDatabase("grid.CLD");
        for (const char* table : {"TEQ", "SD_"})
            EXPECT_TRUE(DBUpgradeTableCreate(file, table));
        db = open("grid.CLD");
    }
    void TearDown() override
    {
        grid.reset();
        data.reset();
        db.reset();
        XSetMainServices(nullptr);
        LabelDatabaseTest::TearDown();
    }

    void execute(const QString& sql) { db->Execute(sql, dao::dbFailOnError); }

    // Labels L0 .. L(count-1), none printed, deleted or tagged.
    void addLabels(int count)
    {
        db->BeginTrans();
        for (int i = 0; i < count; ++i)
            execute(
                QStringLiteral("INSERT INTO A (LZZIC, LZZPR, LZZRE, LZZDE, LZZTA, LZZPDIR, LZZAPPI, LZZBPPI, LZZST) "
                               "VALUES ('L%1', False, False, False, False, 0, 0, 0, 0)")
                    .arg(i));
        db->CommitTrans();
    }

    // The grid over the labels in key order, shown at `size`.
    void showGrid(QSize size = {1400, 500})
    {
        data = std::make_unique<DataControl>();
        data->DatabaseName = file;
        data->RecordSource = SortSelectSQL() + " ORDER BY A.G_TZZPC";
        data->Refresh();
        grid = std::make_unique<DBGrid>();
        for (int col = 0; col < CLFieldCount; ++col) {
            DBGridColumn& column = grid->Columns().Add(col, gCLFieldName[col]);
            column.setCaption(gCLFieldCaption[col]);
            column.setWidth(900);
        }
        for (int col : {0, 6, 7})
            grid->Columns(col).setFetchStyle(true);
        grid->HoldFields();
        grid->setFetchRowStyle(true);
        grid->setDataSource(data.get());
        grid->resize(size);
        grid->show();
        QApplication::processEvents();
    }

    // The grid as drawn now.
    QImage grab()
    {
        QApplication::processEvents();
        return grid->viewport()->grab().toImage();
    }
    QRect cellRect(int row, int col) const { return grid->visualRect(grid->gridModel()->index(row, col)); }

    StatusRecorder status;
    QString file;
    dao::DatabasePtr db;
    std::unique_ptr<DataControl> data;
    std::unique_ptr<DBGrid> grid;
};
