#include "printing/M_LabFlush.h"

#include "core/M_DBKit.h"
#include "core/M_ErrorLog.h"
#include "core/M_SQL.h"
#include "core/M_SlotRecord.h"
#include "core/M_XScreen.h"
#include "layouts/LayLabelRead.h"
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
// The queue's pages kept in memory: the flush reads each row once, in order, so that a large
// cache would only make its memory grow with the queue.
constexpr qint32 kQueuePagesKiB = 1024;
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

// The queued labels in queue order, each with its end equipment names.
const QString kQueuedLabels = QStringLiteral(
    "SELECT A.*, TEQ.TEQNA, TEQ_B.TEQNA FROM (A LEFT JOIN TEQ ON A.LZZAPPI = TEQ.G_TZZPC) "
    "LEFT JOIN TEQ AS TEQ_B ON A.LZZBPPI = TEQ_B.G_TZZPC ORDER BY A.G_TZZPC ASC");
// The layout rows in the order of the queued labels they belong to, a label's first row first.
const QString kQueuedLayouts = QStringLiteral("SELECT * FROM B ORDER BY YZZLI ASC, G_TZZPC ASC");

// The queue as the flush reads it: the queued labels and the layout rows, each walked once from
// start to end (the recordsets read their rows a page of them to a statement), and a second
// cursor on each that stands on the label being drawn.  Each layout is decoded once.
class QueueReader {
public:
    explicit QueueReader(dao::Database& queue)
        : labels_(queue.OpenRecordset(kQueuedLabels, dao::dbOpenDynaset, dao::dbReadOnly)),
          layouts_(queue.OpenRecordset(kQueuedLayouts, dao::dbOpenDynaset, dao::dbReadOnly)),
          drawnLabel_(labels_->Clone()),
          drawnLayout_(layouts_->Clone()),
          decoded_(*drawnLayout_)
    {
    }

    // The queued label the walk stands on; EOF after the last.
    dao::Recordset& label() { return *labels_; }
    // The first layout row of the label `key`, as the slot keeps it; the layout key stays 0 when
    // the label has none.  The labels are asked about in queue order.  The walk goes on past the
    // row it found, which leaves the queue when its job ends.
    void findLayout(qint32 key, QueueSlot& slot)
    {
        for (; !layouts_->EOF_(); layouts_->MoveNext()) {
            const qint32 owner = layouts_->Fields("YZZLI").Value().toInt();
            if (owner > key)
                return;
            if (owner == key) {
                slot.LayoutKey = layouts_->Fields("G_TZZPC").Value().toInt();
                slot.LayoutPosition = layouts_->Bookmark();
                layouts_->MoveNext();
                return;
            }
        }
    }
    // The queued label of `slot` as it is drawn; false after a logged failure.
    bool read(const QueueSlot& slot, LayLabel& drawn)
    {
        drawnLabel_->setBookmark(slot.LabelPosition);
        drawnLayout_->setBookmark(slot.LayoutPosition);
        if (!decoded_.Get(drawn))
            return false;
        dao::Recordset& label = *drawnLabel_;
        for (int element = 0; element < LayElementCount; ++element)
            if (kElementColumns[element])
                drawn.texts[element] = label.Fields(kElementColumns[element]).Value().toString();
        drawn.texts[int(LayoutElement::AE)] = label.Fields("TEQ.TEQNA").Value().toString();
        drawn.texts[int(LayoutElement::BE)] = label.Fields("TEQ_B.TEQNA").Value().toString();
        drawn.texts[int(LayoutElement::FL)] =
            LayFlowText(LayFlowMode(drawn.lines), label.Fields("LZZPDIR").Value().toInt());
        drawn.toggled = qRound(label.Fields("LZZPS").Value().toDouble()) % 2 != 0;
        return true;
    }
    // The Cable ID of the label of `slot`.
    QString cableId(const QueueSlot& slot)
    {
        drawnLabel_->setBookmark(slot.LabelPosition);
        return drawnLabel_->Fields("LZZIC").Value().toString();
    }

private:
    dao::RecordsetPtr labels_;
    dao::RecordsetPtr layouts_;
    dao::RecordsetPtr drawnLabel_;
    dao::RecordsetPtr drawnLayout_;
    LayLayoutCache decoded_;
};

// Draws the queued label of `slot` at the page's slot `position`; the first label of a page first
// marks the page's left edge with a dot at the height of its writing.
bool PrintVostaLabel(QueueReader& queue, const QueueSlot& slot, const LabPrinterSettings& settings, qint16 position)
{
    try {
        LayLabel drawn;
        if (!queue.read(slot, drawn))
            return false;
        float x = 0;
        float y = 0;
        if (!GetLabWritingPosn(settings, position, x, y))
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

// Deletes the rows of `table` whose keys are `keys`, many to a statement.
void DeleteRows(dao::Database& queue, const QString& table, const std::vector<qint32>& keys)
{
    constexpr size_t kKeysPerStatement = 100;
    const QString sql = "DELETE * FROM " + table + " WHERE G_TZZPC IN ("
                        + QStringList(qsizetype(kKeysPerStatement), QStringLiteral("?")).join(u',') + ")";
    for (size_t first = 0; first < keys.size(); first += kKeysPerStatement) {
        QVariantList values;
        for (size_t i = first; i < first + kKeysPerStatement; ++i)
            values << keys[std::min(i, keys.size() - 1)];  // the last key again fills the list
        queue.Execute(sql, values, dao::dbFailOnError);
    }
}

// Says that a print job did not reach the printer and that its labels stay in the queue.
void ReportJobNotTaken()
{
    const QString device = XPrinter() ? XPrinter()->DeviceName() : QString();
    const QString text = "The Print Job did not reach the Printer:\r\n" + device
                         + "\r\n\r\nIts Vosta Labels stay in the Print Queue.";
    ELogStatus(text + " - LPB_Flush");
    MsgBox(text, vb::vbOKOnly | vb::vbExclamation, "Vosta Label Printer");
}

// The running flush: its queue, read in a transaction that each print job's end commits with the
// deletion of the job's labels, and the end of it on every path: job ended, printer page given
// back, queue closed, busy flag cleared.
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
        reader_.reset();
        if (queue_ && queue_->inTransaction())
            endJob(false);
        try {
            if (pageSet_)
                PrinterPageReSet(gLabPrtSaved);
        } catch (const std::exception& error) {
            ELogTrapped(error, "LPB_Flush");
        }
        if (queue_)
            queue_->Close();
        gLabPrtBusy = false;
    }
    FlushRun(const FlushRun&) = delete;
    FlushRun& operator=(const FlushRun&) = delete;

    void open()
    {
        queue_ = DBWorkspace().OpenDatabase(gPrintQueuePath, true, false);
        queue_->SetPageCacheLimit(kQueuePagesKiB);
        queue_->BeginTrans();
    }
    // Begins the print job unless it runs; false, said and logged, when the printer cannot.
    bool startJob()
    {
        try {
            Printer().Painter();
            return true;
        } catch (const std::exception& error) {
            ELogTrapped(error, "PrinterFormatPage");
            ReportJobNotTaken();
            return false;
        }
    }
    void printed(const QueueSlot& slot)
    {
        printedLabels_.push_back(slot.LabelKey);
        printedLayouts_.push_back(slot.LayoutKey);
    }
    // Ends the print job and deletes its labels with their layouts in the transaction that ends
    // with it: only when the printer took the job are they gone from the queue, and a job whose
    // labels cannot be deleted is thrown away rather than printed twice.  With `more` a new
    // transaction begins for the next job.  False, said and logged, when the job's labels stay
    // queued.
    bool endJob(bool more)
    {
        if (!queue_->inTransaction())
            return false;  // an earlier job's failure ended the flush's transaction
        PrinterDevice* printer = XPrinter();
        try {
            DeleteRows(*queue_, "A", printedLabels_);
            DeleteRows(*queue_, "B", printedLayouts_);
        } catch (const std::exception& error) {
            ELogTrapped(error, "LPB_Flush");
            if (printer)
                printer->AbortDoc();
            return keepJob();
        }
        if (printer && !printer->EndDoc())
            return keepJob();
        try {
            queue_->CommitTrans();
            printedLabels_.clear();
            printedLayouts_.clear();
            if (more)
                queue_->BeginTrans();
            return true;
        } catch (const std::exception& error) {
            ELogTrapped(error, "LPB_Flush");
            return false;
        }
    }

    dao::DatabasePtr queue_;
    std::unique_ptr<QueueReader> reader_;
    bool pageSet_ = false;

private:
    // The job's labels stay queued.
    bool keepJob()
    {
        try {
            queue_->Rollback();
        } catch (const std::exception& error) {
            ELogTrapped(error, "LPB_Flush");
        }
        ReportJobNotTaken();
        return false;
    }

    std::vector<qint32> printedLabels_;
    std::vector<qint32> printedLayouts_;
};

void EmptySlots(qint16 count)
{
    gQueueSlots.assign(std::size_t(count), QueueSlot());
}

// Prints the page buffer as one page; its printed labels leave the queue when their job ends.  A
// label that cannot be drawn stays queued.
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
        if (!run.startJob()) {
            EmptySlots(0);
            return false;
        }
        gPageFirstLabel = true;
        for (qint16 slot = 0; slot <= gQueueSlotNext && std::size_t(slot) < gQueueSlots.size(); ++slot) {
            const QueueSlot& queued = gQueueSlots[std::size_t(slot)];
            if (!queued.Used)
                continue;
            if (!PrintVostaLabel(*run.reader_, queued, settings, slot)) {
                ELogStatus("Vosta Label " + run.reader_->cableId(queued)
                           + " could not be printed and stays in the Print Queue");
                continue;
            }
            ++gLabsPrinted;
            ++gJobLabCount;
            XPrompt(false, QString::number(gLabsPrinted) + " Vosta Labels Sent To Printer");
            run.printed(queued);
        }
        EmptySlots(0);
        // A printer of the system gets a new job after a hundred labels; a PDF file goes on with
        // a new page.
        if (gJobLabCount >= kJobLabels) {
            gJobLabCount = 0;
            if (Printer().SplitsLongRuns()) {
                XPrompt(false, "Creating Print Job");
                if (!run.endJob(true) || !PrinterSetCLPage(settings))
                    return false;
            }
        }
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "PrinterFormatPage");
        EmptySlots(0);
        return false;
    }
}

// Asks about a queued label without a layout: true to skip it, false to stop printing.
bool SkipLabelWithoutLayout(dao::Recordset& label, qint16 position)
{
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
    run.reader_ = std::make_unique<QueueReader>(*run.queue_);
    dao::Recordset& label = run.reader_->label();
    if (label.EOF_()) {
        run.reader_.reset();
        run.queue_->Execute(gSQL_DelAll("B"), dao::dbFailOnError);
        return true;
    }
    LabPrinterSettings& settings = gLabPrtSaved;
    if (settings.LabsPerPage0 <= 0) {
        ELogStatus("Labs Per Page incorrect: " + QString::number(settings.LabsPerPage0 + 1));
        return false;
    }
    EmptySlots(qint16(settings.StartSlot + 2));
    gQueueSlotNext = settings.StartSlot;
    for (; !label.EOF_(); label.MoveNext()) {
        if (gLabPrtCancel)
            break;
        const qint16 n = gQueueSlotNext;
        QueueSlot& slot = gQueueSlots[std::size_t(n)];
        slot = QueueSlot();
        slot.LabelKey = label.Fields("A.G_TZZPC").Value().toInt();
        slot.LabelPosition = label.Bookmark();
        run.reader_->findLayout(slot.LabelKey, slot);
        if (slot.LayoutKey == 0) {
            if (SkipLabelWithoutLayout(label, n))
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
        run.reader_.reset();
        return run.endJob(false) && printed;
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
            printed = Printer().EndDoc();
        }
        return PrinterPageReSet(settings) && printed;
    } catch (const std::exception& error) {
        ELogTrapped(error, "LPB_AlignPrinter");
        return false;
    }
}
