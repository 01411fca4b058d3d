#include "core/data/M_ErrorLog.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QPointer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <memory>
#include <new>
#include <optional>
#include <utility>

#include "core/data/StatusLine.h"
#include "platform/prompts/Prompts.h"
#include "platform/prompts/UserAction.h"
#include "platform/vb/Cp1252.h"
#include "platform/vb/VbFormat.h"

ErrorRecord gErrRec;
bool gLogOn = false;
bool gShowPopups = false;
qint16 gBeepMode = 3;

namespace {

QString gLogPath;
std::unique_ptr<QFile> gLogFile;  // open while logging is on

QString timeStamped(const QString& text) { return VbGeneralDate(QDateTime::currentDateTime()) + ": " + text; }

// Appends one line; false when it could not be written.
bool appendLine(const QString& line)
{
    if (!gLogFile)
        return false;
    const QByteArray bytes = Cp1252Encode(line + "\r\n");
    return gLogFile->write(bytes) == bytes.size() && gLogFile->flush();
}

// Writes the line when logging is on; then the popup, unless the write failed.
void logAndShow(const QString& line, bool popup, const QString& shown = QString())
{
    if (gLogOn && !appendLine(line))
        return;
    if (popup)
        ELogPopup(shown.isEmpty() ? line : shown);
}

// The logged line of an error.
QString errorLine(qint32 number, const QString& description, const QString& source)
{
    return timeStamped(QString::number(number) + " - " + description + " - " + source);
}

// A reported text on one line: its line breaks as blanks.
QString oneLine(const QString& text)
{
    static const QRegularExpression lineBreaks(QStringLiteral("[\\r\\n]+"));
    return QString(text).replace(lineBreaks, QStringLiteral(" ")).trimmed();
}

// The status line's text of an error outside a user's action: its number and description.  The
// source names a procedure or a control, words of the program's own that only the log keeps.
QString errorStatusText(qint32 number, const QString& description)
{
    const QString head = number == 0 ? QStringLiteral("Error: ") : QStringLiteral("Error %1: ").arg(number);
    return head + oneLine(description);
}

// A failure's text in the status line lasts until the user's next press of a key or a mouse button
// (or a shortcut): the command that starts says its own outcome, so that one that works leaves no
// word of a failure before it.  A text shown since in its place stays.
class FailureTextWatch final : public QObject {
public:
    // Watches for the end of `text`, now in the status line.
    static void start(const QString& text)
    {
        QCoreApplication* application = QCoreApplication::instance();
        if (!application)
            return;
        static QPointer<FailureTextWatch> watch;
        if (!watch)
            watch = new FailureTextWatch(application);
        watch->text_ = text;
        application->installEventFilter(watch);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        (void)watched;
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::MouseButtonPress && type != QEvent::Shortcut)
            return false;
        QCoreApplication::instance()->removeEventFilter(this);
        UserActionsHeardInput();
        if (StatusLine* line = XStatusLine(); line && line->promptText() == text_)
            line->showPromptText(QString());
        return false;
    }

private:
    explicit FailureTextWatch(QObject* parent) : QObject(parent) {}
    QString text_;
};

// The scopes of FailureBoxAwaitsOutcome open now, and the box of a failure they hold back.
int gBoxHolds = 0;
std::optional<QString> gHeldBox;

// Says a failure on the status line and logs it.  Within a user's action the status line and the
// popup read "<action>: <cause>", both once for the action (a failure passed up is logged again,
// not shown again); outside one the status line reads `outside` and the popup the log line.  The
// log line keeps the procedure.
void sayFailure(const QString& cause, const QString& outside, const QString& logLine)
{
    bool alreadySaid = false;
    const QString inAction = UserActionFailureText(cause, &alreadySaid);
    const QString shown = inAction.isEmpty() ? outside : inAction;
    if (alreadySaid) {
        logAndShow(logLine, false);
        return;
    }
    // Shown without a beep and without yielding to the message loop, so that reporting a failure
    // lets no other event run.
    ShowPromptText(shown);
    if (gBoxHolds > 0 && !inAction.isEmpty()) {
        if (!gLogOn || appendLine(logLine))
            gHeldBox = inAction;
    } else {
        logAndShow(logLine, true, inAction);
    }
    FailureTextWatch::start(shown);
}

// The run-time error an open failure of the log file stands for.
qint32 openErrorNumber(const QString& path)
{
    if (!QFileInfo(path).absoluteDir().exists())
        return vbErr::PathNotFound;
    return vbErr::PathFileAccessError;
}

}  // namespace

void ELogSetPath(const QString& path)
{
    gLogFile.reset();
    gLogPath = path;
}

QString ELogGetPath() { return gLogPath; }

void ELogOpenClose(bool on)
{
    gLogOn = on;
    if (!on) {
        gLogFile.reset();
        return;
    }
    if (gLogFile)
        return;
    auto file = std::make_unique<QFile>(gLogPath);
    if (gLogPath.isEmpty() || !file->open(QIODevice::WriteOnly | QIODevice::Append)) {
        const qint32 number = openErrorNumber(gLogPath);
        MsgBox(QString::number(number) + ": " + VbErrorText(number), vb::vbOKOnly, "Unable to Create Log File");
        gLogOn = false;
        return;
    }
    gLogFile = std::move(file);
    XPrompt(true, "Error and Status Log Opened");
}

// Each reported error and failure status is also said in the main window's status line, whether
// popups are on or off, so that a command that fails never ends without a word to the user: within
// a user's action "<action>: <description>" or "<action>: <status text>" (see UserAction); outside
// one "Error <number>: <description>" ("Error: " for number 0), or the status text itself; the
// source of an error, a procedure's name, goes to the log alone.  A quiet error only reaches the log.
void ELogError(const ErrorRecord& record) { ELogWriteError(record.Number, record.Description, record.Source); }

void ELogErrorQuiet(const ErrorRecord& record)
{
    logAndShow(errorLine(record.Number, record.Description, record.Source), false);
}

void ELogWriteError(qint32 number, const QString& description, const QString& source)
{
    sayFailure(oneLine(description), errorStatusText(number, description), errorLine(number, description, source));
}

void ELogStatus(const QString& text) { sayFailure(oneLine(text), oneLine(text), timeStamped(text)); }

void ELogStatusOnly(const QString& text) { logAndShow(timeStamped(text), false); }

void ELogPopup(const QString& text)
{
    if (gShowPopups)
        MsgBox(text, vb::vbOKOnly, "Error/Status Log");
}

void ELogBeep(qint16 kind)
{
    if (gBeepMode != 0 && (gBeepMode == 3 || gBeepMode == kind))
        Beep();
}

void ELogFailure(qint32 number, const QString& description, const QString& source)
{
    gErrRec = {number, description, source};
    ELogError(gErrRec);
}

ErrorRecord ETrappedRecord(const std::exception& error, const QString& source)
{
    constexpr qint32 kOutOfMemory = 7;
    constexpr qint32 kInternalError = 51;
    if (const auto* vbError = dynamic_cast<const VbError*>(&error))
        return {vbError->Number, vbError->Description, source};
    if (dynamic_cast<const std::bad_alloc*>(&error))
        return {kOutOfMemory, VbErrorText(kOutOfMemory), source};
    return {kInternalError, "Internal error: " + QString::fromLocal8Bit(error.what()), source};
}

void ELogTrapped(const std::exception& error, const QString& source)
{
    gErrRec = ETrappedRecord(error, source);
    ELogError(gErrRec);
}

FailureBoxAwaitsOutcome::FailureBoxAwaitsOutcome() { ++gBoxHolds; }

FailureBoxAwaitsOutcome::~FailureBoxAwaitsOutcome()
{
    if (--gBoxHolds > 0 || !gHeldBox)
        return;
    const QString text = *std::exchange(gHeldBox, std::nullopt);
    ELogPopup(text);
}

void ELogShowHeldBox(const QString& text)
{
    if (!gHeldBox)
        return;
    gHeldBox.reset();
    ELogPopup(text);
}
