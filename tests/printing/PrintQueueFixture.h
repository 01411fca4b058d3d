#pragma once
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "RecordingPrinter.h"
#include "core/data/M_DBKit.h"
#include "core/M_DBUpgradeTables.h"
#include "core/data/M_ErrorLog.h"
#include "core/data/M_SQL.h"
#include "core/data/M_SlotRecord.h"
#include "core/data/M_System.h"
#include "layouts/LayoutUpgrade.h"
#include "layouts/M_Barcode.h"
#include "layouts/M_Layout.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "printing/LabelPrintSource.h"
#include "printing/M_LabForms.h"
#include "printing/M_LabPrinter.h"
#include "printing/PrintRun.h"
#include "support/LabelDatabase.h"
#include "support/ScriptedResponder.h"

// A label window's part in printing, over a label database: its recordset of every label in the
// order `orderBy` (key order unless given), a current label and highlighted ones.
class FakeLabelWindow : public LabelPrintSource {
public:
    explicit FakeLabelWindow(dao::DatabasePtr db, const QString& orderBy = "G_TZZPC")
        : db_(std::move(db)), rs_(db_->OpenRecordset("SELECT * FROM A ORDER BY " + orderBy, dao::dbOpenDynaset))
    {
    }
    QString Caption() const override { return "Labels"; }
    dao::Database& LabelDatabase() override { return *db_; }
    dao::Recordset& LabelRecordset() override { return *rs_; }
    void SetPaintEnabled(bool enabled) override { paintSwitches << enabled; }
    bool RsHasSelected() const override { return !highlighted.isEmpty(); }
    bool RecsNone() const override { return rs_->BOF() && rs_->EOF_(); }
    bool RecordSelStatusSet(bool) override
    {
        db_->Execute("UPDATE A SET LZZPF = -1", dao::dbFailOnError);
        for (const qint32 key : highlighted)
            db_->Execute(QString("UPDATE A SET LZZPF = 2 WHERE G_TZZPC = %1").arg(key), dao::dbFailOnError);
        if (current > 0)
            db_->Execute(QString("UPDATE A SET LZZPF = 1 WHERE G_TZZPC = %1").arg(current), dao::dbFailOnError);
        return true;
    }
    bool RecordRestoreSelBMarks() override { return true; }

    qint32 current = 0;
    QSet<qint32> highlighted;
    QList<bool> paintSwitches;

private:
    dao::DatabasePtr db_;
    dao::RecordsetPtr rs_;
};

// A program folder with a print queue and a label database "labels.cld" made as the program
// makes them (with equipment, the current layouts and CLASSIC), the printing units started, and a
// recording printer as the current printer.
class PrintQueueTest : public LabelDatabaseTest {
protected:
    void SetUp() override
    {
        LabelDatabaseTest::SetUp();
        BCodeInit();
        gOptDefpt = -1;
        labelsPath = path("labels.cld");
        ASSERT_TRUE(QFile::copy(templateDatabase(), labelsPath));
        gPrintQueuePath = SysDataFile("_WCLDBLP._LP");
        ASSERT_TRUE(QFile::copy(templateDatabase(), gPrintQueuePath));
        gLabPrtSaved = LabPrinterSettings();
        ASSERT_TRUE(LPB_Init(gPrintQueuePath)) << gErrRec.Description.toStdString();
        auto printer = std::make_unique<RecordingPrinter>();
        recorder = printer.get();
        XPrinterSet(std::move(printer));
    }
    void TearDown() override
    {
        XPrinterSet(nullptr);
        LabelDatabaseTest::TearDown();
    }

    // A label database made once for the test program, which each test copies.
    QString templateDatabase()
    {
        static QTemporaryDir folder;
        const QString file = folder.path() + "/template.cld";
        if (!QFile::exists(file)) {
            const QString made = makeDatabase("template.cld");
            EXPECT_TRUE(LayoutUpgrade(made, 0));
            EXPECT_TRUE(DBUpgradeTableCreate(made, "TEQ"));
            EXPECT_TRUE(QFile::copy(made, file));
        }
        return file;
    }

    // Adds a label to the database; `ends` are its end equipment keys (0 for none).
    static qint32 addLabel(dao::Database& db, const QString& cableId, const QString& stock = "KT7-W",
                           const QString& layout = "CLASSIC", qint32 endA = 0, qint32 endB = 0)
    {
        db.Execute(
            "INSERT INTO A (LZZIC, LZZAD, LZZBD, LZZLY, LZZTY, LZZAPPI, LZZBPPI, LZZPR, LZZPS, LZZPDIR) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, False, 0, 0)",
            QVariantList{cableId, "From " + cableId, "To " + cableId, layout, stock, endA, endB}, dao::dbFailOnError);
        qint32 key = 0;
        gSQL_GetMax_PC(db, key, "A");
        return key;
    }
    static qint32 addEquipment(dao::Database& db, const QString& name)
    {
        db.Execute("INSERT INTO TEQ (TEQNA) VALUES (?)", QVariantList{name}, dao::dbFailOnError);
        qint32 key = 0;
        gSQL_GetMax_PC(db, key, "TEQ");
        return key;
    }

    // The working settings of a print on `pageType`, committed as the print does.
    static void commitSettings(qint16 pageType, qint16 copies, qint16 selectMode = 2)
    {
        gLabPrtWork = gLabPrtSaved;
        gLabPrtWork.PageType = pageType;
        gLabPrtWork.Copies = copies;
        gLabPrtWork.SelectMode = selectMode;
        LPB_SettingsPageSet(gLabPrtWork);
        gLabPrtSaved = gLabPrtWork;
    }

    dao::DatabasePtr queue() { return PrintQueueConnection(gPrintQueuePath); }
    qint32 queueCount(const QString& table)
    {
        qint32 count = 0;
        gSQLCountRecs(*queue(), table, count);
        return count;
    }

    QString labelsPath;
    RecordingPrinter* recorder = nullptr;
    PrintRun run;  // the spools and flushes the test starts
};
