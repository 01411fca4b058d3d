/*
 * Answers prompts from a queue of expectations. The expect methods append to the queue, and each
 * dialog override goes through take(), which logs the prompt and removes the first entry that
 * fits. A prompt without a fitting entry adds a test failure and gets a refusal, so the test runs
 * on instead of waiting for a user. Creating a responder puts it in charge; destroying it hands
 * over to the default one, or to none when installDefault() has not run.
 */
#include "support/ScriptedResponder.h"

#include <gtest/gtest.h>

namespace {

ScriptedResponder* gDefault = nullptr;

}  // namespace

ScriptedResponder::ScriptedResponder() { SetPromptResponder(this); }

// The default one leaves null behind at its own end, so that no pointer to a destroyed object
// stays installed.
ScriptedResponder::~ScriptedResponder() { SetPromptResponder(gDefault == this ? nullptr : gDefault); }

void ScriptedResponder::installDefault()
{
    // Being static, it lives until the program exits, so gDefault stays valid for every test. Its
    // queue is empty.
    static ScriptedResponder refuseAll;
    gDefault = &refuseAll;
    SetPromptResponder(gDefault);
}

ScriptedResponder::Expectation& ScriptedResponder::add(const QString& kind, const QString& fragment)
{
    // Callers fill in just the answer field their kind uses, through the returned reference, which
    // later push_backs on a deque leave valid.
    Expectation e;
    e.kind = kind;
    e.fragment = fragment;
    expected_.push_back(e);
    return expected_.back();
}

ScriptedResponder& ScriptedResponder::expectMessage(const QString& fragment, int result)
{
    add("message", fragment).result = result;
    return *this;
}

ScriptedResponder& ScriptedResponder::expectInput(const QString& fragment, std::optional<QString> answer)
{
    add("input", fragment).text = std::move(answer);
    return *this;
}

ScriptedResponder& ScriptedResponder::expectFile(std::optional<QString> path, int filterIndex)
{
    Expectation& e = add("file", {});
    e.text = std::move(path);
    e.result = filterIndex;
    return *this;
}

ScriptedResponder& ScriptedResponder::expectFont(std::optional<QFont> font)
{
    add("font", {}).font = std::move(font);
    return *this;
}

ScriptedResponder& ScriptedResponder::expectColor(std::optional<QColor> color)
{
    add("color", {}).color = std::move(color);
    return *this;
}

ScriptedResponder& ScriptedResponder::expectPrinter(std::optional<PrinterChoice> printer)
{
    add("printer", {}).printer = std::move(printer);
    return *this;
}

ScriptedResponder& ScriptedResponder::whileShown(std::function<void()> act)
{
    // Needs an expectation still in the queue: back() of an empty deque is undefined.
    expected_.back().meanwhile = std::move(act);
    return *this;
}

ScriptedResponder& ScriptedResponder::allowAnyMessage(int result)
{
    anyMessage_ = result;
    return *this;
}

void ScriptedResponder::verifyAllShown() const
{
    // take() erases what it matches, so whatever is left here was not shown.
    for (const Expectation& e : expected_)
        ADD_FAILURE() << "Expected " << e.kind.toStdString() << " prompt was never shown: \""
                      << e.fragment.toStdString() << "\"";
}

ScriptedResponder::Expectation ScriptedResponder::take(const QString& kind, const QString& text, const QString& title)
{
    // Logged before the search, so that an unexpected prompt is recorded too.
    shown.push_back({kind, text, title, 0});
    for (auto it = expected_.begin(); it != expected_.end(); ++it) {
        // Other kinds are passed over, not failed: with an input and then a message queued, the
        // message may show first.
        if (it->kind != kind)
            continue;
        // An empty fragment fits any prompt of its kind.
        if (!it->fragment.isEmpty() && !text.contains(it->fragment) && !title.contains(it->fragment))
            continue;
        // Copied and erased before `meanwhile` runs, since that may raise prompts or add
        // expectations, which would invalidate the iterator.
        Expectation found = *it;
        expected_.erase(it);
        if (found.meanwhile)
            found.meanwhile();
        return found;
    }
    // An empty kind tells the caller that nothing matched.
    Expectation none;
    none.kind.clear();
    return none;
}

int ScriptedResponder::messageBox(const QString& prompt, int buttons, const QString& title)
{
    Expectation e = take("message", prompt, title);
    shown.back().buttons = buttons;
    if (!e.kind.isEmpty())
        return e.result;
    // Consulted after the script, so a scripted answer still wins over the blanket one.
    if (anyMessage_)
        return *anyMessage_;
    ADD_FAILURE() << "Unexpected message box \"" << title.toStdString() << "\": " << prompt.toStdString();
    // The low three bits hold the button set. A Yes/No box has no Cancel, so its refusal is No.
    return (buttons & 7) == vb::vbYesNo ? vb::vbNo : vb::vbCancel;
}

std::optional<QString> ScriptedResponder::secretInputBox(const QString& prompt, const QString& title)
{
    // Shares the "input" expectations with plain input boxes; only the record tells them apart.
    std::optional<QString> answer = inputBox(prompt, title, QString());
    shown.back().hidden = true;
    return answer;
}

std::optional<QString> ScriptedResponder::inputBox(const QString& prompt, const QString& title, const QString&)
{
    Expectation e = take("input", prompt, title);
    if (e.kind.isEmpty()) {
        ADD_FAILURE() << "Unexpected input box \"" << title.toStdString() << "\": " << prompt.toStdString();
        return std::nullopt;
    }
    return e.text;
}

std::optional<FileDialogChoice> ScriptedResponder::fileDialog(const FileDialogRequest& request)
{
    lastFileRequest = request;
    Expectation e = take("file", request.title, request.title);
    if (e.kind.isEmpty()) {
        ADD_FAILURE() << "Unexpected file dialog: " << request.title.toStdString();
        return std::nullopt;
    }
    // A scripted Cancel: the prompt was expected, so no failure is added.
    if (!e.text)
        return std::nullopt;
    FileDialogChoice choice;
    choice.path = *e.text;
    // With the dialog opened on filter 2, a scripted 0 gives 2 and a scripted 3 gives 3.
    choice.filterIndex = e.result > 0 ? e.result : request.filterIndex;
    return choice;
}

std::optional<QFont> ScriptedResponder::fontDialog(const FontDialogRequest& request)
{
    lastFontRequest = request;
    // No text is passed, so the match is by kind alone.
    Expectation e = take("font", {}, {});
    if (e.kind.isEmpty()) {
        ADD_FAILURE() << "Unexpected font dialog";
        return std::nullopt;
    }
    return e.font;
}

std::optional<QColor> ScriptedResponder::colorDialog(const QColor&)
{
    Expectation e = take("color", {}, {});
    if (e.kind.isEmpty()) {
        ADD_FAILURE() << "Unexpected colour dialog";
        return std::nullopt;
    }
    return e.color;
}

std::optional<PrinterChoice> ScriptedResponder::printerDialog(const QString&)
{
    Expectation e = take("printer", {}, {});
    if (e.kind.isEmpty()) {
        ADD_FAILURE() << "Unexpected printer dialog";
        return std::nullopt;
    }
    return e.printer;
}
