/*
 * Shows a dialog with a plain-text report on the program, its directories, its printer and the
 * machine. The constructor reads the machine's figures once, from /proc, sysconf and Qt, formats
 * them together with the program's current settings, and puts the text in a read-only box, so the
 * report does not change while the dialog is open. A source that cannot be read gives zero or
 * empty text and does not stop the rest. The second button runs the splash window on top, and
 * closing the dialog takes that window down too.
 */
#include "shell/FM_HelpAbout.h"

#include <QFile>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSysInfo>
#include <QVBoxLayout>
#include <QVersionNumber>
#include <sys/resource.h>
#include <unistd.h>

#include "core/data/M_ErrorLog.h"
#include "core/M_Help.h"
#include "core/data/M_SlotRecord.h"
#include "core/data/M_System.h"
#include "core/M_XScreen.h"
#include "platform/dao/DBEngine.h"
#include "platform/ui/Twips.h"
#include "platform/vb/VbFormat.h"
#include "printing/M_LabPrinter.h"
#include "shell/F_Splash.h"

namespace {

// Both sizes are in twips, 1440 to the inch, so the box is 6.25 by 5 inches; the constructor
// converts them to pixels.
constexpr int kWidth = 9000;
constexpr int kHeight = 7200;

// The program's own version, and the oldest version whose databases it shares.
const QVersionNumber kProjectVersion = QVersionNumber::fromString(QStringLiteral(PROGRAM_VERSION));
// Exactly three parts are kept: a version 2.1 shows as 2.1.0, and a fourth part is dropped. It
// must stay below kProjectVersion, which has to be initialised first.
const QVersionNumber kExeVersion(kProjectVersion.majorVersion(), kProjectVersion.minorVersion(),
                                 kProjectVersion.microVersion());
const char* const kCompatibleVersion = "2.0";
// The upgrade markers of the label databases and of the cable/connector library.
const char* const kLabelDatabaseMarker = "CLDB111";
const char* const kLibraryMarker = "CCDB007";

const QString kCrLf = QStringLiteral("\r\n");

QByteArray readProcFile(const QString& path)
{
    // A file that cannot be opened reads as empty, which the callers below turn into 0 or empty
    // text.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The value after "name:" in a kernel report of "name: value" lines; empty when missing.
QString reportValue(const QByteArray& report, const QString& name)
{
    // The multiline option lets ^ and $ match at each line, and the first match wins, so a name
    // repeated for each processor gives the first processor's value.
    const QRegularExpression line("^" + QRegularExpression::escape(name) + "\\s*:\\s*(.*)$",
                                  QRegularExpression::MultilineOption);
    return line.match(QString::fromLatin1(report)).captured(1).trimmed();
}

// A "<number> kB" value of a kernel report, in bytes.
quint64 reportKilobytes(const QByteArray& report, const QString& name)
{
    // "MemTotal: 16000 kB" yields "16000 kB", then "16000", then 16384000 bytes; a missing name
    // yields 0.
    return reportValue(report, name).section(' ', 0, 0).toULongLong() * 1024;
}

QString grouped(quint64 count) { return Format(double(count), "#,#"); }

QString hex(quint64 value) { return QString::number(value, 16).toUpper(); }

}  // namespace

quint64 UserAddressSpace(const QByteArray& maps)
{
    // Estimates the size of the address space from the highest mapping in use, since the stack and
    // libraries normally lie near its top.
    quint64 highest = 0;
    for (const QByteArray& line : maps.split('\n')) {
        // This kernel page lies near the top of the 64-bit range, outside user space; counting it
        // would drive the doubling below to its limit of 2^63.
        if (line.endsWith("[vsyscall]"))
            continue;
        bool ok = false;
        // Takes the hexadecimal end address: "00400000-00452000 r-xp" gives 0x452000. The empty
        // piece after the last line break fails to parse and is skipped through ok.
        const quint64 end = line.mid(line.indexOf('-') + 1).split(' ').value(0).toULongLong(&ok, 16);
        if (ok)
            highest = std::max(highest, end);
    }
    // Rounds up to a power of two, from 4 GiB: a highest end of 0x7ffd12345000 gives 2^47. The
    // bound of 2^63 keeps the shift from overflowing to 0 and looping forever.
    quint64 space = quint64(1) << 32;
    while (space < highest && space < (quint64(1) << 63))
        space <<= 1;
    // A limit set on the process's address space caps the result, which then need not be a power
    // of two.
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        space = std::min(space, quint64(limit.rlim_cur));
    return space;
}

MachineFigures ReadMachineFigures()
{
    MachineFigures figures;
    const QByteArray memory = readProcFile("/proc/meminfo");
    figures.TotalPhysical = reportKilobytes(memory, "MemTotal");
    figures.AvailablePhysical = reportKilobytes(memory, "MemAvailable");
    // With no total there is nothing to divide by, and the load is left as it was; 16000 in total
    // with 4000 available gives 75.
    if (figures.TotalPhysical > 0)
        figures.MemoryLoad = qint32(
            qRound(100.0 * double(figures.TotalPhysical - figures.AvailablePhysical) / double(figures.TotalPhysical)));

    const QByteArray cpu = readProcFile("/proc/cpuinfo");
    figures.PageSize = qint32(sysconf(_SC_PAGESIZE));
    // The address space the program can map, of which the process uses VmSize.
    figures.TotalVirtual = UserAddressSpace(readProcFile("/proc/self/maps"));
    const quint64 used = reportKilobytes(readProcFile("/proc/self/status"), "VmSize");
    // The values are unsigned, so the difference is taken only when it cannot wrap round.
    figures.AvailableVirtual = figures.TotalVirtual > used ? figures.TotalVirtual - used : 0;
    const quint64 lowest = readProcFile("/proc/sys/vm/mmap_min_addr").trimmed().toULongLong();
    // Needs PageSize from above: an unreadable or zero minimum falls back to the first address
    // after page zero.
    figures.LowestAddress = lowest > 0 ? lowest : quint64(figures.PageSize);
    // Leaves out the top page: 2^47 with pages of 4096 bytes gives 7FFFFFFFEFFF in hexadecimal.
    figures.HighestAddress = figures.TotalVirtual - quint64(figures.PageSize) - 1;

    figures.SystemName = QSysInfo::prettyProductName();
    // Parsing stops at the first part that is not a number, so "6.5.0-14-generic" gives 6, 5 and
    // 0.
    const QVersionNumber kernel = QVersionNumber::fromString(QSysInfo::kernelVersion());
    figures.SystemMajor = kernel.majorVersion();
    figures.SystemMinor = kernel.minorVersion();
    figures.SystemBuild = kernel.microVersion() & 0xFFFF;

    figures.Processors = qint32(sysconf(_SC_NPROCESSORS_ONLN));
    figures.ProcessorName = reportValue(cpu, "model name");
    // Some architectures report no "model name", and the architecture's name then stands in.
    if (figures.ProcessorName.isEmpty())
        figures.ProcessorName = QSysInfo::currentCpuArchitecture();
    return figures;
}

QString HelpAboutText(const MachineFigures& f)
{
    const LabPrinterSettings& printer = gLabPrtSaved;
    const QStringList lines = {
        "Vosta Labels",
        "Cable documentation and label printing",
        "",
        "Options:",
        QStringLiteral("Corvanta\u00AE dB Calculator, Corvanta\u00AE Blocks"),
        QStringLiteral("Corvanta\u00AE Labels, Corvanta\u00AE Notes"),
        "",
        "",
        "Basic Database Support Version: " + QStringLiteral(" 2.0"),
        "System DB Version: " + dao::DBEngine().Version(),
        "System/Main Database Upgrades: " + QLatin1String(kLabelDatabaseMarker),
        "Cable/Connector Database Upgrades: " + QLatin1String(kLibraryMarker),
        "",
        "Exe Version: " + kExeVersion.toString() + " [Compatible: " + kCompatibleVersion + "]",
        "",
        "Home Directory: \t" + SysGetAppDir(),
        "Data Directory: \t" + SysGetDataDir(),
        "Project Directory: \t" + SysGetProjDir(),
        "Temp Store: \t" + gDBSlots[kTempStoreSlot].Path,
        "Error Log: \t" + ELogGetPath(),
        "Help File:   \t" + HelpFileName(),
        "Pint Buffer:   \t" + gPrintQueuePath,
        "",
        "Label Printer: " + printer.DeviceName + " on " + printer.Port + " (" + printer.DriverName + ")",
        "",
        "Total Physical Memory (Bytes): " + grouped(f.TotalPhysical),
        "Physical Memory Available (Bytes): " + grouped(f.AvailablePhysical),
        "Approx Memory in Use: " + QString::number(f.MemoryLoad) + "%",
        "Total Virtual Memory (Bytes): " + grouped(f.TotalVirtual),
        "Virtual Available (Bytes): " + grouped(f.AvailableVirtual),
        "",
        " " + f.SystemName + " ",
        QString("%1.%2 Build %3").arg(f.SystemMajor).arg(f.SystemMinor).arg(f.SystemBuild & 0xFFFF),
        f.ServicePack.section(QChar(0), 0, 0),
        "Page size is " + QString::number(f.PageSize) + " Bytes",
        "Lowest memory address: &H" + hex(f.LowestAddress),
        "Highest memory address: &H" + hex(f.HighestAddress),
        "Number of processors: " + QString::number(f.Processors),
        "Processor: " + f.ProcessorName,
    };
    // A known processor is followed by one more, empty, line.
    return lines.join(kCrLf) + kCrLf + (f.ProcessorName.isEmpty() ? QString() : kCrLf);
}

FM_HelpAbout::FM_HelpAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName("FM_HelpAbout");
    setWindowTitle("System Information");
    setFixedSize(TwipsToPixelsX(kWidth), TwipsToPixelsY(kHeight));

    Txt_HelpAbout = new QPlainTextEdit(this);
    Txt_HelpAbout->setObjectName("Txt_HelpAbout");
    Txt_HelpAbout->setReadOnly(true);
    Txt_HelpAbout->setLineWrapMode(QPlainTextEdit::NoWrap);
    Txt_HelpAbout->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Txt_HelpAbout->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The stop lies just beyond this label, so that the paths after the tabs line up in one
    // column.
    Txt_HelpAbout->setTabStopDistance(Txt_HelpAbout->fontMetrics().horizontalAdvance("Project Directory: ") + 8);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    const char* const captions[] = {"&Close", "&More"};
    // The index fixes each button's role in the connections below: 0 closes, 1 opens the splash
    // window.
    for (int i = 0; i < 2; ++i) {
        cmd_Actions[i] = new QPushButton(captions[i], this);
        cmd_Actions[i]->setObjectName(QStringLiteral("cmd_Actions(%1)").arg(i));
        buttons->addWidget(cmd_Actions[i]);
    }
    cmd_Actions[0]->setDefault(true);
    connect(cmd_Actions[0], &QPushButton::clicked, this, &QDialog::accept);
    connect(cmd_Actions[1], &QPushButton::clicked, this, &FM_HelpAbout::showMore);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Txt_HelpAbout, 1);
    layout->addLayout(buttons);

    // An error while gathering the report is logged, and the box still opens, without its text.
    try {
        Txt_HelpAbout->setPlainText(HelpAboutText(ReadMachineFigures()).replace(kCrLf, "\n"));
    } catch (const std::exception& error) {
        ELogTrapped(error, "helpabout - getdata");
    }
}

FM_HelpAbout::~FM_HelpAbout() = default;

void FM_HelpAbout::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    XFormCentre(this);
}

void FM_HelpAbout::showMore()
{
    splash_ = new F_Splash(this);
    splash_->IsModal = -1;
    // Blocks here in a nested event loop until the splash window ends. As done() may delete that
    // window meanwhile, nothing after this call may use it.
    splash_->exec();
}

// Esc and the window's close button close the box as "&Close" does, the splash window with it.
void FM_HelpAbout::done(int result)
{
    // Goes before the base call, so that a splash window still running ends before its parent box
    // does.
    delete splash_;
    QDialog::done(result);
}
