/*
 * Follows error and status reports to the four places they can reach: the log file, a popup, the
 * main window's status line and the beeper. Each test sets the global switches, makes its reports
 * and compares what ScriptedResponder, StatusRecorder or the file received. Logging starts only
 * with ELogOpenClose(true), after ELogSetPath has named the file. Inside a UserAction the status
 * line changes its wording and holds back repeats, while the log goes on keeping every line.
 */
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <stdexcept>

#include "core/data/M_ErrorLog.h"
#include "platform/prompts/UserAction.h"
#include "support/QuietProgramFolder.h"
#include "support/StatusRecorder.h"
#include "support/ScriptedResponder.h"

namespace {

// The cases treat the mode as a mask over the two kinds: 0 is silent, 1 and 2 let only their own
// kind sound, and 3 lets both.
struct BeepCase {
    qint16 mode;
    qint16 kind;
    int beeps;
};

// Gives each test its own log path with beeps on for both kinds, and leaves it to the test to open
// the log.
class ErrorLogTest : public QuietProgramFolderTest {
protected:
    void SetUp() override
    {
        QuietProgramFolderTest::SetUp();
        gBeepMode = 3;
        ELogSetPath(logPath());
    }
    void TearDown() override
    {
        // Closed before the base class's tear-down, and harmless when a test never opened the log
        // or closed it itself.
        ELogOpenClose(false);
        QuietProgramFolderTest::TearDown();
    }

    QString logPath() const { return appDir() + "/SYSLOG.TXT"; }

    // Some tests read while the log is still open, so a line has to be in the file by the time the
    // logging call returns.
    QByteArray logBytes() const
    {
        QFile file(logPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// The time is optional in the pattern, so a stamp that shows only a date also matches.
const QString kStamp = R"(\d\d/\d\d/\d{4}( \d\d:\d\d:\d\d)?: )";

TEST_F(ErrorLogTest, WritesErrorAndStatusLinesInCodePage1252WithoutPopupsWhenTheyAreOff)
{
    ScriptedResponder responder;
    ELogOpenClose(true);
    ASSERT_TRUE(gLogOn);

    // The line break inside the source is kept, so this one entry covers two lines of the file.
    ELogWriteError(-2147217900, "Syntax error", "gSQL_PCExists\r\nSELECT 1");
    ELogStatus("Caf\u00e9 \u20ac");
    ELogStatusOnly("quiet");

    const QRegularExpression expected("^" + kStamp + R"(-2147217900 - Syntax error - gSQL_PCExists\r\nSELECT 1\r\n)"
                                      + kStamp + "Caf\u00e9 \u20ac\r\n" + kStamp + R"(quiet\r\n$)");
    const QByteArray bytes = logBytes();
    // Reading as Latin-1 keeps one character per byte. It agrees with code page 1252 for the
    // accented e (0xE9) but not for the euro sign (0x80), which is therefore replaced before
    // matching.
    EXPECT_TRUE(expected.match(QString::fromLatin1(bytes).replace(QChar(0x80), QChar(0x20AC))).hasMatch())
        << bytes.data();
    EXPECT_TRUE(bytes.contains("Caf\xE9 \x80")) << "single-byte code page";
    EXPECT_TRUE(responder.shown.empty());
}

TEST_F(ErrorLogTest, PopupShowsTheWholeLineAndNothingIsWrittenWhenLoggingIsOff)
{
    // The log is never opened here, so the popup alone carries the report. Its text is the log's
    // line without the closing line break.
    ScriptedResponder responder;
    responder.expectMessage("Error/Status Log");
    gShowPopups = true;
    gErrRec = {6, "Overflow", "XSettingGet"};

    ELogError(gErrRec);

    responder.verifyAllShown();
    ASSERT_EQ(responder.shown.size(), 1u);
    EXPECT_EQ(responder.shown[0].title, "Error/Status Log");
    EXPECT_EQ(responder.shown[0].buttons, vb::vbOKOnly);
    EXPECT_TRUE(
        QRegularExpression("^" + kStamp + "6 - Overflow - XSettingGet$").match(responder.shown[0].text).hasMatch())
        << responder.shown[0].text.toStdString();
    EXPECT_FALSE(QFile::exists(logPath()));
    EXPECT_EQ(gErrRec.Number, 6) << "the record is kept after logging";
}

TEST_F(ErrorLogTest, QuietErrorIsLoggedWithoutPopupAndLaterReportsShowAgain)
{
    ScriptedResponder responder;
    ELogOpenClose(true);
    gShowPopups = true;

    ELogErrorQuiet({3021, "No current record", "F_CLabel layout"});
    EXPECT_TRUE(responder.shown.empty());
    // The quiet call must give the switch back as it found it, or later reports would stay hidden.
    EXPECT_TRUE(gShowPopups);
    EXPECT_TRUE(logBytes().contains("3021 - No current record - F_CLabel layout\r\n"));

    responder.expectMessage("Later");
    ELogStatus("Later");
    responder.verifyAllShown();
}

// Whatever the popup setting, a reported failure is said in the main window's status line, on one
// line and without its source, a procedure's name that only the log keeps; a quiet one only
// reaches the log.
TEST_F(ErrorLogTest, EveryReportedFailureIsSaidInTheStatusLine)
{
    StatusRecorder status;
    XSetMainServices(&status);
    for (const bool popups : {false, true}) {
        ScriptedResponder responder;
        // Lets the popups of the second round pass unscripted; they are counted afterwards.
        responder.allowAnyMessage();
        gShowPopups = popups;
        status.texts.clear();

        ELogFailure(75, "Path/File access error", "ReportGen ReportShow");
        ELogWriteError(3022, "The changes were not\r\nsaved", " DBSysInfoSave\r\nUPDATE C SET X = 1");
        // Number 0 is left out of the status text, giving "Error: Boot Error", whereas 75 gives
        // "Error 75: ...".
        ELogFailure(0, "Boot Error", "System_Init");
        ELogStatus("Printer not found - Printer Set CL Page");
        ELogErrorQuiet({3021, "No current record", "F_CLabel layout"});
        ELogStatusOnly("quiet");

        EXPECT_EQ(status.texts,
                  QStringList({"Error 75: Path/File access error", "Error 3022: The changes were not saved",
                               "Error: Boot Error", "Printer not found - Printer Set CL Page"}));
        // The same four reports that reach the status line open popups; ELogErrorQuiet and
        // ELogStatusOnly do neither.
        EXPECT_EQ(responder.shown.size(), popups ? 4u : 0u);
        if (popups) {
            EXPECT_TRUE(responder.shown[0].text.endsWith("75 - Path/File access error - ReportGen ReportShow"))
                << "the log's line keeps the source";
        }
    }
    // The recorder is local, so the global pointer must be cleared before it goes out of scope.
    XSetMainServices(nullptr);
}

// Within a user's action the status line says the action, its object and the cause, once: the
// procedures that pass the failure up log it again, the log keeps every line as before, and the
// innermost action speaks.  An action that ends leaves the next failure to the one around it.
TEST_F(ErrorLogTest, AFailureWithinAnActionIsSaidOnceInTheUsersWords)
{
    StatusRecorder status;
    XSetMainServices(&status);
    ELogOpenClose(true);
    // Emptied after the log is opened, so that only texts from the actions below are compared.
    status.texts.clear();
    {
        // The action lasts as long as this object, so the braces decide which reports belong to
        // it. Its first failure is said with the object's text; the next failure and the status
        // report add nothing.
        const UserAction exporting("Export Report");
        SetUserActionObject("cannot write C:/labels.pdf");
        ELogFailure(61, "Disk full", "ReportGen ReportExport");
        ELogFailure(75, "Path/File access error", "ReportGen ReportShow");
        ELogStatus("Export failed - ReportGen");
        {
            // Has its own turn to speak, and does not take over the object set for the outer
            // action.
            const UserAction inner("Go to Next Record");
            ELogFailure(3349, "Numeric field overflow", "Dat_Labs_Error - F_Wedit");
        }
        // Falls to the outer action again, which has already spoken, so only the log gets it.
        ELogFailure(5, "Invalid procedure call", "after");
    }
    ELogOpenClose(false);
    XSetMainServices(nullptr);

    EXPECT_EQ(status.texts, QStringList({"Export Report: cannot write C:/labels.pdf: Disk full",
                                         "Go to Next Record: Numeric field overflow"}));
    const QStringList lines = QString::fromLatin1(logBytes()).split("\r\n", Qt::SkipEmptyParts);
    // Three reports from the outer action, one from the inner and one after it; opening the log
    // adds no line of its own.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[0].endsWith(": 61 - Disk full - ReportGen ReportExport")) << lines[0].toStdString();
    EXPECT_TRUE(lines[4].endsWith(": 5 - Invalid procedure call - after")) << lines[4].toStdString();
}

// An action that stays open while the user goes on (a window it opened) says a failure after the
// user's next key press again: once is once for each thing the user does.
TEST_F(ErrorLogTest, AFailureAfterTheUsersNextKeyIsSaidAgainInTheSameAction)
{
    StatusRecorder status;
    XSetMainServices(&status);
    QWidget window;
    {
        const UserAction printing("Print Report");
        ELogFailure(482, "Printer error", "ReportGen Print");
        // Without this key press the second failure would count as a repeat within the same action
        // and stay unsaid.
        QTest::keyClick(&window, Qt::Key_Return);
        ELogFailure(61, "Disk full", "ReportGen Export");
    }
    XSetMainServices(nullptr);
    EXPECT_EQ(status.texts, QStringList({"Print Report: Printer error", "Print Report: Disk full"}));
}

TEST_F(ErrorLogTest, LineThatCannotBeWrittenEndsSilently)
{
    ScriptedResponder responder;
    gShowPopups = true;
    // With popups on as well, the failed write must neither show a message nor try to log its own
    // failure without end.
    gLogOn = true;  // on, but the file was never opened

    ELogStatus("lost");

    EXPECT_TRUE(responder.shown.empty());
}

TEST_F(ErrorLogTest, OpeningTwiceKeepsOneFileAndClosingTwiceDoesNothing)
{
    ScriptedResponder responder;
    ELogOpenClose(true);
    // The second call finds the log open and leaves it, which is why there is one beep and not
    // two.
    ELogOpenClose(true);
    ELogStatusOnly("one");
    ELogOpenClose(false);
    ELogOpenClose(false);
    EXPECT_FALSE(gLogOn);
    ELogStatusOnly("not written");

    EXPECT_EQ(logBytes().count("\r\n"), 1);
    EXPECT_EQ(responder.beeps, 1) << "the status prompt beeps once for the opened log";
}

TEST_F(ErrorLogTest, UnopenableLogIsReportedOnceAndTriedAgainLater)
{
    ScriptedResponder responder;
    // The folder does not exist yet, so opening fails with error 76. This message appears although
    // the test never turns popups on.
    responder.expectMessage("76: Path not found");
    const QString folder = appDir() + "/logs";
    ELogSetPath(folder + "/SYSLOG.TXT");

    ELogOpenClose(true);
    responder.verifyAllShown();
    EXPECT_EQ(responder.shown.at(0).title, "Unable to Create Log File");
    EXPECT_FALSE(gLogOn);

    ASSERT_TRUE(QDir().mkpath(folder));
    // A failed opening leaves no lasting state: once the folder exists the same call succeeds
    // without another message.
    ELogOpenClose(true);
    EXPECT_TRUE(gLogOn);
    EXPECT_EQ(responder.shown.size(), 1u);
}

TEST_F(ErrorLogTest, BeepFollowsTheBeepMode)
{
    for (const BeepCase c : {BeepCase{0, 1, 0}, BeepCase{1, 1, 1}, BeepCase{1, 2, 0}, BeepCase{2, 1, 0},
                             BeepCase{2, 2, 1}, BeepCase{3, 1, 1}, BeepCase{3, 2, 1}}) {
        // Made anew for each case, so the beep count starts at 0.
        ScriptedResponder responder;
        gBeepMode = c.mode;
        ELogBeep(c.kind);
        EXPECT_EQ(responder.beeps, c.beeps) << "mode " << c.mode << " kind " << c.kind;
    }
}

TEST_F(ErrorLogTest, TrappedErrorsFillTheRecordAndAreLogged)
{
    ELogOpenClose(true);

    // A VbError brings its own number and description, and the caller supplies the source.
    ELogTrapped(VbError(vbErr::Overflow), "M_Unit Proc");
    EXPECT_EQ(gErrRec.Number, 6);
    EXPECT_EQ(gErrRec.Description, "Overflow");
    EXPECT_EQ(gErrRec.Source, "M_Unit Proc");

    // Any other standard exception has no such number; it is recorded as 51 with its own text
    // inside the description.
    ELogTrapped(std::runtime_error("boom"), "Other");
    EXPECT_EQ(gErrRec.Number, 51);
    EXPECT_TRUE(gErrRec.Description.contains("boom"));
    EXPECT_TRUE(logBytes().contains("6 - Overflow - M_Unit Proc\r\n"));
}

}  // namespace
