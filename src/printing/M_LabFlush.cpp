#include "printing/M_LabFlush.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "core/data/M_DBTransaction.h"
#include "core/data/M_ErrorLog.h"
#include "core/data/M_KeyStatements.h"
#include "core/data/M_SQL.h"
#include "core/data/M_SlotRecord.h"
#include "core/M_XScreen.h"
#include "labelrows/M_NewLabels.h"
#include "layouts/LayLabelRead.h"
#include "layouts/LayLinePaint.h"
#include "layouts/LayLinePrint.h"
#include "layouts/M_Layout.h"
#include "platform/dao/Connection.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/print/PrinterDevice.h"
#include "platform/prompts/Prompts.h"
#include "printing/M_LabPage.h"
#include "printing/M_LabPrinter.h"
#include "printing/PrintRun.h"

namespace {

// One slot of the page being filled: the queued label by key, its first layout row by key (0
// when it has none), and what the label prints: its texts by element with the equipment names
// (the flow text comes of its layout and flow direction), and whether it is an odd copy, which
// draws its toggled elements.
struct QueueSlot {
    bool Used = false;
    qint32 LabelKey = 0;
    qint32 LayoutKey = 0;
    QString Layout;  // the layout's name, as the label holds it
    std::array<QString, LayElementCount> Texts;
    qint16 FlowDirection = 0;
    bool OddCopy = false;
};

constexpr qint32 kJobLabels = 100;
// The queue's pages kept in memory: the flush reads each row once, in order, so that a large
// cache would only make its memory grow with the queue.
constexpr qint32 kQueuePagesKiB = 1024;
constexpr int kLabelWidth = 3;
constexpr int kImprintDepth = 8;
// The page mark's font: a family every system here has.
const QString kPageMarkFont = QStringLiteral("Arial");

// The label columns whose texts elements 1 to 19 print; element 0 and 6 are the end equipment
// names, 4 has no text in the queue and 5 is the flow text.
const char* const kElementColumns[LayElementCount] = {nullptr, "LZZAD", "LZZAC", "LZZAA", nullptr, nullptr, nullptr,
                                                      "LZZBD", "LZZBC", "LZZBA", "LZZIC", "LZZC1", "LZZC2", "LZZC3",
                                                      "LZZC4", "LZZC5", "LZZDA", "LZZTI", "LZZCT", "LZZCL"};

PrinterDevice& Printer()
{
    PrinterDevice* printer = XPrinter();
    if (!printer)
        throw std::runtime_error("No printer has been chosen");
    return *printer;
}

// The queued labels in queue order after the key ?1, at most ?2 of them: key, copy number, flow
// direction, layout name, the names of the end equipment, then the columns of kElementColumns.
QString QueuedLabelsStatement()
{
    QString sql = QStringLiteral("SELECT A.G_TZZPC, A.LZZPS, A.LZZPDIR, A.LZZLY, EA.TEQNA, EB.TEQNA");
    for (const char* column : kElementColumns)
        if (column)
            sql += QStringLiteral(", A.") + QLatin1String(column);
    return sql
           + QStringLiteral(
               " FROM A LEFT JOIN TEQ AS EA ON EA.G_TZZPC = A.LZZAPPI"
               " LEFT JOIN TEQ AS EB ON EB.G_TZZPC = A.LZZBPPI"
               " WHERE A.G_TZZPC > ?1 ORDER BY A.G_TZZPC LIMIT ?2");
}

// The queued label on which `row` (of QueuedLabelsStatement) stands.
QueueSlot QueuedLabel(const dao::Statement& row)
{
    QueueSlot label;
    label.LabelKey = qint32(row.int64(0));
    label.OddCopy = qRound(row.real(1)) % 2 != 0;
    label.FlowDirection = qint16(row.int64(2));
    label.Layout = row.text(3);
    label.Texts[int(LayoutElement::AE)] = row.text(4);
    label.Texts[int(LayoutElement::BE)] = row.text(5);
    int column = 6;
    for (int element = 0; element < LayElementCount; ++element)
        if (kElementColumns[element])
            label.Texts[size_t(element)] = row.text(column++);
    return label;
}

// The columns of a layout row that tell what is drawn: all but its own key and its owner.
std::vector<int> ComparedColumns(const dao::Statement& row)
{
    std::vector<int> columns;
    for (int column = 0; column < row.columnCount(); ++column) {
        const QString name = row.columnName(column);
        if (name.compare(QLatin1String("G_TZZPC"), Qt::CaseInsensitive) != 0
            && name.compare(QLatin1String("YZZLI"), Qt::CaseInsensitive) != 0)
            columns.push_back(column);
    }
    return columns;
}

// The keys, in order, of the queue's layout rows that hold what `row` (a layout row of the queue)
// holds in its `compared` columns, value for value as stored: the copies a spool queues of one
// layout.  One statement finds them among the rows of the layout's name.
std::vector<qint32> RowsLike(dao::Database& queue, const dao::Statement& row, const std::vector<int>& compared)
{
    QStringList sameValues;
    int nameColumn = -1;
    for (const int column : compared) {
        const QString name = row.columnName(column);
        if (name.compare(QLatin1String("YZZNA"), Qt::CaseInsensitive) == 0)
            nameColumn = column;
        sameValues << u'"' + name + QStringLiteral("\" IS ?") + QString::number(sameValues.size() + 2)
                          + QStringLiteral(" COLLATE BINARY");
    }
    if (nameColumn < 0)
        return {};
    dao::Statement rows =
        queue.connection().prepare(QStringLiteral("SELECT G_TZZPC FROM B WHERE YZZNA = ?1 AND ")
                                   + sameValues.join(QLatin1String(" AND ")) + QStringLiteral(" ORDER BY G_TZZPC"));
    rows.bindStored(1, row, nameColumn);
    for (size_t i = 0; i < compared.size(); ++i)
        rows.bindStored(int(i) + 2, row, compared[i]);
    std::vector<qint32> keys;
    while (rows.step())
        keys.push_back(qint32(rows.int64(0)));
    return keys;
}

// A layout as a flush decoded it from a layout row of the queue.
struct DecodedLayout {
    QByteArray stored;  // the row's compared values as stored
    LayLabel layout;
    quint64 flush = 0;         // the flush whose rows are listed
    std::vector<qint32> rows;  // the keys of that flush's rows that hold what it was decoded from
};

// The layouts decoded, the most recently used first, kept from one flush to the next for the
// layout rows' columns they were decoded with: a print of the layouts printed before decodes none
// of them again.
struct DecodedLayouts {
    static constexpr size_t kKept = 8;
    QStringList columns;
    std::vector<DecodedLayout> kept;
    quint64 flushes = 0;
};

DecodedLayouts& KeptLayouts()
{
    static DecodedLayouts layouts;
    return layouts;
}

// The layouts of the queued labels, each decoded once.  A print reads many copies of few layouts,
// and a layout row takes far longer to decode than to compare.  When a row is met that no row
// before it gave, its values are compared as stored, all but its own key and owner (which differ
// from copy to copy), with the layouts decoded before, and one statement finds the rows of this
// flush that hold what it holds, each of which gives the same layout at once.  A row that
// differs in any value, as after a change of its layout, is decoded anew.
class LayoutCache {
public:
    explicit LayoutCache(dao::Database& queue) : queue_(queue), flush_(++KeptLayouts().flushes) {}

    // The layout of the layout row `key`, decoded once, for its label's texts to be drawn with;
    // null when the row cannot be read.  A drawing stores in it only what the next one sets again.
    LayLabel* get(qint32 key)
    {
        std::vector<DecodedLayout>& kept = KeptLayouts().kept;
        auto known = std::find_if(kept.begin(), kept.end(), [&](const DecodedLayout& decoded) {
            return decoded.flush == flush_ && std::binary_search(decoded.rows.begin(), decoded.rows.end(), key);
        });
        if (known == kept.end())
            return find(key) ? &kept.front().layout : nullptr;
        std::rotate(kept.begin(), known, known + 1);
        return &kept.front().layout;
    }

private:
    // Puts the decoded layout of the layout row `key` first among those kept, with the rows of
    // this flush that hold what it holds.
    bool find(qint32 key)
    {
        dao::Statement row = queue_.connection().prepare(QStringLiteral("SELECT * FROM B WHERE G_TZZPC = ?1"));
        row.bind(1, key);
        if (!row.step())
            throw std::runtime_error("The layout of a queued label cannot be found");
        DecodedLayouts& layouts = KeptLayouts();
        if (compared_.empty())
            compareColumnsOf(row, layouts);
        QByteArray stored;
        for (const int column : compared_)
            row.appendStored(column, stored);
        auto known = std::find_if(layouts.kept.begin(), layouts.kept.end(),
                                  [&](const DecodedLayout& decoded) { return decoded.stored == stored; });
        if (known == layouts.kept.end()) {
            DecodedLayout decoded{stored, {}, 0, {}};
            if (!decode(key, decoded.layout))
                return false;
            if (layouts.kept.size() == DecodedLayouts::kKept)
                layouts.kept.pop_back();
            known = layouts.kept.insert(layouts.kept.begin(), std::move(decoded));
        }
        if (known->flush != flush_) {
            known->rows = RowsLike(queue_, row, compared_);
            known->flush = flush_;
        }
        std::rotate(layouts.kept.begin(), known, known + 1);
        return true;
    }
    // The columns compared, whose names the kept layouts were decoded with, or none kept.
    void compareColumnsOf(const dao::Statement& row, DecodedLayouts& layouts)
    {
        compared_ = ComparedColumns(row);
        QStringList names;
        for (const int column : compared_)
            names << row.columnName(column);
        if (names != layouts.columns)
            layouts = {names, {}, layouts.flushes};
    }
    bool decode(qint32 key, LayLabel& layout)
    {
        dao::RecordsetPtr row = queue_.OpenRecordset("SELECT * FROM B WHERE G_TZZPC = " + QString::number(key),
                                                     dao::dbOpenDynaset, dao::dbReadOnly);
        return LayLabelLayoutGet(*row, layout);
    }

    dao::Database& queue_;
    const quint64 flush_;
    std::vector<int> compared_;
};

// The queue as the flush reads it: the queued labels in queue order, a batch of them to a
// statement with their end equipment names, each label with its first layout row (from a list of
// the layout rows' owners read at the start), and the layouts they are drawn with.  No statement
// stays open between reads, so that the deletion of printed labels may come between them.
class QueueReader {
public:
    explicit QueueReader(dao::Database& queue) : queue_(queue), layouts_(queue)
    {
        dao::Statement owners =
            queue.connection().prepare(QStringLiteral("SELECT YZZLI, G_TZZPC FROM B WHERE YZZLI IS NOT NULL"));
        while (owners.step())
            firstLayouts_.emplace_back(qint32(owners.int64(0)), qint32(owners.int64(1)));
        // The rows come as they were queued, mostly in their owners' order already.
        std::sort(firstLayouts_.begin(), firstLayouts_.end());
        firstLayouts_.erase(std::unique(firstLayouts_.begin(), firstLayouts_.end(),
                                        [](const auto& a, const auto& b) { return a.first == b.first; }),
                            firstLayouts_.end());
    }

    // The next queued label, with the key of its first layout row (0 when it has none); false
    // after the last.
    bool next(QueueSlot& slot)
    {
        if (nextRead_ == read_.size() && !readAll_)
            readLabels();
        if (nextRead_ == read_.size())
            return false;
        slot = std::move(read_[nextRead_++]);
        slot.LayoutKey = firstLayout(slot.LabelKey);
        return true;
    }
    // The layout of `slot`, for its texts to be drawn with; null when it cannot be read.
    LayLabel* layout(const QueueSlot& slot) { return layouts_.get(slot.LayoutKey); }

private:
    static constexpr int kLabelsRead = 256;

    void readLabels()
    {
        static const QString sql = QueuedLabelsStatement();
        const qint32 after = read_.empty() ? 0 : read_.back().LabelKey;
        read_.clear();
        nextRead_ = 0;
        dao::Statement rows = queue_.connection().prepare(sql);
        rows.bind(1, after).bind(2, kLabelsRead);
        while (rows.step())
            read_.push_back(QueuedLabel(rows));
        readAll_ = int(read_.size()) < kLabelsRead;
    }
    qint32 firstLayout(qint32 label) const
    {
        const auto found = std::lower_bound(firstLayouts_.begin(), firstLayouts_.end(), std::pair(label, 0));
        return found != firstLayouts_.end() && found->first == label ? found->second : 0;
    }

    dao::Database& queue_;
    std::vector<std::pair<qint32, qint32>> firstLayouts_;  // (label key, its first layout key), by label
    std::vector<QueueSlot> read_;
    size_t nextRead_ = 0;
    bool readAll_ = false;
    LayoutCache layouts_;
};

// Draws the queued label of `slot` at the page's slot `position`; the first label of a page first
// marks the page's left edge with a dot at the height of its writing.
bool PrintVostaLabel(QueueReader& queue, const QueueSlot& slot, const LabPrinterSettings& settings, qint16 position,
                     bool& pageFirstLabel)
{
    try {
        LayLabel* const layout = queue.layout(slot);
        if (!layout)
            return false;
        LayLabel& drawn = *layout;
        drawn.texts = slot.Texts;
        drawn.texts[int(LayoutElement::FL)] = LayFlowText(LayFlowMode(drawn.lines), slot.FlowDirection);
        drawn.toggled = slot.OddCopy;
        float x = 0;
        float y = 0;
        if (!GetLabWritingPosn(settings, position, x, y))
            return false;
        QPainter& painter = Printer().Painter();
        if (pageFirstLabel) {
            pageFirstLabel = false;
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

// Says that a print job did not reach the printer and that its labels stay in the queue.
void ReportJobNotTaken()
{
    const QString device = XPrinter() ? XPrinter()->DeviceName() : QString();
    const QString text =
        "The Print Job did not reach the Printer:\r\n" + device + "\r\n\r\nIts Vosta Labels stay in the Print Queue.";
    ELogStatus(text + " - LPB_Flush");
    MsgBox(text, vb::vbOKOnly | vb::vbExclamation, "Vosta Label Printer");
}

// Says that a print job reached the printer but its labels could not be taken from the queue: the
// queue stays as it was before the job, so they print again with its next flush.
void ReportJobKept()
{
    const QString text =
        "The Vosta Labels of the Print Job sent to the Printer could not be taken from the Print Queue.\r\n\r\n"
        "They stay in the Print Queue and print again with its next flush.";
    ELogStatus(text + " - LPB_Flush");
    MsgBox(text, vb::vbOKOnly | vb::vbExclamation, "Vosta Label Printer");
}

// The running flush: its queue, read in a unit of work that each print job's end commits with the
// deletion of the job's labels, and the end of it on every path: job ended, printer page given
// back, queue closed, the run no longer running.  It holds the page being filled: its slots, the
// next slot to fill, and whether the page's first label is still to be drawn.
class FlushRun {
public:
    explicit FlushRun(PrintRun& print) : print_(print), running_(print) { print_.startCount(); }
    ~FlushRun()
    {
        reader_.reset();
        if (job_)
            endJob(false);
        try {
            if (pageSet_)
                PrinterPageReSet(gLabPrtSaved);
        } catch (const std::exception& error) {
            ELogTrapped(error, "LPB_Flush");
        }
        queue_.reset();
    }
    FlushRun(const FlushRun&) = delete;
    FlushRun& operator=(const FlushRun&) = delete;

    void open()
    {
        queue_ = PrintQueueConnection(gPrintQueuePath);
        queue_->SetPageCacheLimit(kQueuePagesKiB);
        job_ = std::make_unique<DBTransaction>(*queue_);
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
    // Ends the print job and deletes its labels with their layouts in the unit of work that ends
    // with it: only when the printer took the job are they gone from the queue, and a job whose
    // labels cannot be deleted is thrown away rather than printed twice.  A commit that fails
    // leaves the queue as it was before the job.  With `more` a new unit begins for the next job.
    // False, said and logged, when the job's labels stay queued.
    bool endJob(bool more)
    {
        if (!job_)
            return false;  // an earlier job's failure ended the flush's unit of work
        PrinterDevice* printer = XPrinter();
        try {
            QueuedLabelsDelete(*queue_, printedLabels_);
            DBDeleteKeys(*queue_, QStringLiteral("B"), printedLayouts_);
        } catch (const std::exception& error) {
            ELogTrapped(error, "LPB_Flush");
            if (printer)
                printer->AbortDoc();
            job_.reset();
            ReportJobNotTaken();
            return false;
        }
        if (printer && !printer->EndDoc()) {
            job_.reset();
            ReportJobNotTaken();
            return false;
        }
        try {
            const std::unique_ptr<DBTransaction> job = std::move(job_);
            job->commit();
        } catch (const std::exception& error) {
            ELogTrapped(error, "LPB_Flush");
            ReportJobKept();
            return false;
        }
        printedLabels_.clear();
        printedLayouts_.clear();
        if (more)
            job_ = std::make_unique<DBTransaction>(*queue_);
        return true;
    }

    void emptySlots(qint16 count) { slots_.assign(std::size_t(count), QueueSlot()); }

    // Says on the status line how many labels the flush has sent to the printer: while it prints
    // as often as the status line is painted, and `now` before another status takes its place or
    // when the flush ends, unless that count was said last.
    void showPrinted(bool now)
    {
        const qint32 printed = print_.labelsPrinted();
        if (printed == shownPrinted_ || !(now || progress_.due()))
            return;
        shownPrinted_ = printed;
        XPromptProgress(QString::number(printed) + " Vosta Labels Sent To Printer");
    }

    PrintRun& print_;
    dao::DatabasePtr queue_;
    std::unique_ptr<QueueReader> reader_;
    bool pageSet_ = false;
    std::vector<QueueSlot> slots_;
    qint16 slotNext_ = 0;
    qint32 jobLabels_ = 0;  // labels in the print job running
    bool pageFirstLabel_ = false;

private:
    PrintRun::Running running_;
    std::unique_ptr<DBTransaction> job_;  // the running job's, taken back unless committed
    std::vector<qint32> printedLabels_;
    std::vector<qint32> printedLayouts_;
    ProgressPace progress_;
    qint32 shownPrinted_ = 0;
};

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
            run.emptySlots(0);
            return false;
        }
        run.pageFirstLabel_ = true;
        for (qint16 slot = 0; slot <= run.slotNext_ && std::size_t(slot) < run.slots_.size(); ++slot) {
            const QueueSlot& queued = run.slots_[std::size_t(slot)];
            if (!queued.Used)
                continue;
            if (!PrintVostaLabel(*run.reader_, queued, settings, slot, run.pageFirstLabel_)) {
                run.showPrinted(true);
                ELogStatus("Vosta Label " + queued.Texts[int(LayoutElement::I)]
                           + " could not be printed and stays in the Print Queue");
                continue;
            }
            ++run.jobLabels_;
            run.print_.countPrinted();
            run.showPrinted(false);
            run.printed(queued);
        }
        run.emptySlots(0);
        // A printer of the system gets a new job after a hundred labels; a PDF file goes on with
        // a new page.
        if (run.jobLabels_ >= kJobLabels) {
            run.jobLabels_ = 0;
            if (Printer().SplitsLongRuns()) {
                run.showPrinted(true);
                XPrompt(false, "Creating Print Job");
                if (!run.endJob(true) || !PrinterSetCLPage(settings))
                    return false;
            }
        }
        return true;
    } catch (const std::exception& error) {
        run.showPrinted(true);
        ELogTrapped(error, "PrinterFormatPage");
        run.emptySlots(0);
        return false;
    }
}

// Asks about a queued label without a layout: true to skip it, false to stop printing.
bool SkipLabelWithoutLayout(const QueueSlot& label, qint16 position)
{
    return MsgBox("The Print Queue contains unknown Vosta Label Layout:\r\n\r\nLayout: " + label.Layout
                      + ".\r\nCable ID: " + label.Texts[int(LayoutElement::I)] + ".\r\n\r\nIt occurs at position "
                      + QString::number(position + 1)
                      + " in the Print Queue.\r\nSkip this Vosta Label or CANCEL Printing",
                  vb::vbOKCancel | vb::vbExclamation, "Vosta Label Print Queue")
           == vb::vbOK;
}

// Says on the status line how many barcodes were too long to print (each is in the log).
void ReportBarcodesLeftOut(qint32 labelsPrinted)
{
    const int leftOut = LayTakeBarcodesLeftOut();
    if (leftOut > 0)
        XPrompt(true, QString::number(labelsPrinted) + " Vosta Labels Sent To Printer, " + QString::number(leftOut)
                          + " without a barcode too long for its box (see the log)");
}

// The pages of the queue printed; false when a page could not be printed.
bool PrintQueuedPages(FlushRun& run, bool printPartial)
{
    run.reader_ = std::make_unique<QueueReader>(*run.queue_);
    QueueSlot next;
    if (!run.reader_->next(next)) {
        run.reader_.reset();
        run.queue_->Execute(gSQL_DelAll("B"), dao::dbFailOnError);
        return true;
    }
    LabPrinterSettings& settings = gLabPrtSaved;
    if (settings.LabsPerPage0 <= 0) {
        ELogStatus("Labs Per Page incorrect: " + QString::number(settings.LabsPerPage0 + 1));
        return false;
    }
    run.emptySlots(qint16(settings.StartSlot + 2));
    run.slotNext_ = settings.StartSlot;
    do {
        if (run.print_.stopAsked())
            break;
        const qint16 n = run.slotNext_;
        QueueSlot& slot = run.slots_[std::size_t(n)];
        slot = std::move(next);
        if (slot.LayoutKey == 0) {
            if (SkipLabelWithoutLayout(slot, n))
                continue;
            return true;
        }
        slot.Used = true;
        if (n >= settings.LabsPerPage0) {
            if (!PrinterFormatPage(run, settings))
                return false;
            run.emptySlots(2);
            run.slotNext_ = 0;
        } else {
            run.slotNext_ = qint16(n + 1);
            run.slots_.emplace_back();
        }
    } while (run.reader_->next(next));
    if (printPartial && run.slotNext_ > 0)
        PrinterFormatPage(run, settings);
    return true;
}

}  // namespace

bool LPB_Flush(bool printPartial, PrintRun& print)
{
    try {
        FlushRun run(print);
        run.open();
        LayTakeBarcodesLeftOut();
        const bool printed = PrintQueuedPages(run, printPartial);
        // A flush that failed leaves its failure on the status line.
        if (printed)
            run.showPrinted(true);
        run.reader_.reset();
        const bool ended = run.endJob(false);
        ReportBarcodesLeftOut(print.labelsPrinted());
        return ended && printed;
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
