#include "core/data/StatusLine.h"

#include "core/data/M_ErrorLog.h"
#include "platform/prompts/Prompts.h"

namespace {
StatusLine* gStatusLine = nullptr;
}

void XSetStatusLine(StatusLine* line)
{
    gStatusLine = line;
}

StatusLine* XStatusLine()
{
    return gStatusLine;
}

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
