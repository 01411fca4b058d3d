// Printing on a printer queue of the system: a print server of the test's own, on a private socket,
// with a PDF printer.  Its own test program, so that the print server it names is the one the
// program's printing uses from the start.
#include "../PrintQueueFixture.h"

#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <unistd.h>

#include "printing/M_LabFlush.h"
#include "printing/M_LabPage.h"
#include "printing/M_LabSpool.h"

namespace {

const QString kQueueName = "SorvatTestPDF";
// A printer of the same server that refuses every job.
const QString kRefusingName = "SorvatTestRefusing";
const QString kPdfDriver = "/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd";

// A print server in a folder of its own with a PDF printer and one that refuses jobs, stopped when
// the object goes.
class PrivatePrintServer {
public:
    // Asks the server to stop and gives it 5 seconds, so that it is normally gone before its
    // folder is deleted.
    ~PrivatePrintServer()
    {
        if (server_.state() != QProcess::NotRunning) {
            server_.terminate();
            server_.waitForFinished(5000);
        }
    }

    // Starts the server and adds the PDF printer; the reason why not when it cannot.
    QString start()
    {
        // An absent server or driver is returned as a reason, not a failure, which lets the test
        // skip on machines without them.
        if (QStandardPaths::findExecutable("cupsd", {"/usr/sbin"}).isEmpty() || !QFile::exists(kPdfDriver))
            return "the print server or its PDF printer driver is not installed (scripts/setup installs them)";
        if (!dir_.isValid())
            return "no folder for the print server";
        const QString d = dir_.path();
        for (const char* sub : {"root/ppd", "spool/tmp", "cache", "state", "log"})
            QDir().mkpath(d + "/" + sub);
        // The server's filters run as another user: they must reach the spool folder.
        QFile::setPermissions(d, QFileDevice::Permissions(0x7755));
        // Each hex digit holds the rights of owner, user, group and others: 0x7777 lets everyone
        // write here, while 0x7755 above lets others only read and enter.
        QFile::setPermissions(d + "/spool", QFileDevice::Permissions(0x7777));
        QFile::setPermissions(d + "/spool/tmp", QFileDevice::Permissions(0x7777));
        write("cups-files.conf", "ServerRoot " + d + "/root\nRequestRoot " + d + "/spool\nTempDir " + d
                                     + "/spool/tmp\nCacheDir " + d + "/cache\nStateDir " + d + "/state\nErrorLog " + d
                                     + "/log/error_log\nAccessLog " + d + "/log/access_log\nPageLog " + d
                                     + "/log/page_log\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
                                       "FatalErrors none\nSandboxing Relaxed\n");
        // The server listens on the socket file alone, and its policy asks for no login, so the
        // admin tools below can add printers as the user running the test.
        write("cupsd.conf", "Listen " + socket() + "\nWebInterface No\nBrowsing No\nLogLevel info\n"
                            "DefaultAuthType None\n<Policy default>\n<Limit All>\nOrder deny,allow\n</Limit>\n</Policy>\n");
        // With -f the server stays in the foreground, so this process object follows the server
        // itself and can stop it.
        server_.start(QStandardPaths::findExecutable("cupsd", {"/usr/sbin"}),
                      {"-f", "-c", d + "/cupsd.conf", "-s", d + "/cups-files.conf"});
        // waitForFinished serves as the 100 ms pause and also notices an early exit; 50 rounds
        // make the 5 seconds named below.
        for (int wait = 0; wait < 50 && !QFile::exists(socket()); ++wait) {
            if (server_.waitForFinished(100))
                return "the print server stopped at once: " + QString::fromUtf8(server_.readAll()) + errorLog();
        }
        if (!QFile::exists(socket()))
            return "the print server opened no socket in 5 seconds: " + errorLog();
        QString failure = addPrinter(kQueueName);
        if (failure.isEmpty())
            failure = addPrinter(kRefusingName);
        // The queue is added like the other and only then told to reject jobs; an empty string
        // from the last step means that the whole start succeeded.
        return failure.isEmpty() ? admin("cupsreject", {kRefusingName}) : failure;
    }

    QString socket() const { return dir_.path() + "/cups.sock"; }
    QString errorLog() const
    {
        // Only the last 2000 bytes are kept, enough to explain a failure without flooding the
        // message.
        QFile log(dir_.path() + "/log/error_log");
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll().right(2000)) : QString();
    }

private:
    QString addPrinter(const QString& name) const
    {
        // Placed after -p, -E enables the printer and makes it accept jobs.
        return admin("lpadmin", {"-p", name, "-E", "-v", "cups-pdf:/", "-P", kPdfDriver});
    }
    QString admin(const QString& program, const QStringList& arguments) const
    {
        QProcess admin;
        admin.setProcessEnvironment(environment());
        admin.start(program, arguments);
        // Returns the tool's own error text on a timeout or a nonzero exit code, and an empty
        // string on success.
        if (!admin.waitForFinished(10000) || admin.exitCode() != 0)
            return program + " failed: " + QString::fromUtf8(admin.readAllStandardError());
        return {};
    }
    QProcessEnvironment environment() const
    {
        // The tools inherit the test's environment but with CUPS_SERVER naming the private socket,
        // so they never change the system's own printers.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("CUPS_SERVER", socket());
        return env;
    }
    void write(const QString& name, const QString& text)
    {
        QFile file(dir_.path() + "/" + name);
        if (file.open(QIODevice::WriteOnly))
            file.write(text.toUtf8());
    }

    // Declared before the process so that it is destroyed after it. The socket lies in this
    // folder, and the system limits a socket path to about 100 characters, so the folder name must
    // stay short.
    QTemporaryDir dir_{QDir::tempPath() + "/cups-XXXXXX"};
    QProcess server_;
};

// Returns standard output only, which is empty when the tool cannot start; callers poll on that or
// check the result afterwards.
QString ToolOutput(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Where the PDF printer writes its files for the user running the test.
QStringList PdfPrinterOutputFolders()
{
    // This default holds unless the configuration has a line starting with "Out "; the last such
    // line wins, and mid(4) drops the keyword and its blank.
    QString out = "${HOME}/PDF";
    QFile config("/etc/cups/cups-pdf.conf");
    if (config.open(QIODevice::ReadOnly))
        for (const QString& line : QString::fromUtf8(config.readAll()).split('\n'))
            if (line.startsWith("Out "))
                out = line.mid(4).trimmed();
    return {out.replace("${HOME}", QDir::homePath()), "/var/spool/cups-pdf/ANONYMOUS"};
}

QStringList PdfFilesSince(const QDateTime& since)
{
    QStringList files;
    for (const QString& folder : PdfPrinterOutputFolders())
        for (const QFileInfo& file : QDir(folder).entryInfoList({"*.pdf"}, QDir::Files))
            if (file.lastModified() >= since)
                files << file.filePath();
    return files;
}

using SystemPrinter = PrintQueueTest;

}  // namespace

TEST_F(SystemPrinter, APageOfLabelsReachesThePdfPrinterOfAPrintServerAndARefusedJobStaysQueued)
{
    PrivatePrintServer server;
    const QString failure = server.start();
    if (!failure.isEmpty())
        GTEST_SKIP() << "No print server of the test's own: " << failure.toStdString();
    // Must be set before the first printer lookup, so that the program's printing asks the private
    // server. It stays set for the rest of this test program.
    qputenv("CUPS_SERVER", server.socket().toUtf8());
    std::unique_ptr<QtPrinterDevice> printer = QtPrinterDevice::SystemPrinter(kQueueName);
    ASSERT_TRUE(printer) << "the printer of the print server is not listed";
    EXPECT_EQ(printer->DeviceName(), kQueueName);

    // Clears the label table first, so each call spools exactly four labels in one copy. The
    // ASSERT inside leaves only this lambda, not the test.
    const auto queueFourLabels = [this] {
        dao::DatabasePtr labels = open("labels.cld");
        labels->Execute("DELETE * FROM A", dao::dbFailOnError);
        for (int i = 1; i <= 4; ++i)
            addLabel(*labels, QString("CUPS-%1").arg(i));
        commitSettings(1, 1);
        FakeLabelWindow view(labels);
        // With no current or highlighted label in the view, this marks every label with -1.
        view.RecordSelStatusSet(true);
        ASSERT_TRUE(LabelsPrintSpool(view, run));
    };

    // The refusing printer's answer reaches the flush: the labels stay queued.
    std::unique_ptr<QtPrinterDevice> refusing = QtPrinterDevice::SystemPrinter(kRefusingName);
    ASSERT_TRUE(refusing) << "the refusing printer is not listed";
    queueFourLabels();
    XPrinterSet(std::move(refusing));
    {
        ScriptedResponder prompts;
        prompts.expectMessage("The Print Job did not reach the Printer", vb::vbOK);
        EXPECT_FALSE(LPB_Flush(false, run));
        prompts.verifyAllShown();
    }
    EXPECT_EQ(queueCount("A"), 4);
    ASSERT_TRUE(LPB_Init(gPrintQueuePath));

    queueFourLabels();
    // Set back one second because file times can be coarser than the clock, which could make a new
    // PDF look older than the print.
    const QDateTime started = QDateTime::currentDateTime().addSecs(-1);
    XPrinterSet(std::move(printer));
    ASSERT_TRUE(LPB_Flush(false, run));
    XPrinterSet(nullptr);
    EXPECT_EQ(queueCount("A"), 0);

    QStringList files;
    // Printing goes on in the server after the flush returns, so the file is awaited for up to 30
    // seconds.
    for (int wait = 0; wait < 300 && files.isEmpty(); ++wait) {
        QThread::msleep(100);
        files = PdfFilesSince(started);
    }
    // Without root a missing file is a skip; as root it falls through to the check below and
    // fails.
    if (files.isEmpty() && geteuid() != 0)
        GTEST_SKIP() << "The PDF printer writes files only when the print server runs as root";
    ASSERT_EQ(files.size(), 1) << "no PDF from the printer: " << server.errorLog().toStdString();
    // The printer may still be writing the file: wait until it reads as a whole PDF.  Its text is
    // drawn in glyphs of its own, so the page is looked at as a picture.
    QString info;
    // pdfinfo reports "Pages:" only for a file it can read, so an unfinished PDF is tried again
    // for up to 10 seconds.
    for (int wait = 0; wait < 100 && !info.contains("Pages:"); ++wait) {
        QThread::msleep(100);
        info = ToolOutput("pdfinfo", {files[0]});
    }
    // The line break in the pattern keeps a count such as 10 from passing as 1.
    EXPECT_TRUE(info.contains(QRegularExpression("Pages: +1\\n"))) << info.toStdString();
    EXPECT_TRUE(info.contains("Page size:       566 x 360 pts")) << "two rows of the stock: " << info.toStdString();
    const QString picture = QDir::tempPath() + "/cups-page-" + QString::number(QCoreApplication::applicationPid());
    // At 72 dots per inch one pixel is one point, and -singlefile leaves the page number out of
    // the name, so the picture is found at ".png" below.
    ToolOutput("pdftoppm", {"-r", "72", "-png", "-singlefile", files[0], picture});
    QFile::remove(files[0]);
    const QImage page(picture + ".png");
    QFile::remove(picture + ".png");
    ASSERT_FALSE(page.isNull());
    for (qint16 slot = 0; slot < 4; ++slot) {
        SCOPED_TRACE(slot);
        float x = 0;
        float y = 0;
        ASSERT_TRUE(GetLabWritingPosn(gLabPrtSaved, slot, x, y));
        // Positions are in twips, 20 to a point and so 20 to a pixel: an x of 360 lands on pixel
        // 18. The area looked at is 40 pixels high, or 800 twips.
        const QRect area(int(x / 20), int(y / 20), int(gLabPrtSaved.Stock.Dim[3] / 20), 40);
        bool inked = false;
        // QRect's bottom and right are the last pixels inside it, hence "<="; both loops stop at
        // the first pixel darker than mid grey.
        for (int py = area.top(); py <= area.bottom() && !inked; ++py)
            for (int px = area.left(); px <= area.right() && !inked; ++px)
                inked = qGray(page.pixel(px, py)) < 128;
        EXPECT_TRUE(inked) << "the label of the slot is printed";
    }
}
