#pragma once
#include <QString>
#include <QtGlobal>

// The main window's status line as the units beneath the windows reach it: the text it shows and
// the timer that clears a timed text.  The main window's services are the status line
// (MainServices); installing them installs it, and without them texts go nowhere.
class StatusLine {
public:
    virtual ~StatusLine() = default;
    virtual void showPromptText(const QString& text) { (void)text; }
    // The text the status line shows.
    virtual QString promptText() const { return {}; }
    virtual void stopPromptTimer() {}
    // The percent bar at `percent`, filled in `fillColour` (red in the lowest byte).
    virtual void showPercent(int percent, quint32 fillColour)
    {
        (void)percent;
        (void)fillColour;
    }
};
void XSetStatusLine(StatusLine* line);
StatusLine* XStatusLine();

// The text in the status line, to stay until the next.
void ShowPromptText(const QString& text);
// As ShowPromptText, after a beep when `beep` (as the log's beep mode allows), letting the
// message loop run so that it shows.
void XPrompt(bool beep, const QString& text);
// The status line through the steps of a piece of work ("Examining Conections", "Drawing Zepora"):
// each step shown as XPrompt shows it; at the end of the work, the last step's text, still shown,
// is cleared, so that the line never names a step that ended.
class StepPrompt {
public:
    StepPrompt(bool beep, const QString& text) { step(beep, text); }
    ~StepPrompt();
    StepPrompt(const StepPrompt&) = delete;
    StepPrompt& operator=(const StepPrompt&) = delete;
    void step(bool beep, const QString& text);

private:
    QString text_;
};

// The outcome of a run that a failure stopped ("Vosta Labels Changed: 2 before a failure"), as
// XPrompt with a beep: after the failure's own text when the running user's action said one
// ("Replace All: Disk or file error - Vosta Labels Changed: 2 before a failure"), so that the cause
// stays in sight beside what was kept.  The failure's box held back for the outcome
// (FailureBoxAwaitsOutcome) shows the same text.
void XPromptStoppedOutcome(const QString& outcome);

// The percent bar at one step of a long run, letting the message loop run so that it shows.
void XPromptPercent(qint16 percent);
// The fill colour of the percent bar at a percentage (red in the lowest byte).
quint32 XPromptPercentColour(qint16 percent);
