/*
 * Paints print jobs in twips through Qt and delivers each as a PDF, either to a file or to a print
 * queue by way of lp. The base class keeps the page and the painter, and leaves to the device what
 * page it takes and how a job begins, ends or is dropped. The first call of Painter opens a job,
 * and EndDoc or AbortDoc closes it. An empty pdfPath_ marks a queue printer throughout. One
 * current printer is shared by the whole process and may be absent.
 */
#include "platform/print/PrinterDevice.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>
#include <cstdio>

namespace {

constexpr double kTwipsPerMM = 1440.0 / 25.4;
constexpr int kFallbackResolution = 600;
// The end of a PDF file in which its end-of-file mark stands.
constexpr qint64 kPdfTailBytes = 32;
// How long the print server may take to accept a job.
constexpr int kSubmitMs = 60000;
const QString kJobTitle = QStringLiteral("Vosta Labels");

std::unique_ptr<PrinterDevice>& CurrentPrinter()
{
    static std::unique_ptr<PrinterDevice> printer;
    return printer;
}

// Rounds to whole twips: 210 mm is 11905.5 and gives 11906. The way back keeps two decimals, so
// 11906 twips read 210.01 mm.
qint32 MMToTwips(double mm) { return qint32(std::lround(mm * kTwipsPerMM)); }
double TwipsToMM(qint32 twips) { return std::round(twips / kTwipsPerMM * 100) / 100; }

// The PDF writer reports no failed write: a whole file ends with its end-of-file mark.
bool PdfWritten(const QString& path)
{
    QFile written(path);
    if (!written.open(QIODevice::ReadOnly) || written.size() < kPdfTailBytes)
        return false;
    // Only the end is read, so the check costs the same for a job of any length.
    written.seek(written.size() - kPdfTailBytes);
    return written.read(kPdfTailBytes).contains("%%EOF");
}

// Gives the written file `written` the name `path` in one step, replacing the file there; it gets
// that file's permissions, or those of a new file.
bool TakeName(QTemporaryFile& written, const QString& path)
{
    const QFileDevice::Permissions kNewFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                              | QFileDevice::WriteUser | QFileDevice::ReadGroup
                                              | QFileDevice::ReadOther;
    // The permissions are set before the rename, so the file never stands under its final name
    // with those of the temporary file.
    written.setPermissions(QFileInfo::exists(path) ? QFile::permissions(path) : kNewFile);
    if (std::rename(QFile::encodeName(written.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return false;
    // Only after the rename has succeeded; until then the temporary file still deletes itself when
    // its owner goes.
    written.setAutoRemove(false);
    return true;
}

// The name of the PDF file of job `job` (counted from 1) of a PDF printer writing to `path`.
QString PdfJobFile(const QString& path, int job)
{
    if (job == 1)
        return path;
    // Job 2 to "out/labels.pdf" goes to "out/labels (2).pdf". Only the last suffix is split off,
    // so "a.b.pdf" becomes "a.b (2).pdf".
    const QFileInfo file(path);
    const QString suffix = file.suffix().isEmpty() ? QString() : "." + file.suffix();
    return file.path() + "/" + file.completeBaseName() + QStringLiteral(" (%1)").arg(job) + suffix;
}

}  // namespace

// The upright size of a paper in twips; the empty size for a code without a fixed one, which
// setPaperSize takes as "keep the present measures".
QSize StandardPaperTwips(qint16 code)
{
    switch (code) {
    case vbPrinter::PaperA4:
        return {MMToTwips(210), MMToTwips(297)};
    case vbPrinter::PaperLetter:
        return {12240, 15840};
    default:
        return {};
    }
}

PrinterDevice::PrinterDevice() = default;

PrinterDevice::~PrinterDevice() = default;

// page_ holds the measures of the upright sheet, and the orientation swaps them only here and in
// the setters: A4 in landscape is 16838 wide while page_.width stays 11906.
qint32 PrinterDevice::Width() const { return page_.orientation == vbPrinter::Landscape ? page_.height : page_.width; }

qint32 PrinterDevice::Height() const { return page_.orientation == vbPrinter::Landscape ? page_.width : page_.height; }

// The device may take another page than the one asked for, so page_ becomes what takePage returns,
// not the request.
void PrinterDevice::askPage(const Page& page) { page_ = takePage(page); }

void PrinterDevice::setPaperSize(qint16 code)
{
    Page asked = page_;
    asked.paperSize = code;
    const QSize size = StandardPaperTwips(code);
    if (!size.isEmpty()) {
        asked.width = size.width();
        asked.height = size.height();
    }
    askPage(asked);
}

void PrinterDevice::setOrientation(qint16 orientation)
{
    Page asked = page_;
    asked.orientation = orientation;
    askPage(asked);
}

// Any width set by hand makes the paper a user size, even one that equals A4. In landscape the
// width seen by the caller is the height of the upright sheet.
void PrinterDevice::setWidth(qint32 twips)
{
    Page asked = page_;
    asked.paperSize = vbPrinter::PaperUser;
    (page_.orientation == vbPrinter::Landscape ? asked.height : asked.width) = twips;
    askPage(asked);
}

void PrinterDevice::setHeight(qint32 twips)
{
    Page asked = page_;
    asked.paperSize = vbPrinter::PaperUser;
    (page_.orientation == vbPrinter::Landscape ? asked.width : asked.height) = twips;
    askPage(asked);
}

// Starts a job on first use, and again on the first use after a job has ended. The painter's units
// are twips: at 600 dpi the scale is 600 / 1440, so 1440 units cover 600 pixels, one inch.
QPainter& PrinterDevice::Painter()
{
    if (!painter_.isActive()) {
        QPaintDevice* device = beginJob();
        if (!painter_.begin(device))
            throw std::runtime_error("The printer " + DeviceName().toStdString() + " cannot start a print job");
        const double scale = device->logicalDpiX() / 1440.0;
        painter_.setTransform(QTransform::fromScale(scale, device->logicalDpiY() / 1440.0));
    }
    return painter_;
}

// Without a job there is no page to leave, so the call neither opens a job nor yields a blank
// page.
void PrinterDevice::NewPage()
{
    if (painter_.isActive())
        startNextPage();
}

// True when there was nothing to end. Otherwise the painter must end first, as that completes the
// PDF which jobEnded then checks and delivers.
bool PrinterDevice::EndDoc()
{
    if (!painter_.isActive())
        return true;
    return jobEnded(painter_.end());
}

void PrinterDevice::AbortDoc()
{
    if (!painter_.isActive())
        return;
    // The painter lets go of the device before the job's file is deleted.
    painter_.end();
    jobAborted();
}

QtPrinterDevice::QtPrinterDevice(std::unique_ptr<QPrinter> printer, const QString& pdfPath, const QString& queueName)
    : printer_(std::move(printer)), pdfPath_(pdfPath), queueName_(queueName)
{
    // Full page and zero margins put the origin at the corner of the paper, not of its printable
    // area.
    printer_->setFullPage(true);
    printer_->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    Page page;
    page.orientation =
        printer_->pageLayout().orientation() == QPageLayout::Landscape ? vbPrinter::Landscape : vbPrinter::Portrait;
    page.paperSize = vbPrinter::PaperUser;
    // pageSize() gives the upright size whatever the orientation, which is how page_ keeps it.
    const QSizeF mm = printer_->pageLayout().pageSize().size(QPageSize::Millimeter);
    page.width = MMToTwips(mm.width());
    page.height = MMToTwips(mm.height());
    if (printer_->pageLayout().pageSize().id() == QPageSize::A4)
        page.paperSize = vbPrinter::PaperA4;
    else if (printer_->pageLayout().pageSize().id() == QPageSize::Letter)
        page.paperSize = vbPrinter::PaperLetter;
    askPage(page);
}

// An open job is finished here, not in the base class, because the printer it paints on is a
// member of this class and would be gone by then. Its result is lost; a caller who needs it calls
// EndDoc first.
QtPrinterDevice::~QtPrinterDevice() { EndDoc(); }

// An empty name means the system's default printer; null when there is no such printer.
std::unique_ptr<QtPrinterDevice> QtPrinterDevice::SystemPrinter(const QString& name)
{
    const QPrinterInfo info = name.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(name);
    if (info.isNull())
        return nullptr;
    // A job is written as PDF and handed to the print server, which says whether it took it.
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setDocName(kJobTitle);
    printer->setPageSize(info.defaultPageSize());
    return std::unique_ptr<QtPrinterDevice>(new QtPrinterDevice(std::move(printer), QString(), info.printerName()));
}

std::unique_ptr<QtPrinterDevice> QtPrinterDevice::PdfFile(const QString& path)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    return std::unique_ptr<QtPrinterDevice>(new QtPrinterDevice(std::move(printer), path, QString()));
}

QString QtPrinterDevice::DeviceName() const { return pdfPath_.isEmpty() ? queueName_ : QFileInfo(pdfPath_).fileName(); }

QString QtPrinterDevice::DriverName() const
{
    return pdfPath_.isEmpty() ? QPrinterInfo::printerInfo(queueName_).makeAndModel()
                              : QString::fromLatin1(kPdfDriverName);
}

QString QtPrinterDevice::Port() const { return pdfPath_; }

int QtPrinterDevice::Resolution() const { return printer_->resolution(); }

double QtPrinterDevice::MinimumPageLength() const
{
    if (!pdfPath_.isEmpty())
        return 0;
    return QPrinterInfo::printerInfo(queueName_).minimumPhysicalPageSize().size(QPageSize::Millimeter).height();
}

PrinterDevice::Page QtPrinterDevice::takePage(const Page& asked)
{
    // ExactMatch keeps a label size close to a standard paper from being snapped to that paper.
    const QPageSize size = asked.paperSize == vbPrinter::PaperA4 ? QPageSize(QPageSize::A4)
                           : asked.paperSize == vbPrinter::PaperLetter
                               ? QPageSize(QPageSize::Letter)
                               : QPageSize(QSizeF(asked.width / kTwipsPerMM, asked.height / kTwipsPerMM),
                                           QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    // An invalid size, such as one with a zero side, leaves the printer's page size as it was; the
    // page returned then reports that size.
    if (size.isValid())
        printer_->setPageSize(size);
    printer_->setPageOrientation(asked.orientation == vbPrinter::Landscape ? QPageLayout::Landscape
                                                                           : QPageLayout::Portrait);
    const QPageSize taken = printer_->pageLayout().pageSize();
    Page page = asked;
    const QSizeF mm = taken.size(QPageSize::Millimeter);
    page.width = MMToTwips(mm.width());
    page.height = MMToTwips(mm.height());
    if (taken.id() != QPageSize::A4 && page.paperSize == vbPrinter::PaperA4)
        page.paperSize = vbPrinter::PaperUser;
    return page;
}

// A job to a PDF file is written beside the file and takes its name only once written whole, so
// that a job that fails or is abandoned leaves the file that was there.
QPaintDevice* QtPrinterDevice::beginJob()
{
    if (!pdfPath_.isEmpty()) {
        // The list still lacks this job, so its size plus one is the job's number, counted from 1.
        pdfFiles_ << PdfJobFile(pdfPath_, int(pdfFiles_.size()) + 1);
        const QFileInfo target(pdfFiles_.last());
        // The temporary file lies in the target's folder because a rename cannot cross file
        // systems.
        jobFile_ = std::make_unique<QTemporaryFile>(target.absolutePath() + "/." + target.fileName() + "-XXXXXX.pdf");
    } else {
        jobFile_ = std::make_unique<QTemporaryFile>(QDir::tempPath() + "/vosta-labels-XXXXXX.pdf");
    }
    if (!jobFile_->open())
        throw std::runtime_error("No temporary file for a print job to " + DeviceName().toStdString());
    // Opening created the file under a unique name; closed, it stays there for the printer to
    // write by name.
    jobFile_->close();
    printer_->setOutputFileName(jobFile_->fileName());
    return printer_.get();
}

void QtPrinterDevice::startNextPage() { printer_->newPage(); }

bool QtPrinterDevice::jobEnded(bool painted)
{
    // The local owner deletes the temporary file on every way out, unless TakeName has given it
    // its final name.
    const std::unique_ptr<QTemporaryFile> job = std::move(jobFile_);
    if (!painted || !PdfWritten(job->fileName()))
        return false;
    if (pdfPath_.isEmpty())
        return submitJob(job->fileName());
    return TakeName(*job, pdfFiles_.last());
}

void QtPrinterDevice::jobAborted()
{
    jobFile_.reset();
    if (!pdfPath_.isEmpty())
        pdfFiles_.removeLast();
}

// Hands the job's file to the print server on the printer's page; true when the server took it.
bool QtPrinterDevice::submitJob(const QString& file) const
{
    // A user size is named by its measures as turned: 5669 by 2835 twips give
    // "Custom.99.99x50.01mm".
    const QString media = PaperSize() == vbPrinter::PaperA4 ? QStringLiteral("A4")
                          : PaperSize() == vbPrinter::PaperLetter
                              ? QStringLiteral("Letter")
                              : QStringLiteral("Custom.%1x%2mm").arg(TwipsToMM(Width())).arg(TwipsToMM(Height()));
    QProcess submit;
    submit.start("lp", {"-d", queueName_, "-t", kJobTitle, "-o", "media=" + media, "--", file});
    // Waiting also keeps the job's file in place while lp reads it. A missing lp, a timeout, a
    // crash or a nonzero exit code all count as refused.
    return submit.waitForFinished(kSubmitMs) && submit.exitStatus() == QProcess::NormalExit && submit.exitCode() == 0;
}

PrinterDevice* XPrinter() { return CurrentPrinter().get(); }

// The printer replaced is destroyed, which ends its open job, and pointers to it from XPrinter
// become invalid.
void XPrinterSet(std::unique_ptr<PrinterDevice> printer) { CurrentPrinter() = std::move(printer); }

float PrinterTwipsPerPixelX()
{
    const PrinterDevice* printer = XPrinter();
    // With no printer set it counts as 600 dpi, or 2.4 twips per pixel.
    return 1440.0f / float(printer ? printer->Resolution() : kFallbackResolution);
}

float PrinterTwipsPerPixelY() { return PrinterTwipsPerPixelX(); }
