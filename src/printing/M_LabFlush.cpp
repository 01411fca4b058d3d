#include "printing/M_LabFlush.h"

#include <QHash>
#include <QSet>

#include "core/M_DBKit.h"
#include "core/M_ErrorLog.h"
#include "core/M_SQL.h"
#include "core/M_SlotRecord.h"
#include "core/M_XScreen.h"
#include "layouts/LayLinePaint.h"
#include "layouts/LayLinePrint.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/print/PrinterDevice.h"
#include "platform/ui/Prompts.h"
#include "printing/M_LabPage.h"
#include "printing/M_LabPrinter.h"

std::vector<QueueSlot> gQueueSlots;
qint16 gQueueSlotNext = 0;
qint16 gLabsPrinted = 0;
qint16 gJobLabCount = 0;
bool gPageFirstLabel = false;

namespace {

constexpr qint16 kJobLabels = 100;
constexpr int kLabelWidth = 3;
constexpr int kImprintDepth = 8;
// The page mark's font: a family every system here has.
const QString kPageMarkFont = QStringLiteral("Arial");

// The label columns whose texts elements 1 to 19 print; element 0 and 6 are the end equipment
// names, 4 has no text in the queue and 5 is the flow text.
const char* const kElementColumns[LayElementCount] = {
    nullptr, "LZZAD", "LZZAC", "LZZAA", nullptr, nullptr, nullptr, "LZZBD", "LZZBC", "LZZBA",
    "LZZIC", "LZZC1", "LZZC2", "LZZC3", "LZZC4", "LZZC5", "LZZDA", "LZZTI", "LZZCT", "LZZCL"};

PrinterDevice& Printer()
{
    PrinterDevice* printer = XPrinter();
    if (!printer)
        throw std::runtime_error("No printer has been chosen");
    return *printer;
}

// The queue's tables, each standing on a row found by its key.
class QueueRows {
public:
    explicit QueueRows(dao::Database& queue)
        : labels_(keyed(queue, "A")), layouts_(keyed(queue, "B")), equipment_(keyed(queue, "TEQ"))
    {
    }
    dao::Recordset& label(qint32 key) { return seek(*labels_, key); }
    dao::Recordset& layout(qint32 key) { return seek(*layouts_, key); }
    // The equipment name of queue row `key`; empty when there is none.
    QString equipmentName(const QVariant& key)
    {
        bool ok = false;
        const qint32 row = key.toInt(&ok);
        if (!ok || row <= 0)
            return {};
        equipment_->Seek("=", {row});
        return equipment_->NoMatch() ? QString() : equipment_->Fields("TEQNA").Value().toString();
    }

private:
    static dao::RecordsetPtr keyed(dao::Database& queue, const QString& table)
    {
        dao::RecordsetPtr rs = queue.OpenRecordset(table, dao::dbOpenTable);
        rs->setIndex("G_TZZPK");
        return rs;
    }
    static dao::Recordset& seek(dao::Recordset& rs, qint32 key)
    {
        rs.Seek("=", {key});
        if (rs.NoMatch())
            throw std::runtime_error("A queued row has gone: " + std::to_string(key));
        return rs;
    }

    dao::RecordsetPtr labels_;
    dao::RecordsetPtr layouts_;
    dao::RecordsetPtr equipment_;
};

// The label on which the queue's cursors stand, as it is drawn.
bool ReadQueuedLabel(QueueRows& rows, dao::Recordset& label, dao::Recordset& layout, LayLabel& drawn)
{
    for (qint16 element = 0; element < LayElementCount; ++element)
        if (!LayLineGet(layout, element, drawn.lines[element]))
            return false;
    if (!LayGraphicGet(layout, drawn.graphic, drawn.colours))
        return false;
    drawn.logo = drawn.graphic.LogoSize != 0 ? QImage::fromData(layout.Fields("YZZGD").Value().toByteArray()) : QImage();
    for (int element = 0; element < LayElementCount; ++element)
        if (kElementColumns[element])
            drawn.texts[element] = label.Fields(kElementColumns[element]).Value().toString();
    drawn.texts[int(LayoutElement::AE)] = rows.equipmentName(label.Fields("LZZAPPI").Value());
    drawn.texts[int(LayoutElement::BE)] = rows.equipmentName(label.Fields("LZZBPPI").Value());
    drawn.texts[int(LayoutElement::FL)] =
        LayFlowText(LayFlowMode(drawn.lines), label.Fields("LZZPDIR").Value().toInt());
    drawn.toggled = qRound(label.Fields("LZZPS").Value().toDouble()) % 2 != 0;
    return true;
}

// Draws the queued label on which the cursors stand at its slot; the first label of a page first
// marks the page's left edge with a dot at the height of its writing.
bool PrintVostaLabel(QueueRows& rows, dao::Recordset& label, dao::Recordset& layout,
                     const LabPrinterSettings& settings, qint16 slot)
{
    try {
        LayLabel drawn;
        if (!ReadQueuedLabel(rows, label, layout, drawn))
            return false;
        float x = 0;
        float y = 0;
        if (!GetLabWritingPosn(settings, slot, x, y))
            return false;
        QPainter& painter = Printer().Painter();
        if (gPageFirstLabel) {
            gPageFirstLabel = false;
            painter.save();
            painter.setFont(QFont(kPageMarkFont));
            painter.drawText(QPointF(0, y + QFontMetricsF(painter.font(), painter.device()).ascent()), ".");
            painter.restore();
        }
        return LayLabelPrint(x, y, settings.Stock, painter, drawn);
    } catch (const std::exception& error) {
        ELogTrapped(error, "PrintVostaLabel");
        return false;
    }
}

// The running flush: its queue, read and written in one transaction, and the end of it on every
// path: job ended, printer page given back, printed labels deleted, queue closed, busy flag
// cleared.  The deletes wait for the end so that the queue's rows stay as they were read while
// the flush walks them.
class FlushRun {
public:
    FlushRun()
    {
        gLabPrtBusy = true;
        gLabsPrinted = 0;
        gJobLabCount = 0;
    }
    ~FlushRun()
    {
        try {
            if (PrinterDevice* printer = XPrinter())
                printer->EndDoc();
            if (pageSet_)
                PrinterPageReSet(gLabPrtSaved);
        } catch (const std::exception& error) {
            ELogTrapped(error, "LPB_Flush");
        }
        if (queue_) {
            rows_.reset();
            try {
                finish();
            } catch (const std::exception& error) {
                ELogTrapped(error, "LPB_Flush");
            }
            queue_->Close();
        }
        gLabPrtBusy = false;
    }
    FlushRun(const FlushRun&) = delete;
    FlushRun& operator=(const FlushRun&) = delete;

    void open()
    {
        queue_ = DBWorkspace().OpenDatabase(gPrintQueuePath, true, false);
        queue_->BeginTrans();
    }
    void printed(const QueueSlot& slot) { printed_.push_back(slot); }
    // Deletes the labels printed with their layouts, all or none, and ends the transaction.
    void finish()
    {
        if (!queue_->inTransaction())
            return;
        try {
            for (const QueueSlot& slot : printed_) {
                queue_->Execute("DELETE * FROM A WHERE G_TZZPC = ?", QVariantList{slot.LabelKey}, dao::dbFailOnError);
                queue_->Execute("DELETE * FROM B WHERE G_TZZPC = ?", QVariantList{slot.LayoutKey}, dao::dbFailOnError);
            }
            queue_->CommitTrans();
        } catch (...) {
            queue_->Rollback();
            throw;
        }
        printed_.clear();
    }

    dao::DatabasePtr queue_;
    std::unique_ptr<QueueRows> rows_;
    bool pageSet_ = false;

private:
    std::vector<QueueSlot> printed_;
};

void EmptySlots(qint16 count)
{
    gQueueSlots.assign(std::size_t(count), QueueSlot());
}

// Prints the page buffer as one page and deletes its printed labels from the queue; a label that
// cannot be drawn stays queued.
bool PrinterFormatPage(FlushRun& run, LabPrinterSettings& settings)
{
    try {
        if (!run.pageSet_) {
            if (!PrinterSetCLPage(settings))
                return false;
            run.pageSet_ = true;
        } else if (Printer().JobRunning()) {
            Printer().NewPage();
        }
        gPageFirstLabel = true;
        for (qint16 slot = 0; slot <= gQueueSlotNext && std::size_t(slot) < gQueueSlots.size(); ++slot) {
            const QueueSlot& queued = gQueueSlots[std::size_t(slot)];
            if (!queued.Used)
                continue;
            dao::Recordset& label = run.rows_->label(queued.LabelKey);
            dao::Recordset& layout = run.rows_->layout(queued.LayoutKey);
            if (!PrintVostaLabel(*run.rows_, label, layout, settings, slot)) {
                ELogStatus("Vosta Label " + label.Fields("LZZIC").Value().toString()
                           + " could not be printed and stays in the Print Queue");
                continue;
            }
            ++gLabsPrinted;
            ++gJobLabCount;
            XPrompt(false, QString::number(gLabsPrinted) + " Vosta Labels Sent To Printer");
            run.printed(queued);
        }
        EmptySlots(0);
        if (gJobLabCount >= kJobLabels) {
            gJobLabCount = 0;
            XPrompt(false, "Creating Print Job");
            Printer().EndDoc();
            if (!PrinterSetCLPage(settings))
                return false;
        }
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "PrinterFormatPage");
        EmptySlots(0);
        return false;
    }
}

// The queued labels' keys in queue order.
std::vector<qint32> QueuedLabelKeys(dao::Database& queue)
{
    std::vector<qint32> keys;
    dao::RecordsetPtr rs = queue.OpenRecordset("SELECT G_TZZPC FROM A ORDER BY G_TZZPC ASC", dao::dbOpenForwardOnly);
    for (; !rs->EOF_(); rs->MoveNext())
        keys.push_back(rs->Fields(0).Value().toInt());
    return keys;
}

// The key of each queued label's layout, by the queued label's key.
QHash<qint32, qint32> QueuedLayoutKeys(dao::Database& queue)
{
    QHash<qint32, qint32> layouts;
    dao::RecordsetPtr rs = queue.OpenRecordset("SELECT G_TZZPC, YZZLI FROM B ORDER BY G_TZZPC ASC",
                                               dao::dbOpenForwardOnly);
    for (; !rs->EOF_(); rs->MoveNext()) {
        const qint32 owner = rs->Fields(1).Value().toInt();
        if (!layouts.contains(owner))
            layouts.insert(owner, rs->Fields(0).Value().toInt());
    }
    return layouts;
}

// Asks about a queued label without a layout: true to skip it, false to stop printing.
bool SkipLabelWithoutLayout(QueueRows& rows, qint32 key, qint16 position)
{
    dao::Recordset& label = rows.label(key);
    return MsgBox("The Print Queue contains unknown Vosta Label Layout:\r\n\r\nLayout: "
                      + label.Fields("LZZLY").Value().toString() + ".\r\nCable ID: "
                      + label.Fields("LZZIC").Value().toString() + ".\r\n\r\nIt occurs at position "
                      + QString::number(position + 1) + " in the Print Queue.\r\nSkip this Vosta Label or CANCEL Printing",
                  vb::vbOKCancel | vb::vbExclamation, "Vosta Label Print Queue")
           == vb::vbOK;
}

// The pages of the queue printed; false when a page could not be printed.
bool PrintQueuedPages(FlushRun& run, bool printPartial)
{
    const std::vector<qint32> keys = QueuedLabelKeys(*run.queue_);
    if (keys.empty()) {
        run.queue_->Execute(gSQL_DelAll("B"), dao::dbFailOnError);
        return true;
    }
    LabPrinterSettings& settings = gLabPrtSaved;
    if (settings.LabsPerPage0 <= 0) {
        ELogStatus("Labs Per Page incorrect: " + QString::number(settings.LabsPerPage0 + 1));
        return false;
    }
    run.rows_ = std::make_unique<QueueRows>(*run.queue_);
    const QHash<qint32, qint32> layouts = QueuedLayoutKeys(*run.queue_);
    EmptySlots(qint16(settings.StartSlot + 2));
    gQueueSlotNext = settings.StartSlot;
    for (const qint32 key : keys) {
        if (gLabPrtCancel)
            break;
        const qint16 n = gQueueSlotNext;
        QueueSlot& slot = gQueueSlots[std::size_t(n)];
        slot.LabelKey = key;
        slot.LayoutKey = layouts.value(key, 0);
        if (slot.LayoutKey == 0) {
            if (SkipLabelWithoutLayout(*run.rows_, key, n))
                continue;
            return true;
        }
        slot.Used = true;
        if (n >= settings.LabsPerPage0) {
            if (!PrinterFormatPage(run, settings))
                return false;
            EmptySlots(2);
            gQueueSlotNext = 0;
        } else {
            gQueueSlotNext = qint16(n + 1);
            gQueueSlots.emplace_back();
        }
    }
    if (printPartial && gQueueSlotNext > 0)
        PrinterFormatPage(run, settings);
    return true;
}

}  // namespace

bool LPB_Flush(bool printPartial)
{
    try {
        FlushRun run;
        run.open();
        const bool printed = PrintQueuedPages(run, printPartial);
        run.finish();
        return printed;
    } catch (const std::exception& error) {
        ELogTrapped(error, "LPB_Flush");
        return false;
    }
}

bool LPB_AlignPrinter()
{
    try {
        LabPrinterSettings& settings = gLabPrtSaved;
        bool printed = false;
        float x = 0;
        float y = 0;
        if (PrinterSetCLPage(settings) && GetLabWritingPosn(settings, settings.StartSlot, x, y)) {
            const float w = settings.Stock.Dim[kLabelWidth];
            const float h = settings.Stock.Dim[kImprintDepth];
            QPainter& painter = Printer().Painter();
            painter.drawRect(QRectF(x, y, w, h));
            painter.drawLine(QPointF(x, y), QPointF(x + w, y + h));
            painter.drawLine(QPointF(x, y + h), QPointF(x + w, y));
            Printer().EndDoc();
            printed = true;
        }
        return PrinterPageReSet(settings) && printed;
    } catch (const std::exception& error) {
        ELogTrapped(error, "LPB_AlignPrinter");
        return false;
    }
}
