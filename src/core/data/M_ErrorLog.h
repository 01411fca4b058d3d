#pragma once
#include <QString>
#include <exception>

#include "platform/vb/VbError.h"

// The error and status log: the shared error record, the optional append-only log file (code
// page 1252, CR LF), the popup of each logged line and the beep setting.
//
// The failure convention of every procedure: trap run-time errors for the whole body; on one,
// fill gErrRec (number, standard text, the procedure's own source text), call ELogError and
// return the failure value.  ELogTrapped does the first two steps in a catch block:
//
//     } catch (const std::exception& error) {
//         ELogTrapped(error, "M_Unit ProcName");
//         return false;
//     }

struct ErrorRecord {
    qint32 Number = 0;
    QString Description;
    QString Source;
};

// The last reported failure; never cleared, so callers may show it again.
extern ErrorRecord gErrRec;
// Write each logged line to the log file (setting "ele").
extern bool gLogOn;
// Also show each logged line in a message box (setting "epe").
extern bool gShowPopups;
// When ELogBeep sounds: 0 never, 1 information, 2 errors, 3 always (setting "ebm").
extern qint16 gBeepMode;

// Sets the log file's path and marks the log closed.
void ELogSetPath(const QString& path);
QString ELogGetPath();
// Switches logging on (opening the file for appending) or off (closing it).  A file that cannot
// be opened is reported in a "Unable to Create Log File" box and leaves logging off.
void ELogOpenClose(bool on);

void ELogError(const ErrorRecord& record);
// As ELogError, but never a popup.
void ELogErrorQuiet(const ErrorRecord& record);
// "<date time>: <number> - <description> - <source>", logged and shown.
void ELogWriteError(qint32 number, const QString& description, const QString& source);
// "<date time>: <text>", logged and shown.
void ELogStatus(const QString& text);
// "<date time>: <text>", logged only.
void ELogStatusOnly(const QString& text);
// Shows the text in the "Error/Status Log" box when popups are on.
void ELogPopup(const QString& text);
// One beep when the beep mode is 3 or equals `kind` (1 information, 2 error).
void ELogBeep(qint16 kind);

// Fills gErrRec with number, description and source and calls ELogError: the report of a failure
// that is no run-time error.
void ELogFailure(qint32 number, const QString& description, const QString& source);
// The number and text of a trapped error with the source `source`, as ELogTrapped logs them.
ErrorRecord ETrappedRecord(const std::exception& error, const QString& source);
// While one lives, the box of the running action's failure (pop-ups on) waits for what the command
// kept: XPromptStoppedOutcome shows it with the outcome, as the status line then says it, so that
// the box too gives the count the file holds; a failure the command follows with no outcome is
// shown when the last scope ends.
class FailureBoxAwaitsOutcome {
public:
    FailureBoxAwaitsOutcome();
    ~FailureBoxAwaitsOutcome();
    FailureBoxAwaitsOutcome(const FailureBoxAwaitsOutcome&) = delete;
    FailureBoxAwaitsOutcome& operator=(const FailureBoxAwaitsOutcome&) = delete;
};
// Shows the box of a failure held back for its outcome, with `text`; nothing when none is held.
void ELogShowHeldBox(const QString& text);

// Fills gErrRec from a trapped error and calls ELogError.  A VbError gives its own number and
// text; running out of memory gives error 7; any other exception the internal error 51.
void ELogTrapped(const std::exception& error, const QString& source);
