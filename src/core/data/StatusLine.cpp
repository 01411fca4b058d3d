/*
 * Passes texts and percentages to the one installed status line, a plain pointer that is not owned
 * here and is null until XSetStatusLine is called. ShowPromptText and XPromptPercent stop the
 * clearing timer first, so that an earlier timed text cannot wipe what is shown next. XPrompt and
 * XPromptPercent run the message loop even when no line is installed.
 */
#include "core/data/StatusLine.h"

#include <algorithm>
#include <cmath>

#include "core/data/M_ErrorLog.h"
#include "platform/prompts/Prompts.h"
#include "platform/prompts/UserAction.h"

namespace {
StatusLine* gStatusLine = nullptr;
}

void XSetStatusLine(StatusLine* line) { gStatusLine = line; }

StatusLine* XStatusLine() { return gStatusLine; }

void ShowPromptText(const QString& text)
{
    if (gStatusLine) {
        gStatusLine->stopPromptTimer();
        gStatusLine->showPromptText(text);
    }
}

void XPrompt(bool beep, const QString& text)
{
    if (beep)
        ELogBeep(1);
    ShowPromptText(text);
    DoEvents();
}

void StepPrompt::step(bool beep, const QString& text)
{
    text_ = text;
    XPrompt(beep, text);
}

StepPrompt::~StepPrompt()
{
    // A text that something else has shown since the last step is left alone.
    if (gStatusLine && gStatusLine->promptText() == text_)
        gStatusLine->showPromptText(QString());
}

void XPromptStoppedOutcome(const QString& outcome)
{
    const QString said = UserActionFailureSaid();
    const QString text = said.isEmpty() ? outcome : said + QStringLiteral(" - ") + outcome;
    XPrompt(true, text);
    ELogShowHeldBox(text);
}

quint32 XPromptPercentColour(qint16 percent)
{
    // At 25, red is 191 and blue 64; above 100, the limits hold red at 0 and blue at 255.
    const double blue = std::min(percent / 100.0, 1.0);
    const double red = std::max((100 - percent) / 100.0, 0.0);
    const auto channel = [](double fraction) { return quint32(std::nearbyint(fraction * 255)); };
    return channel(red) | (120u << 8) | (channel(blue) << 16);
}

void XPromptPercent(qint16 percent)
{
    if (gStatusLine) {
        gStatusLine->stopPromptTimer();
        gStatusLine->showPercent(percent, XPromptPercentColour(percent));
    }
    DoEvents();
}
