#pragma once
#include <QPainter>
#include <QString>
#include <memory>

// The printer object: a printer's identity, its page (paper code, orientation, width and height in
// twips) and a painter in twips on the page being printed.  The first drawing of a job begins it,
// NewPage starts the next page and EndDoc ends the job and says whether the printer took it.  Setting the page asks the device, which
// may take another size than asked: the page members answer what it took.

namespace vbPrinter {
inline constexpr qint16 PaperLetter = 1;
inline constexpr qint16 PaperA4 = 9;
inline constexpr qint16 PaperUser = 256;
inline constexpr qint16 Portrait = 1;
inline constexpr qint16 Landscape = 2;
}  // namespace vbPrinter

class PrinterDevice {
public:
    virtual ~PrinterDevice();

    virtual QString DeviceName() const = 0;
    // The make and model the printer reports, or empty.
    virtual QString DriverName() const { return {}; }
    // Where the printer's output goes (its device address or file), or empty.
    virtual QString Port() const { return {}; }
    // Dots per inch of the printed page.
    virtual int Resolution() const = 0;
    // The shortest page the printer takes, in millimetres; 0 when it names none.
    virtual double MinimumPageLength() const { return 0; }

    qint16 PaperSize() const { return page_.paperSize; }
    qint16 Orientation() const { return page_.orientation; }
    // The page as it stands (landscape swaps them), in twips.
    qint32 Width() const;
    qint32 Height() const;
    // A standard paper code sets its size; a width or height makes the page user-defined (256).
    void setPaperSize(qint16 code);
    void setOrientation(qint16 orientation);
    void setWidth(qint32 twips);
    void setHeight(qint32 twips);

    // The painter of the page being printed, beginning a job when none is running.
    QPainter& Painter();
    void NewPage();
    // Ends the job that is running, if any: false when the printer did not take it (its output
    // could not be written or handed over).
    bool EndDoc();
    // Ends the job that is running, if any, without handing it over: nothing of it is printed.
    void AbortDoc();
    bool JobRunning() const { return painter_.isActive(); }
    // Whether a long run of labels is cut into several print jobs.  A printer of the system takes
    // jobs of a bounded size; a PDF file is one document however long it grows.
    virtual bool SplitsLongRuns() const { return true; }

protected:
    // A page in portrait: paper code, orientation, and its portrait width and height in twips.
    struct Page {
        qint16 paperSize = vbPrinter::PaperA4;
        qint16 orientation = vbPrinter::Portrait;
        qint32 width = 0;
        qint32 height = 0;
    };
    PrinterDevice();
    // Gives the device the page asked for and answers the page it took.
    virtual Page takePage(const Page& asked) = 0;
    // Starts a job on the page of the moment and answers the device to paint it on.
    virtual QPaintDevice* beginJob() = 0;
    virtual void startNextPage() = 0;
    // The job's painter has ended, `painted` false when it could not finish the output; false when
    // the job did not reach its destination.
    virtual bool jobEnded(bool painted) { return painted; }
    // The job's painter has ended and its output is to be thrown away.
    virtual void jobAborted() {}

    // Asks the device for its page as it stands (derived classes call it once made).
    void askPage(const Page& page);

private:
    Page page_;
    QPainter painter_;
};

// The page sizes in twips of the standard paper codes (A4 and Letter, portrait), else an empty size.
QSize StandardPaperTwips(qint16 code);

class QPrinter;
class QTemporaryFile;

// A printer of the system, or a PDF file written as a printer does: each job a file, the first at
// the path given and the next ones beside it with " (2)", " (3)" ... before the extension.  A PDF
// file keeps a long run of labels in one job, page after page.  A job to a printer of the system
// is written as PDF and handed to the print server (lp), whose answer says whether it took it.
class QtPrinterDevice : public PrinterDevice {
public:
    // A queue of the system by name; the system's default printer when the name is empty.
    static std::unique_ptr<QtPrinterDevice> SystemPrinter(const QString& name);
    // PDF files written from `path`: the device names itself after the file, its driver is
    // kPdfDriverName and its port the path.
    static std::unique_ptr<QtPrinterDevice> PdfFile(const QString& path);
    static constexpr const char* kPdfDriverName = "PDF";
    ~QtPrinterDevice() override;

    QString DeviceName() const override;
    QString DriverName() const override;
    QString Port() const override;
    int Resolution() const override;
    double MinimumPageLength() const override;
    // The files the PDF jobs were written to, in order.
    const QStringList& PdfFiles() const { return pdfFiles_; }
    bool SplitsLongRuns() const override { return pdfPath_.isEmpty(); }

protected:
    Page takePage(const Page& asked) override;
    QPaintDevice* beginJob() override;
    void startNextPage() override;
    bool jobEnded(bool painted) override;
    void jobAborted() override;

private:
    QtPrinterDevice(std::unique_ptr<QPrinter> printer, const QString& pdfPath, const QString& queueName);
    bool submitJob(const QString& file) const;

    std::unique_ptr<QPrinter> printer_;
    QString pdfPath_;
    QString queueName_;
    QStringList pdfFiles_;
    std::unique_ptr<QTemporaryFile> jobFile_;
};

// The application's current printer: the one the label printing and the barcode sizes use.  Null
// until a printer is set.
PrinterDevice* XPrinter();
void XPrinterSet(std::unique_ptr<PrinterDevice> printer);

// The twips per pixel of the current printer (those of a 600 dpi printer when none is set).
float PrinterTwipsPerPixelX();
float PrinterTwipsPerPixelY();
