/*
 * Checks the system information box at three levels: the finished text in the window, the text
 * built from machine figures given by hand, and the address space worked out from a process memory
 * map. A fixture first puts known paths and a known printer into global state, which the box reads
 * when it is built, so a box has to be constructed after that set-up. The last test drives the box
 * and the splash it opens through real button clicks.
 */
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "core/data/M_ErrorLog.h"
#include "core/M_Help.h"
#include "core/data/M_SlotRecord.h"
#include "core/data/M_System.h"
#include "printing/M_LabPrinter.h"
#include "shell/FM_HelpAbout.h"
#include "shell/F_Splash.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedResponder.h"

namespace {

// Holds the global paths and printer settings that the box prints, and clears the slot, the queue
// path and the printer again so that their values do not reach later tests.
class AboutBox : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        gDBSlots[kTempStoreSlot].Path = SysDataFile("_WCLDBTS._TS");
        gPrintQueuePath = SysDataFile("_WCLDBLP._LP");
        ELogSetPath(SysDataFile("CLQZF2011_SYSLOG.TXT"));
        HelpSetFile(appDir() + "/help");
        gLabPrtSaved = {};
        gLabPrtSaved.DeviceName = "Label Writer";
        gLabPrtSaved.DriverName = "lw-driver";
        gLabPrtSaved.Port = "USB1";
    }
    void TearDown() override
    {
        gDBSlots[kTempStoreSlot] = {};
        gPrintQueuePath.clear();
        gLabPrtSaved = {};
        ProgramFolderTest::TearDown();
    }

    ScriptedResponder prompts;
};

// Splitting at '\n' is enough because QPlainTextEdit returns its lines without '\r'. Text that
// ends in a line break gives one more, empty, string at the end, which the expected list has to
// count.
QStringList boxLines(FM_HelpAbout& box)
{
    return box.findChild<QPlainTextEdit*>("Txt_HelpAbout")->toPlainText().split('\n');
}

TEST_F(AboutBox, ShowsVersionsFoldersPrinterAndMachineFiguresLineByLine)
{
    // The box is not shown here, so its constructor must already have filled in the text.
    FM_HelpAbout box;
    EXPECT_EQ(box.windowTitle(), "System Information");
    // Digits have to be grouped in threes: "1,234" matches but "1234" does not, and neither does
    // an empty figure.
    const QString number = "\\d{1,3}(,\\d{3})*";
    // Every entry is a regular expression, so paths are escaped to keep their dots and other
    // special characters literal. An empty entry stands for a blank line.
    const QStringList expected = {
        "Vosta Labels",
        "Cable documentation and label printing",
        "",
        "Options:",
        QRegularExpression::escape(QStringLiteral("Corvanta\u00AE dB Calculator, Corvanta\u00AE Blocks")),
        QRegularExpression::escape(QStringLiteral("Corvanta\u00AE Labels, Corvanta\u00AE Notes")),
        "",
        "",
        "Basic Database Support Version:  2\\.0",
        "System DB Version: 3\\.\\d+\\.\\d+",
        "System/Main Database Upgrades: CLDB111",
        "Cable/Connector Database Upgrades: CCDB007",
        "",
        "Exe Version: \\d+\\.\\d+\\.\\d+ \\[Compatible: 2\\.0\\]",
        "",
        "Home Directory: \t" + QRegularExpression::escape(appDir()),
        "Data Directory: \t" + QRegularExpression::escape(SysGetDataDir()),
        "Project Directory: \t" + QRegularExpression::escape(SysGetProjDir()),
        "Temp Store: \t" + QRegularExpression::escape(SysDataFile("_WCLDBTS._TS")),
        "Error Log: \t" + QRegularExpression::escape(SysDataFile("CLQZF2011_SYSLOG.TXT")),
        "Help File:   \t" + QRegularExpression::escape(appDir() + "/help"),
        "Pint Buffer:   \t" + QRegularExpression::escape(SysDataFile("_WCLDBLP._LP")),
        "",
        "Label Printer: Label Writer on USB1 \\(lw-driver\\)",
        "",
        "Total Physical Memory \\(Bytes\\): " + number,
        "Physical Memory Available \\(Bytes\\): " + number,
        "Approx Memory in Use: \\d{1,3}%",
        "Total Virtual Memory \\(Bytes\\): " + number,
        "Virtual Available \\(Bytes\\): " + number,
        "",
        " \\S.* ",
        "\\d+\\.\\d+ Build \\d+",
        "",
        "Page size is \\d+ Bytes",
        "Lowest memory address: &H[1-9A-F][0-9A-F]*",
        "Highest memory address: &H[1-9A-F][0-9A-F]*",
        "Number of processors: [1-9]\\d*",
        "Processor: \\S.*",
        "",
        "",
    };
    const QStringList lines = boxLines(box);
    // Stops the test on a different line count, since the loop below uses the same index for both
    // lists.
    ASSERT_EQ(lines.size(), expected.size()) << lines.join('\n').toStdString();
    for (int i = 0; i < lines.size(); ++i) {
        // Anchoring makes the pattern cover the whole line; otherwise an empty entry would match
        // any line.
        const QRegularExpression pattern(QRegularExpression::anchoredPattern(expected[i]));
        EXPECT_TRUE(pattern.match(lines[i]).hasMatch()) << "line " << i + 1 << ": " << lines[i].toStdString();
    }
}

TEST_F(AboutBox, MachineFiguresAreFormattedAndAnUnknownProcessorEndsTheText)
{
    MachineFigures figures;
    figures.TotalPhysical = 8589934592;
    // A zero figure is printed as nothing at all, not as "0".
    figures.AvailablePhysical = 0;
    figures.MemoryLoad = 100;
    figures.TotalVirtual = 140737488355328;
    figures.AvailableVirtual = 1234;
    figures.SystemName = "Debian GNU/Linux 12";
    figures.SystemMajor = 6;
    figures.SystemMinor = 1;
    // Only the low 16 bits are printed as the build: 0x12345 gives 0x2345, which is 9029.
    figures.SystemBuild = 0x12345;
    // The text is cut at the first null character, so only "SP1" is printed.
    figures.ServicePack = QString("SP1") + QChar(0) + "junk";
    figures.PageSize = 4096;
    figures.LowestAddress = 0x10000;
    figures.HighestAddress = 0x7FFFFFFFEFFF;
    figures.Processors = 8;
    const QString text = HelpAboutText(figures);
    // Drops the part before the memory figures, which holds folders that depend on the test's
    // surroundings.
    const QString tail = text.mid(text.indexOf("Total Physical"));
    EXPECT_EQ(tail,
              "Total Physical Memory (Bytes): 8,589,934,592\r\n"
              "Physical Memory Available (Bytes): \r\n"
              "Approx Memory in Use: 100%\r\n"
              "Total Virtual Memory (Bytes): 140,737,488,355,328\r\n"
              "Virtual Available (Bytes): 1,234\r\n"
              "\r\n"
              " Debian GNU/Linux 12 \r\n"
              "6.1 Build 9029\r\n"
              "SP1\r\n"
              "Page size is 4096 Bytes\r\n"
              "Lowest memory address: &H10000\r\n"
              "Highest memory address: &H7FFFFFFFEFFF\r\n"
              "Number of processors: 8\r\n"
              "Processor: \r\n");
}

// The address space is the one a process really gets, not what the processor could address
// (57 bits gave a figure of tens of quadrillions).
TEST_F(AboutBox, TotalVirtualMemoryIsTheAddressSpaceTheProgramCanMap)
{
    // The stack ends at 0x7ffd1c3c1000, just below 2^47, and the result is that end rounded up to
    // a power of two. The vsyscall page at the very top must not count, or the result would be far
    // larger. In the 32-bit map below, 0xc0000000 rounds up to 2^32 in the same way.
    const QByteArray maps =
        "55d0c0a00000-55d0c0a21000 r--p 00000000 08:01 1 /usr/bin/prog\n"
        "7ffd1c3a0000-7ffd1c3c1000 rw-p 00000000 00:00 0 [stack]\n"
        "ffffffffff600000-ffffffffff601000 --xp 00000000 00:00 0 [vsyscall]\n";
    EXPECT_EQ(UserAddressSpace(maps), quint64(1) << 47);
    EXPECT_EQ(UserAddressSpace("08048000-08049000 r-xp 0 0 0 /prog\nbfff0000-c0000000 rw-p 0 0 0 [stack]\n"),
              quint64(1) << 32);
    const MachineFigures here = ReadMachineFigures();
    EXPECT_LE(here.TotalVirtual, quint64(1) << 48) << "this machine's program address space";
    // With unsigned arithmetic this holds only if the available figure is above zero and no larger
    // than the total; a larger one would wrap round to a huge value.
    EXPECT_GT(here.TotalVirtual, here.TotalVirtual - here.AvailableVirtual);
}

TEST_F(AboutBox, CloseAfterMoreClosesTheSplashToo)
{
    FM_HelpAbout box;
    box.show();
    QPointer<F_Splash> splash;
    bool splashShownModal = false;
    // Queued before the click because the click does not return until the splash is closed; the
    // timer fires inside the splash's own event loop and closes it from there.
    QTimer::singleShot(0, [&] {
        splash = box.findChild<F_Splash*>();
        splashShownModal = splash && splash->isVisible() && splash->isModal() && splash->IsModal;
        if (splash)
            splash->findChild<QPushButton*>("cmd_Action")->click();
    });
    box.findChild<QPushButton*>("cmd_Actions(1)")->click();
    // The splash's own button only ends its display: the object still exists, and closing the box
    // is what destroys it, which sets the QPointer to null.
    ASSERT_TRUE(splash);
    EXPECT_TRUE(splashShownModal);

    box.findChild<QPushButton*>("cmd_Actions(0)")->click();
    EXPECT_FALSE(splash);
    EXPECT_FALSE(box.isVisible());
}

}  // namespace
