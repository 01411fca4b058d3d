#include "PrintQueueFixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include "core/data/M_ErrorLog.h"
#include "core/M_XScreen.h"
#include "support/StatusRecorder.h"
#include "printing/M_LabFlush.h"
#include "printing/M_LabPage.h"
#include "printing/M_LabSpool.h"

namespace {

struct PdfPrintCase {
    const char* cableId;
    qint16 narrowBarSize;
    bool printed;
};

constexpr qint16 kCode128Auto = 20;
constexpr int kDpi = 150;
// A scanner's resolution: narrowed bars are read back from pages drawn at it.
constexpr int kScanDpi = 300;

// What a program prints, or nothing when it could not run.
QString ToolOutput(const QString& program, const QStringList& arguments, int timeoutMs = 30000)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

int Pixels(float twips, int dpi = kDpi) { return int(std::lround(twips / 1440.0 * dpi)); }

// The box of the dark pixels of `picture` inside `area`.
QRect InkBounds(const QImage& picture, const QRect& area)
{
    QRect ink;
    const QRect clipped = area.intersected(picture.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            if (qGray(picture.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

class PdfPrint : public PrintQueueTest {
protected:
    // The CLASSIC layout of the label database with its cable ID drawn as a barcode below the
    // comments.
    void makeCableIdABarcode() { setCableIdBarcode(950, 1, 14); }
    // The CLASSIC layout's cable ID element shown as a Code 128 barcode at `top`, its narrow bar
    // size and height as given.
    void setCableIdBarcode(qint16 top, qint16 narrowBarSize, qint16 height)
    {
        dao::DatabasePtr labels = open("labels.cld");
        dao::RecordsetPtr layout = labels->OpenRecordset("SELECT * FROM B WHERE YZZNA = 'CLASSIC'", dao::dbOpenDynaset);
        LayoutLine id;
        ASSERT_TRUE(LayLineGet(*layout, 10, id));
        id.Flags.ShowAs = kCode128Auto;
        id.PT = top;
        id.EW = narrowBarSize;
        id.EH = height;
        layout->Edit();
        ASSERT_TRUE(LayLinePut(*layout, 10, id));
        layout->Update();
    }
};

}  // namespace

TEST_F(PdfPrint, EachLabelSitsInItsSlotAndItsBarcodeReadsItsCableId)
{
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty() || QStandardPaths::findExecutable("zbarimg").isEmpty())
        GTEST_SKIP() << "pdftoppm and zbarimg are needed to look at the pages";
    makeCableIdABarcode();
    {
        dao::DatabasePtr labels = open("labels.cld");
        for (int i = 1; i <= 20; ++i)
            addLabel(*labels, QString("CID-%1").arg(i, 4, 10, QChar('0')));
        commitSettings(1, 1);
        FakeLabelWindow view(labels);
        view.RecordSelStatusSet(true);
        ASSERT_TRUE(LabelsPrintSpool(view, run));
    }
    const QString pdf = appDir() + "/labels.pdf";
    XPrinterSet(QtPrinterDevice::PdfFile(pdf));
    ASSERT_TRUE(LPB_Flush(true, run));
    XPrinterSet(nullptr);
    EXPECT_EQ(queueCount("A"), 0);

    const QString prefix = appDir() + "/page";
    ToolOutput("pdftoppm", {"-r", QString::number(kDpi), "-png", pdf, prefix});
    const QStringList pages = QDir(appDir()).entryList({"page-*.png"}, QDir::Files, QDir::Name);
    ASSERT_EQ(pages.size(), 5) << pages.join(' ').toStdString() << ToolOutput("pdfinfo", {pdf}).toStdString();
    const int tolerance = Pixels(XMMToTwips(0.5f));
    const float width = gLabPrtSaved.Stock.Dim[3];
    const float pitch = gLabPrtSaved.Stock.Dim[1];
    int label = 0;
    for (const QString& name : pages) {
        const QImage page = QImage(appDir() + "/" + name).convertToFormat(QImage::Format_RGB32);
        EXPECT_NEAR(page.height(), Pixels(2 * pitch), 1) << "the page is two rows of the stock";
        for (qint16 slot = 0; slot <= 3; ++slot) {
            const QString cableId = QString("CID-%1").arg(++label, 4, 10, QChar('0'));
            SCOPED_TRACE(cableId.toStdString());
            float x = 0;
            float y = 0;
            ASSERT_TRUE(GetLabWritingPosn(gLabPrtSaved, slot, x, y));
            // The writing area of the slot, from its writing origin to the foot of its row, and
            // the gap on either side of it.
            const float rowFoot = float(slot / 2 + 1) * pitch;
            const QRect writing(Pixels(x), Pixels(y), Pixels(width), Pixels(rowFoot - y));
            const QRect ink =
                InkBounds(page, writing.adjusted(-Pixels(XMMToTwips(2.5f)), 0, Pixels(XMMToTwips(1.5f)), 0));
            ASSERT_FALSE(ink.isEmpty());
            EXPECT_NEAR(ink.left(), Pixels(x + 28), tolerance) << "end A's text starts at the slot's writing origin";
            EXPECT_LE(ink.right(), writing.right() + tolerance) << "nothing drawn beyond the label's width";
            EXPECT_GE(ink.top(), Pixels(y) - tolerance);
            const QString crop = appDir() + "/" + cableId + ".png";
            ASSERT_TRUE(page.copy(ink.adjusted(-10, -10, 10, 10)).save(crop));
            EXPECT_EQ(ToolOutput("zbarimg", {"--quiet", "--raw", crop}).trimmed(), cableId);
        }
    }
}

TEST_F(PdfPrint, ABarcodeWiderThanTheLabelPrintsWholeInItsBoxOfOnePointTwoLabelWidths)
{
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty() || QStandardPaths::findExecutable("zbarimg").isEmpty())
        GTEST_SKIP() << "pdftoppm and zbarimg are needed to look at the page";
    makeCableIdABarcode();
    // Thirteen characters of Code 128 set B and the quiet zones: 198 narrow bars of 0.25 mm, about
    // 50 mm, narrowed to the box.
    const QString cableId = "WIDE-CABLE-AB";
    {
        dao::DatabasePtr labels = open("labels.cld");
        addLabel(*labels, cableId);
        commitSettings(0, 1);
        FakeLabelWindow view(labels);
        view.RecordSelStatusSet(true);
        ASSERT_TRUE(LabelsPrintSpool(view, run));
    }
    const QString pdf = appDir() + "/wide.pdf";
    XPrinterSet(QtPrinterDevice::PdfFile(pdf));
    ASSERT_TRUE(LPB_Flush(true, run));
    XPrinterSet(nullptr);
    ToolOutput("pdftoppm", {"-r", QString::number(kScanDpi), "-png", "-singlefile", pdf, appDir() + "/wide"});
    const QImage page = QImage(appDir() + "/wide.png").convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(page.isNull());

    float x = 0;
    float y = 0;
    ASSERT_TRUE(GetLabWritingPosn(gLabPrtSaved, 0, x, y));
    const float width = gLabPrtSaved.Stock.Dim[3];
    const float barsTop = y + 950;
    const auto scan = [](float twips) { return Pixels(twips, kScanDpi); };
    const QRect bars(scan(x), scan(barsTop), scan(1.2f * width) + 1, scan(XMMToTwips(7)));
    const QRect ink = InkBounds(page, bars.adjusted(0, 0, scan(XMMToTwips(10)), 0));
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GT(ink.right(), scan(x + width) + scan(XMMToTwips(2))) << "the bars run on past the label's edge";
    EXPECT_LE(ink.right(), bars.right()) << "the bars stay in their box";
    EXPECT_EQ(ToolOutput("zbarimg", {"--quiet", "--raw", appDir() + "/wide.png"}).trimmed(), cableId);
}

// The cable ID shown as Code 128 (auto) where the CLASSIC layout puts it (its default narrow bar,
// 20 mm high): a symbol longer than its box at its element's narrow bar prints whole with
// narrower bars, its quiet zones kept, and a 300 dpi scan of the page reads it; one too long for
// the box even with the narrowest bars prints no bars at all, and the status line and the log
// say so.
TEST_F(PdfPrint, ABarcodePrintsWholeWithNarrowerBarsOrNotAtAll)
{
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty() || QStandardPaths::findExecutable("zbarimg").isEmpty())
        GTEST_SKIP() << "pdftoppm and zbarimg are needed to look at the page";
    constexpr qint16 kClassicTop = 375;
    const PdfPrintCase cases[] = {
        {"Cable ID - 000005", 1, true},
        {"Cable ID - 000005", 4, true},
        {"Cable ID - 0000000000000000005", 1, false},  // thirty characters, the longest Cable ID
        {"CABLE-RACK-ROW-12-PANEL-B-0042", 1, false},
    };
    StatusRecorder status;
    XSetMainServices(&status);
    int printed = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cableId << " size " << c.narrowBarSize);
        setCableIdBarcode(kClassicTop, c.narrowBarSize, 40);
        {
            dao::DatabasePtr labels = open("labels.cld");
            labels->Execute("DELETE * FROM A", dao::dbFailOnError);
            // Ends as short as a long cable ID leaves room for.
            addLabel(*labels, "A");
            labels->Execute("UPDATE A SET LZZIC = ?", QVariantList{c.cableId}, dao::dbFailOnError);
            commitSettings(0, 1);
            FakeLabelWindow view(labels);
            view.RecordSelStatusSet(true);
            ASSERT_TRUE(LabelsPrintSpool(view, run));
        }
        status.texts.clear();
        const QString name = appDir() + QString("/fit%1").arg(++printed);
        XPrinterSet(QtPrinterDevice::PdfFile(name + ".pdf"));
        ASSERT_TRUE(LPB_Flush(true, run));
        XPrinterSet(nullptr);
        ToolOutput("pdftoppm", {"-r", QString::number(kScanDpi), "-png", "-singlefile", name + ".pdf", name});
        const QImage page = QImage(name + ".png").convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(page.isNull());

        float x = 0;
        float y = 0;
        ASSERT_TRUE(GetLabWritingPosn(gLabPrtSaved, 0, x, y));
        const auto scan = [](float twips) { return Pixels(twips, kScanDpi); };
        const float box = 1.2f * gLabPrtSaved.Stock.Dim[3];
        const QRect bars(scan(x), scan(y + kClassicTop), scan(box) + 1, scan(XMMToTwips(20)));
        const QRect ink = InkBounds(page, bars.adjusted(0, 0, scan(XMMToTwips(10)), 0));
        QFile log(ELogGetPath());
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        const QString logged = QString::fromUtf8(log.readAll());
        const QString leftOut = QString("The barcode of \"%1\" is too long for its box").arg(c.cableId);
        if (c.printed) {
            ASSERT_FALSE(ink.isEmpty());
            EXPECT_LE(ink.right(), bars.right()) << "the bars stay in their box";
            // The whole page is scanned, as a reader sees the label.
            EXPECT_EQ(ToolOutput("zbarimg", {"--quiet", "--raw", name + ".png"}).trimmed(), c.cableId);
            EXPECT_FALSE(logged.contains(leftOut));
        } else {
            EXPECT_TRUE(ink.isEmpty()) << "no part of a symbol is printed";
            EXPECT_TRUE(logged.contains(leftOut)) << logged.toStdString();
            ASSERT_FALSE(status.texts.isEmpty());
            EXPECT_TRUE(status.texts.last().contains("without a barcode too long for its box"))
                << status.texts.join('|').toStdString();
        }
    }
    XSetMainServices(nullptr);
}
