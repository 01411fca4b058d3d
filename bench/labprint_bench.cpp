// Printing labels to PDF: the system's print (spooling the labels of a label database of 100,000
// into the print queue, then flushing the queue page by page onto a PDF printer), against the
// same pages drawn with the same label renderer straight onto a PDF writer, from the same texts
// held in memory: no queue and no database.  Both print the CLASSIC layout with its two end
// equipment names, on pages of four rows (eight labels), all of them in one PDF file.  The system's
// print shows its progress in the status line of a shown main window, as the user sees it.
// Each reports labels per second and the peak memory of its run (VmHWM, reset before the run); the
// peak of the system's print of 10,000 labels is also given against that of 1,000.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdio>
#include <map>

#include "BenchSupport.h"
#include "core/M_DBKit.h"
#include "core/M_SlotRecord.h"
#include "core/M_System.h"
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

namespace {

constexpr int kLabels = 100000;
constexpr int kRacks = 200;
constexpr qint16 kPageType = 3;

struct LabelTexts {
    QString cableId, endA, endB, comment1, comment2, rackA, rackB;
};

LabelTexts TextsOf(int n)
{
    const int rackA = n % kRacks + 1;
    const int rackB = (n * 3) % kRacks + 1;
    return {"CID-" + QString::number(n).rightJustified(6, '0'), "Panel A" + QString::number(n % 50),
            "Panel B" + QString::number(n % 70), "Comment of label " + QString::number(n), "Second line",
            "Rack " + QString::number(rackA), "Rack " + QString::number(rackB)};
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
            "INSERT INTO A (LZZIC, LZZAD, LZZBD, LZZC1, LZZC2, LZZAPPI, LZZBPPI, LZZLY, LZZTY, LZZPS, LZZPDIR) "
            "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, 'CLASSIC', 'KT7-W', 0, 0)");
        for (int n = 1; n <= kLabels; ++n) {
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

double PeakMegabytes()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

// Lets the peak memory count from now.
void ResetPeak()
{
    QFile clear("/proc/self/clear_refs");
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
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

void SpoolFlush(benchmark::State& state)
{
    const int count = int(state.range(0));
    Files();
    QTemporaryDir out;
    BenchStatusLine status;
    double spoolSeconds = 0;
    double spoolPeak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        LPB_Init(gPrintQueuePath);
        gLabPrtWork = gLabPrtSaved;
        gLabPrtWork.PageType = kPageType;
        gLabPrtWork.Copies = 1;
        gLabPrtWork.SelectMode = 2;
        LPB_SettingsPageSet(gLabPrtWork);
        gLabPrtSaved = gLabPrtWork;
        XPrinterSet(QtPrinterDevice::PdfFile(out.filePath("labels.pdf")));
        LabelView view(count);
        ResetPeak();
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        if (!LabelsPrintSpool(view))
            state.SkipWithError("spooling failed");
        spoolSeconds = double(timer.nsecsElapsed()) / 1e9;
        spoolPeak = PeakMegabytes();
        if (!LPB_Flush(true))
            state.SkipWithError("printing failed");
        XPrinterSet(nullptr);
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

void PlainPdf(benchmark::State& state)
{
    const int count = int(state.range(0));
    LabPrinterSettings settings;
    settings.PageType = kPageType;
    LPB_SettingsPageSet(settings);
    const float pitch = settings.Stock.Dim[1];
    const QPageSize page(QSizeF(settings.Stock.Dim[0] / 20, 4 * pitch / 20), QPageSize::Point, QString(),
                         QPageSize::ExactMatch);
    LayLabel label = ClassicLabel();
    QTemporaryDir out;
    for (auto _ : state) {
        state.PauseTiming();
        ResetPeak();
        state.ResumeTiming();
        {
            QPdfWriter writer(out.filePath("plain.pdf"));
            writer.setResolution(1200);
            writer.setPageSize(page);
            writer.setPageMargins(QMarginsF(0, 0, 0, 0));
            QPainter painter(&writer);
            painter.setTransform(LayTwipsTransform(writer));
            for (int n = 1; n <= count; ++n) {
                const qint16 slot = qint16((n - 1) % 8);
                if (slot == 0 && n != 1)
                    writer.newPage();
                float x = 0;
                float y = 0;
                GetLabWritingPosn(settings, slot, x, y);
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
                label.texts[5] = LayFlowText(LayFlowMode(label.lines), 0);
                LayLabelPrint(x, y, settings.Stock, painter, label);
            }
        }
    }
    Report(state, count);
}

BENCHMARK(SpoolFlush)->Arg(1000)->Arg(10000)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(PlainPdf)->Arg(1000)->Arg(10000)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    gOptDefpt = -1;
    BCodeInit();
    const int result = RunBenchmarks(argc, argv,
                                     {{"SpoolFlush/1000/iterations:1", "PlainPdf/1000/iterations:1"},
                                      {"SpoolFlush/10000/iterations:1", "PlainPdf/10000/iterations:1"}});
    const std::map<int, double>& peaks = PrintPeaks();
    if (peaks.contains(1000) && peaks.contains(10000) && peaks.at(1000) > 0)
        std::printf("ratio SpoolFlushPeakMemory/10000_vs_1000 = %.2f\n", peaks.at(10000) / peaks.at(1000));
    return result;
}
