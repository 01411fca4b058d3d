// Printing labels to PDF: the system's print (spooling the labels of a label database of 100,000,
// or of the largest count asked for, into the print queue, then flushing the queue page by page
// onto a PDF printer), against plain
// SQLite and plain Qt doing the least for the same result: the labels' texts read by one statement
// from the label database, held open as the label window holds it, a bare PDF writer drawing them
// in the same font with the same zint bars at the same places, and the labels marked printed by
// one statement in one transaction.  Beside it, the queue's
// overhead: the same pages drawn by the program's own label renderer straight onto a PDF writer,
// with no queue and no database.  All print the CLASSIC layout with its cable ID also shown as a
// Code 128 barcode, on pages of four rows (eight labels), all of them in one PDF file.  The
// system's print shows its progress in the status line of a shown main window, as the user sees it.
// Each side prints its labels once untimed first, so that neither side's timed runs pay for the
// first use of the toolkit (fonts, the PDF writer, zint) or of the process's memory.  Each timed
// run is a first print: before it (untimed) the labels are marked not printed again, so that both
// the system and the plain side mark every label they print.  Each side holds its label database
// open from one run to the next, as the label window holds it between prints, and marks the
// labels not printed through that connection.
// Each reports labels per second and the peak memory of its run (VmHWM, reset before the run); the
// peak of the system's print of each count is also given against that of the count before it.
// The counts of labels are those given on the command line (labprint_bench 10000 100000 1000000
// [options]), by default 1,000 and 10,000.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <zint.h>

#include "BenchSupport.h"
#include "core/data/M_DBKit.h"
#include "core/data/M_SlotRecord.h"
#include "core/data/M_System.h"
#include "core/M_XScreen.h"
#include "layouts/LayLinePaint.h"
#include "layouts/LayLinePrint.h"
#include "layouts/LayoutUpgrade.h"
#include "layouts/M_Barcode.h"
#include "layouts/M_Layout.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Recordset.h"
#include "platform/print/PrinterDevice.h"
#include "platform/vb/Registry.h"
#include "printing/LabelPrintSource.h"
#include "printing/M_LabFlush.h"
#include "printing/M_LabPage.h"
#include "printing/M_LabPrinter.h"
#include "printing/M_LabSpool.h"
#include "printing/PrintRun.h"
#include "platform/ui/ScreenPrompts.h"

namespace {

// The labels of the database: 100,000, or the largest count printed.
int gLabels = 100000;
constexpr int kRacks = 200;
constexpr qint16 kPageType = 3;

struct LabelTexts {
    QString cableId, endA, endB, comment1, comment2, rackA, rackB;
};

LabelTexts TextsOf(int n)
{
    const int rackA = n % kRacks + 1;
    const int rackB = (n * 3) % kRacks + 1;
    return {"CID-" + QString::number(n).rightJustified(6, '0'),
            "Panel A" + QString::number(n % 50),
            "Panel B" + QString::number(n % 70),
            "Comment of label " + QString::number(n),
            "Second line",
            "Rack " + QString::number(rackA),
            "Rack " + QString::number(rackB)};
}

// The barcode element: comment 3 (which holds the cable ID) as a Code 128 barcode below the texts,
// its narrow bar of size 1, 4 mm high.
constexpr int kBarcodeElement = int(LayoutElement::H3);
constexpr qint16 kCode128 = 20;
constexpr qint16 kBarcodeTop = 900;
constexpr qint16 kBarcodeLeft = 28;
constexpr qint16 kBarcodeHeightUnits = 8;

void ShowBarcodeElement(const QString& path)
{
    dao::DatabasePtr db = DBWorkspace().OpenDatabase(path);
    dao::RecordsetPtr rs = db->OpenRecordset("SELECT * FROM B WHERE YZZNA = 'CLASSIC'", dao::dbOpenDynaset);
    LayoutLine line;
    LayLineGet(*rs, kBarcodeElement, line);
    line.Flags.Visible = -1;
    line.Flags.ShowAs = kCode128;
    line.PL = kBarcodeLeft;
    line.PT = kBarcodeTop;
    line.EW = 1;
    line.EH = kBarcodeHeightUnits;
    rs->Edit();
    LayLinePut(*rs, kBarcodeElement, line);
    rs->Update();
    db->Close();
}

// A label database made by the program's own creation and upgrade with 100,000 labels, an empty
// print queue beside it, and a settings file of their own.
struct PrintFiles {
    QTemporaryDir dir;
    QString labels = dir.filePath("labels.CLD");
    QString queue = dir.filePath("_WCLDBLP._LP");

    PrintFiles()
    {
        SettingsStoreUseFile(dir.filePath("settings.ini"));
        for (const QString& path : {queue, labels}) {
            MakeBenchLabelDatabase(path, {"TEQ"});
            if (!LayoutUpgrade(path, 0))
                throw std::runtime_error("the label database could not be made");
        }
        PlainConnection plain(labels);
        plain.exec("BEGIN");
        for (int rack = 1; rack <= kRacks; ++rack)
            plain.exec(QStringLiteral("INSERT INTO TEQ (TEQNA) VALUES ('Rack %1')").arg(rack).toUtf8().constData());
        sqlite3_stmt* insert = plain.prepare(
            "INSERT INTO A (LZZIC, LZZAD, LZZBD, LZZC1, LZZC2, LZZAPPI, LZZBPPI, LZZC3, LZZLY, LZZTY, LZZPS, LZZPDIR) "
            "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?1, 'CLASSIC', 'KT7-W', 0, 0)");
        for (int n = 1; n <= gLabels; ++n) {
            const LabelTexts texts = TextsOf(n);
            const QByteArray values[] = {texts.cableId.toUtf8(), texts.endA.toUtf8(), texts.endB.toUtf8(),
                                         texts.comment1.toUtf8(), texts.comment2.toUtf8()};
            for (int i = 0; i < 5; ++i)
                sqlite3_bind_text(insert, i + 1, values[i].constData(), int(values[i].size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(insert, 6, n % kRacks + 1);
            sqlite3_bind_int(insert, 7, (n * 3) % kRacks + 1);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        plain.exec("COMMIT");
        ShowBarcodeElement(labels);
        gPrintQueuePath = queue;
    }
};

const PrintFiles& Files()
{
    static const PrintFiles files;
    return files;
}

// The first `count` labels of the database in a label window's recordset, as a find narrows it.
class LabelView : public LabelPrintSource {
public:
    explicit LabelView(int count)
        : db_(DBWorkspace().OpenDatabase(Files().labels)),
          rs_(db_->OpenRecordset("SELECT * FROM A WHERE G_TZZPC <= " + QString::number(count) + " ORDER BY G_TZZPC",
                                 dao::dbOpenDynaset))
    {
    }
    QString Caption() const override { return "Labels"; }
    dao::Database& LabelDatabase() override { return *db_; }
    dao::Recordset& LabelRecordset() override { return *rs_; }
    void SetPaintEnabled(bool) override {}
    bool RsHasSelected() const override { return false; }
    bool RecsNone() const override { return false; }
    bool RecordSelStatusSet(bool) override { return true; }
    bool RecordRestoreSelBMarks() override { return true; }

private:
    dao::DatabasePtr db_;
    dao::RecordsetPtr rs_;
};

// Marks the first `count` labels not printed, as new labels stand before their first print.
void MarkNotPrinted(const PlainConnection& labels, int count)
{
    labels.exec(("UPDATE A SET LZZPR = 0 WHERE G_TZZPC <= " + QByteArray::number(count)).constData());
}

// The peak memory of the system's print of each count of labels.
std::map<int, double>& PrintPeaks()
{
    static std::map<int, double> peaks;
    return peaks;
}

double Report(benchmark::State& state, int labels)
{
    const double peak = PeakMegabytes();
    state.counters["labels_per_s"] = benchmark::Counter(labels, benchmark::Counter::kIsRate);
    state.counters["peak_MB"] = peak;
    return peak;
}

// The system's print of the first `count` labels into `pdf`, made ready as it stands when the
// user asks for it: the queue empty, the settings and the printer set, the label window's
// recordset open, and the peak memory counted from there.
class SystemPrint {
public:
    SystemPrint(int count, const QString& pdf)
    {
        LPB_Init(gPrintQueuePath);
        gLabPrtWork = gLabPrtSaved;
        gLabPrtWork.PageType = kPageType;
        gLabPrtWork.Copies = 1;
        gLabPrtWork.SelectMode = 2;
        LPB_SettingsPageSet(gLabPrtWork);
        gLabPrtSaved = gLabPrtWork;
        XPrinterSet(QtPrinterDevice::PdfFile(pdf));
        view_ = std::make_unique<LabelView>(count);
    }
    ~SystemPrint() { XPrinterSet(nullptr); }
    SystemPrint(const SystemPrint&) = delete;
    SystemPrint& operator=(const SystemPrint&) = delete;

    // Marks the labels not printed through the label window's own database, as they stand before
    // their first print, and counts the peak memory from there.
    void markNotPrinted(int count)
    {
        view_->LabelDatabase().Execute("UPDATE A SET LZZPR = 0 WHERE G_TZZPC <= " + QString::number(count));
        ResetPeak();
    }

    // Spools the labels, then flushes the queue; false when either fails.
    bool run()
    {
        QElapsedTimer timer;
        timer.start();
        const bool spooled = LabelsPrintSpool(*view_, run_);
        spoolSeconds = double(timer.nsecsElapsed()) / 1e9;
        spoolPeak = PeakMegabytes();
        return spooled && LPB_Flush(true, run_);
    }

    double spoolSeconds = 0;
    double spoolPeak = 0;

private:
    std::unique_ptr<LabelView> view_;
    PrintRun run_;
};

void SpoolFlush(benchmark::State& state)
{
    const int count = int(state.range(0));
    Files();
    QTemporaryDir out;
    BenchStatusLine status;
    const QString pdf = out.filePath("labels.pdf");
    SystemPrint print(count, pdf);
    if (!print.run())
        state.SkipWithError("printing failed");
    double spoolSeconds = 0;
    double spoolPeak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        print.markNotPrinted(count);
        state.ResumeTiming();
        if (!print.run())
            state.SkipWithError("printing failed");
        spoolSeconds = print.spoolSeconds;
        spoolPeak = print.spoolPeak;
    }
    PrintPeaks()[count] = Report(state, count);
    state.counters["spool_s"] = spoolSeconds;
    state.counters["spool_peak_MB"] = spoolPeak;
}

// The CLASSIC layout of the database, read once.
LayLabel ClassicLabel()
{
    LayLabel label;
    dao::DatabasePtr db = DBWorkspace().OpenDatabase(Files().labels);
    dao::RecordsetPtr rs = db->OpenRecordset("SELECT * FROM B WHERE YZZNA = 'CLASSIC'", dao::dbOpenSnapshot);
    for (qint16 element = 0; element < LayElementCount; ++element)
        LayLineGet(*rs, element, label.lines[element]);
    LayGraphicGet(*rs, label.graphic, label.colours);
    return label;
}

// What the renderer's side reads before it prints: the page settings, the page and the layout.
struct RendererSetup {
    LabPrinterSettings settings;
    QPageSize page;
    LayLabel label;

    RendererSetup()
    {
        settings.PageType = kPageType;
        LPB_SettingsPageSet(settings);
        page = QPageSize(QSizeF(settings.Stock.Dim[0] / 20, 4 * settings.Stock.Dim[1] / 20), QPageSize::Point,
                         QString(), QPageSize::ExactMatch);
        label = ClassicLabel();
    }
};

// The labels 1 to `count` drawn by the program's label renderer straight onto a PDF writer.
void RendererPrint(RendererSetup& setup, int count, const QString& pdf)
{
    QPdfWriter writer(pdf);
    writer.setResolution(1200);
    writer.setPageSize(setup.page);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    painter.setTransform(LayTwipsTransform(writer));
    LayLabel& label = setup.label;
    for (int n = 1; n <= count; ++n) {
        const qint16 slot = qint16((n - 1) % 8);
        if (slot == 0 && n != 1)
            writer.newPage();
        float x = 0;
        float y = 0;
        GetLabWritingPosn(setup.settings, slot, x, y);
        if (slot == 0)
            painter.drawText(QPointF(0, y), ".");
        const LabelTexts texts = TextsOf(n);
        label.texts[0] = texts.rackA;
        label.texts[1] = texts.endA;
        label.texts[6] = texts.rackB;
        label.texts[7] = texts.endB;
        label.texts[10] = texts.cableId;
        label.texts[11] = texts.comment1;
        label.texts[12] = texts.comment2;
        label.texts[kBarcodeElement] = texts.cableId;
        label.texts[5] = LayFlowText(LayFlowMode(label.lines), 0);
        LayLabelPrint(x, y, setup.settings.Stock, painter, label);
    }
}

void RendererPdf(benchmark::State& state)
{
    const int count = int(state.range(0));
    RendererSetup setup;
    QTemporaryDir out;
    const QString pdf = out.filePath("renderer.pdf");
    // The renderer sizes a barcode's bars for the chosen printer: one of the writer's resolution,
    // on which nothing is drawn.
    XPrinterSet(QtPrinterDevice::PdfFile(out.filePath("printer.pdf")));
    RendererPrint(setup, count, pdf);
    for (auto _ : state) {
        state.PauseTiming();
        ResetPeak();
        state.ResumeTiming();
        RendererPrint(setup, count, pdf);
    }
    XPrinterSet(nullptr);
    Report(state, count);
}

// --- Plain Qt: a bare PDF writer, its painter and zint ----------------------------------------

// A page's slot: where its label's writing starts, in twips.
std::vector<QPointF> SlotOrigins(const LabPrinterSettings& settings)
{
    std::vector<QPointF> origins;
    for (qint16 slot = 0; slot < 8; ++slot) {
        float x = 0;
        float y = 0;
        GetLabWritingPosn(settings, slot, x, y);
        origins.emplace_back(x, y);
    }
    return origins;
}

// One shown text element of the layout: its place in the label and the arrows around its text.
struct PlainLine {
    QPointF at;
    bool leftArrow;
    bool rightArrow;
    QString LabelTexts::*text;
};

// The Code 128 bars of `text`, with their quiet zones, drawn in the box at `box` (device pixels)
// with a narrow bar of `narrowBar` pixels, the bars as high as the box.
void PlainBarcode(QPainter& painter, const QString& text, const QRect& box, int narrowBar)
{
    std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> symbol(ZBarcode_Create(), &ZBarcode_Delete);
    symbol->symbology = BARCODE_CODE128;
    symbol->show_hrt = 0;
    symbol->output_options = BARCODE_QUIET_ZONES;
    const QByteArray data = text.toLatin1();
    ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(data.constData()), int(data.size()));
    ZBarcode_Buffer_Vector(symbol.get(), 0);
    const double across = double(box.height()) / symbol->vector->height;
    painter.setClipRect(box);
    for (const zint_vector_rect* bar = symbol->vector->rectangles; bar; bar = bar->next) {
        if (bar->colour != -1)
            continue;
        const int top = int(std::lround(bar->y * across));
        const int bottom = int(std::lround((bar->y + bar->height) * across));
        painter.fillRect(QRect(box.left() + int(std::lround(bar->x / 2)) * narrowBar, box.top() + top,
                               int(std::lround(bar->width / 2)) * narrowBar, bottom - top),
                         Qt::black);
    }
    painter.setClipping(false);
}

// What the plain side knows before it prints: the page, where each slot's label starts, the
// shown lines and the barcode's box.
struct PlainSetup {
    std::vector<QPointF> origins;
    QPageSize page;
    std::vector<PlainLine> lines{{{28, 28}, false, true, &LabelTexts::endA},
                                 {{28, 195}, true, false, &LabelTexts::endB},
                                 {{28, 375}, false, false, &LabelTexts::cableId},
                                 {{28, 555}, false, false, &LabelTexts::comment1},
                                 {{28, 735}, false, false, &LabelTexts::comment2}};
    double barcodeBoxWidth = 0;
    double barcodeBoxHeight = kBarcodeHeightUnits * gLayUnitY;

    PlainSetup()
    {
        LabPrinterSettings settings;
        settings.PageType = kPageType;
        LPB_SettingsPageSet(settings);
        origins = SlotOrigins(settings);
        page = QPageSize(QSizeF(settings.Stock.Dim[0] / 20, 4 * settings.Stock.Dim[1] / 20), QPageSize::Point,
                         QString(), QPageSize::ExactMatch);
        barcodeBoxWidth = settings.Stock.Dim[3] * 1.2;
    }
};

// The labels 1 to `count` read from the label database and drawn by a bare PDF writer, its
// painter and zint, then marked printed.
void PlainPrint(const PlainSetup& setup, const PlainConnection& labels, int count, const QString& pdf)
{
    QPdfWriter writer(pdf);
    writer.setResolution(1200);
    writer.setPageSize(setup.page);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    const double pixelsPerTwip = writer.resolution() / 1440.0;
    // The narrow bar of size 1: a point and 280/25.4 twips, in whole pixels.
    const int narrowBar = int(std::lround((72 + 280) / 25.4 * pixelsPerTwip));
    QPainter painter(&writer);
    const QTransform twips = QTransform::fromScale(pixelsPerTwip, pixelsPerTwip);
    const QFont markFont("Arial");
    QFont font("Arial");
    font.setPixelSize(140);
    const QFontMetricsF metrics(font);
    const double ascent = metrics.ascent();
    const double markLeft = -metrics.horizontalAdvance("-|");
    sqlite3_stmt* rows =
        labels.prepare("SELECT LZZIC, LZZAD, LZZBD, LZZC1, LZZC2 FROM A WHERE G_TZZPC <= ?1 ORDER BY G_TZZPC");
    sqlite3_bind_int(rows, 1, count);
    const auto text = [rows](int column) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(rows, column)),
                                 sqlite3_column_bytes(rows, column));
    };
    int n = 1;
    for (; sqlite3_step(rows) == SQLITE_ROW; ++n) {
        const int slot = (n - 1) % 8;
        if (slot == 0 && n != 1)
            writer.newPage();
        const QPointF origin = setup.origins[size_t(slot)];
        painter.setTransform(twips);
        if (slot == 0) {
            painter.setFont(markFont);
            painter.drawText(QPointF(0, origin.y() + QFontMetricsF(markFont, &writer).ascent()), ".");
        }
        painter.setFont(font);
        LabelTexts texts;
        texts.cableId = text(0);
        texts.endA = text(1);
        texts.endB = text(2);
        texts.comment1 = text(3);
        texts.comment2 = text(4);
        for (const PlainLine& line : setup.lines)
            painter.drawText(origin + line.at + QPointF(0, ascent),
                             QString(line.leftArrow ? "<-" : "") + texts.*line.text + (line.rightArrow ? "->" : ""));
        painter.drawText(QPointF(std::max(0.0, origin.x() + markLeft), ascent), "-");
        const QRect box = twips
                              .mapRect(QRectF(origin.x() + kBarcodeLeft, origin.y() + kBarcodeTop,
                                              setup.barcodeBoxWidth, setup.barcodeBoxHeight))
                              .toRect();
        painter.resetTransform();
        PlainBarcode(painter, texts.cableId, box, narrowBar);
    }
    sqlite3_finalize(rows);
    if (n != count + 1)
        throw std::runtime_error("the labels could not be read");
    painter.end();
    labels.exec("BEGIN");
    labels.exec(("UPDATE A SET LZZPR = -1 WHERE G_TZZPC <= " + QByteArray::number(count)).constData());
    labels.exec("COMMIT");
}

void PlainQtPdf(benchmark::State& state)
{
    const int count = int(state.range(0));
    const PlainSetup setup;
    const PlainConnection labels(Files().labels);
    QTemporaryDir out;
    const QString pdf = out.filePath("plain.pdf");
    PlainPrint(setup, labels, count, pdf);
    for (auto _ : state) {
        state.PauseTiming();
        MarkNotPrinted(labels, count);
        ResetPeak();
        state.ResumeTiming();
        PlainPrint(setup, labels, count, pdf);
    }
    Report(state, count);
}

// Repetitions of each, run in a random order among the others' (see main), so that a machine that
// slows down or speeds up during the run weighs on every side alike; the ratios are those of the
// medians.  Five of a count up to 10,000 labels, three up to 100,000, one beyond.
int RepetitionsOf(int count) { return count <= 10000 ? 5 : count <= 100000 ? 3 : 1; }

// The name Google Benchmark gives the run of `benchmark` for `count` labels.
std::string RunName(const char* benchmark, int count)
{
    return std::string(benchmark) + "/" + std::to_string(count)
           + "/iterations:1/repeats:" + std::to_string(RepetitionsOf(count));
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::vector<int> counts = BenchSizes(argc, argv, {1000, 10000});
    QApplication app(argc, argv);
    InstallScreenPrompts();
    gOptDefpt = -1;
    BCodeInit();
    gLabels = std::max(gLabels, *std::max_element(counts.begin(), counts.end()));
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const auto& [name, run] :
         {std::pair{"SpoolFlush", &SpoolFlush}, {"PlainQtPdf", &PlainQtPdf}, {"RendererPdf", &RendererPdf}})
        for (const int count : counts)
            benchmark::RegisterBenchmark(name, run)
                ->Arg(count)
                ->Unit(benchmark::kSecond)
                ->Iterations(1)
                ->Repetitions(RepetitionsOf(count));
    for (const char* plain : {"PlainQtPdf", "RendererPdf"})
        for (const int count : counts)
            pairs.emplace_back(RunName("SpoolFlush", count), RunName(plain, count));
    const int result = RunInterleavedBenchmarks(argc, argv, pairs);
    const std::map<int, double>& peaks = PrintPeaks();
    for (size_t i = 1; i < counts.size(); ++i)
        if (peaks.contains(counts[i]) && peaks.contains(counts[i - 1]) && peaks.at(counts[i - 1]) > 0)
            std::printf("ratio SpoolFlushPeakMemory/%d_vs_%d = %.2f\n", counts[i], counts[i - 1],
                        peaks.at(counts[i]) / peaks.at(counts[i - 1]));
    return result;
}
