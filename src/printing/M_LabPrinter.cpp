/*
 * Carries the label printer's settings and the print queue from program start to exit. LPB_Init
 * clears the queue, keeps its connection in KeptQueue, then loads gLabPrtSaved and the custom
 * pages; LPB_InitDe writes the settings back and lets the connection go. The stock and the labels
 * per page are not stored with the settings, so LPB_SettingsPageSet has to derive them from the
 * page type before they are used.
 */
#include "printing/M_LabPrinter.h"

#include <QScopeGuard>

#include "core/data/M_DBKit.h"
#include "core/data/M_ErrorLog.h"
#include "core/data/M_FileConnections.h"
#include "core/data/M_Misc.h"
#include "core/data/M_SQL.h"
#include "core/data/M_SlotRecord.h"
#include "core/M_XScreen.h"
#include "labelrows/M_NewLabels.h"
#include "platform/dao/Connection.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/prompts/Prompts.h"
#include "printing/M_LabForms.h"

LabPrinterSettings gLabPrtSaved;
LabPrinterSettings gLabPrtWork;

namespace {

constexpr qint16 kDefaultCopies = 2;
constexpr qint16 kMaxCopies = 999;
constexpr qint16 kLastSelectMode = 2;
constexpr qint32 kLastPageType = 7;
constexpr int kFirstLongPageType = 5;

// The keys must match those in WriteSettings. The numbers are read with the range they may have,
// so that the page type, for one, can serve as an index from 0 to 7.
void ReadSettings(LabPrinterSettings& settings)
{
    settings.DeviceName = XSettingGet("lpdv", "");
    settings.DriverName = XSettingGet("lpdr", "");
    settings.Port = XSettingGet("lppo", "");
    settings.Copies = XSettingGet("lpco", kDefaultCopies, 0, kMaxCopies);
    settings.SelectMode = XSettingGet("lpcu", qint16(0), 0, kLastSelectMode);
    settings.ColourWarn = XSettingGet("lpst", true);
    settings.SizeWarn = XSettingGet("lpsc", true);
    settings.PageType = qint16(XSettingGet("lpps", qint32(0), 0, kLastPageType));
    // Both limits are in twips like the offsets: -25 mm is about -1417 and 100 mm about 5669. The
    // vertical offset has the narrower range, 25 mm either way.
    settings.OffsetX = XSettingGet("lpho", 0.0f, XMMToTwips(-25), XMMToTwips(100));
    settings.OffsetY = XSettingGet("lpvo", 0.0f, XMMToTwips(-25), XMMToTwips(25));
}

void WriteSettings(const LabPrinterSettings& settings)
{
    XSettingSave("lpdv", settings.DeviceName);
    XSettingSave("lpdr", settings.DriverName);
    XSettingSave("lppo", settings.Port);
    XSettingSave("lpco", qint32(settings.Copies));
    XSettingSave("lpcu", qint32(settings.SelectMode));
    XSettingSave("lpst", settings.ColourWarn);
    XSettingSave("lpsc", settings.SizeWarn);
    XSettingSave("lpps", qint32(settings.PageType));
    XSettingSave("lpho", settings.OffsetX);
    XSettingSave("lpvo", settings.OffsetY);
}

// Whether the queue holds a label, a layout or an equipment row for its set-up to clear; true when
// a count fails, so that the clear is tried.
bool QueueHoldsRows(dao::Database& queue)
{
    for (const char* table : {"A", "B", "TEQ"}) {
        qint32 rows = 0;
        // The first table with rows settles it; the remaining ones are not counted.
        if (!gSQLCountRecs(queue, QString::fromLatin1(table), rows) || rows > 0)
            return true;
    }
    return false;
}

// The queue's connection from its start-up to its exit, so that a print finds it open.
dao::DatabasePtr& KeptQueue()
{
    static dao::DatabasePtr kept;
    return kept;
}

}  // namespace

dao::DatabasePtr PrintQueueConnection(const QString& path)
{
    dao::DatabasePtr queue = FileConnection(path, FileUse::Held);
    // SQLite keeps this setting with the connection and not in the database file, so it is made
    // each time the queue is handed out.
    queue->connection().exec(QStringLiteral("PRAGMA secure_delete = FAST"));
    return queue;
}

bool LPB_Init(const QString& printQueuePath)
{
    try {
        dao::DatabasePtr queue = PrintQueueConnection(printQueuePath);
        // An empty queue is left alone, which spares start-up a write.
        if (QueueHoldsRows(*queue))
            queue->atomically([&](dao::Connection&) {
                // Labels, layouts and equipment rows are cleared as one unit, so that a failure
                // cannot leave layouts without their labels.
                QueuedLabelsClear(*queue);
                for (const char* table : {"B", "TEQ"})
                    queue->Execute(gSQL_DelAll(table), dao::dbFailOnError);
            });
        KeptQueue() = queue;
        ReadSettings(gLabPrtSaved);
        // Logs its own failures and returns nothing, so a bad page options file does not make this
        // start-up return false.
        LPB_Forms_Create_Init(-1);
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "LPB_Init");
        return false;
    }
}

bool LPB_InitDe(bool& cancel)
{
    // Runs on every way out, also when the user answers No or an error is caught.
    const auto letGo = qScopeGuard([] { KeptQueue().reset(); });
    try {
        // Comes before the question, so the settings are stored even if the user then decides to
        // stay.
        WriteSettings(gLabPrtSaved);
        dao::DatabasePtr queue = PrintQueueConnection(gPrintQueuePath);
        dao::RecordsetPtr labels = queue->OpenRecordset("A", dao::dbOpenDynaset, dao::dbReadOnly);
        // With no label waiting there is nothing to lose, and the exit goes ahead unasked.
        if (!DBOkToGetRecord(labels.get())) {
            cancel = false;
            return true;
        }
        const int answer = MsgBox(
            "The PRINT QUEUE contains Vosta Labels waiting to be PRINTED.\r\n\r\n"
            "These UNPRINTED Vosta Labels will be LOST if you Exit now.\r\n\r\n"
            "Do you still wish to Exit?",
            vb::vbYesNo | vb::vbCritical, "Vosta Label Print Queue");
        cancel = answer == vb::vbNo;
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "LPB_InitDe");
        return false;
    }
}

void LPB_SettingsPageSet(LabPrinterSettings& settings)
{
    // Rows of labels per page, by page type; every row holds two labels.
    constexpr qint16 kRows[] = {1, 2, 3, 4, 4, 1, 2, 2};
    const bool longStock = settings.PageType >= kFirstLongPageType;
    CLGetLabDim(longStock ? "KT7-W/L" : "KT7-W", settings.Stock);
    // This is also the number of the page's last slot, as slots count from 0: page type 3 has 4
    // rows, so 8 labels and the value 7. A page type outside 0 to 7 gives 0 and never reaches the
    // array.
    settings.LabsPerPage0 = settings.PageType >= 0 && settings.PageType <= kLastPageType
                                ? qint16(2 * kRows[settings.PageType] - 1)
                                : qint16(0);
}
