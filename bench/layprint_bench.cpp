// Printing one label of the built-in layout (five lines of 7 point Arial, two with arrows, fifteen
// hidden elements) onto a 600 dpi page: the system's label printer, against plain Qt drawing the
// same five texts at the same places in the same font and clip.
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "BenchSupport.h"
#include "layouts/LayLinePrint.h"
#include "layouts/M_Barcode.h"
#include "layouts/M_Layout.h"
#include "core/data/M_System.h"
#include "printing/M_LabPage.h"
#include "printing/M_LabPrinter.h"
#include "stock/M_CLTypes.h"

namespace {

// Times drawing one label on an in-memory page, once through LayLabelPrint and once with bare
// QPainter calls. Both sides take their texts and tops from kShown and share the stock type and
// origin, so a change there reaches both. Page and painter are set up before the timed loop, and
// each iteration draws over the previous one without clearing the page.
constexpr int kDpi = 600;

// The element indexes both the lines and the texts of a LayLabel; top is the upper edge of the
// text, in twips below the label's origin, not its baseline.
struct ShownLine {
    int element;
    qint16 top;
    const char* text;
    bool leftArrow;
    bool rightArrow;
};
constexpr ShownLine kShown[] = {
    {1, 28, "PATCH 12", false, true},          {7, 195, "RACK 3", true, false},
    {10, 375, "CID-0001", false, false},       {11, 555, "First comment", false, false},
    {12, 735, "Second comment", false, false},
};

LayLabel ClassicLabel()
{
    LayLabel label;
    for (LayoutLine& line : label.lines) {
        line.PL = 28;
        line.PT = -1547;
        line.EW = 1;
        line.EH = 1;
        line.FN = "Arial";
        line.FS = 7;
        line.Flags.Horizontal = -1;
        line.Flags.ToggleWith = LayNoElement;
    }
    // Must follow the loop above, which gives every line the same place; only the elements listed
    // here get their own top, a text and the visible flag.
    for (const ShownLine& shown : kShown) {
        LayoutLine& line = label.lines[shown.element];
        line.PT = shown.top;
        line.Flags.Visible = -1;
        line.Flags.LeftArrow = shown.leftArrow ? -1 : 0;
        line.Flags.RightArrow = shown.rightArrow ? -1 : 0;
        label.texts[shown.element] = shown.text;
    }
    return label;
}

// A page one row of labels high.
// Where the writing of a page's first label starts on the stock.
QPointF FirstSlotOrigin(const LabelTypeDim& stock)
{
    LabPrinterSettings settings;
    settings.Stock = stock;
    gOptDefpt = -1;
    float x = 0;
    float y = 0;
    GetLabWritingPosn(settings, 0, x, y);
    return {x, y};
}

QImage Page(const LabelTypeDim& stock, const QPointF& origin)
{
    // Stock sizes are in twips, 1440 to the inch, so a width of 2880 would give 2880 * 600 / 1440
    // = 1200 pixels. The height includes the space above the label.
    QImage page(int(stock.Dim[0] * kDpi / 1440), int((origin.y() + stock.Dim[1]) * kDpi / 1440), QImage::Format_RGB32);
    page.setDotsPerMeterX(int(kDpi / 0.0254));
    page.setDotsPerMeterY(int(kDpi / 0.0254));
    page.fill(Qt::white);
    return page;
}

void SystemLabelPrint(benchmark::State& state)
{
    LabelTypeDim stock;
    CLGetLabDim("KT7-W", stock);
    const QPointF origin = FirstSlotOrigin(stock);
    QImage page = Page(stock, origin);
    LayLabel label = ClassicLabel();
    QPainter painter(&page);
    painter.setTransform(LayTwipsTransform(page));
    for (auto _ : state)
        if (!LayLabelPrint(float(origin.x()), float(origin.y()), stock, painter, label))
            state.SkipWithError("printing failed");
}

void PlainQt(benchmark::State& state)
{
    LabelTypeDim stock;
    CLGetLabDim("KT7-W", stock);
    const QPointF origin = FirstSlotOrigin(stock);
    QImage page = Page(stock, origin);
    QPainter painter(&page);
    painter.setTransform(LayTwipsTransform(page));
    QFont font("Arial");
    // The painter works in twips, so a font "pixel" is one twip: 7 points * 20 = 140.
    font.setPixelSize(140);
    for (auto _ : state) {
        // Saved and restored in each iteration, so that every one pays for setting clip, font and
        // pen.
        painter.save();
        painter.setClipRect(QRectF(origin.x(), origin.y(), stock.Dim[3], stock.Dim[1]));
        painter.setFont(font);
        painter.setPen(Qt::black);
        const QFontMetricsF metrics(font);
        for (const ShownLine& shown : kShown) {
            const QString text = QString(shown.leftArrow ? "<-" : "") + shown.text + (shown.rightArrow ? "->" : "");
            // drawText places the baseline, so the ascent is added to bring the text's top to
            // shown.top.
            painter.drawText(QPointF(origin.x() + 28, origin.y() + shown.top + metrics.ascent()), text);
        }
        painter.restore();
    }
}

BENCHMARK(SystemLabelPrint)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainQt)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    // Qt reads the platform when the application is constructed, so this has to come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    BCodeInit();
    // The names must match the registered functions.
    return RunBenchmarks(argc, argv, {{"SystemLabelPrint", "PlainQt"}});
}
