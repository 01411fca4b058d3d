#pragma once
#include <QStringList>
#include <deque>
#include <functional>

#include "platform/prompts/Prompts.h"

// Answers the system's prompts from a script.  Each expectation names a piece of the prompt's
// text (or title) and the answer to give; a prompt nobody expected fails the test and names its
// text.  Every prompt shown is kept in `shown` for assertions.
class ScriptedResponder : public PromptResponder {
public:
    struct Shown {
        QString kind;  // "message", "input", "file", "font", "color", "printer"
        QString text;
        QString title;
        int buttons = 0;
        bool hidden = false;  // an input box whose typed text is not shown
    };

    ScriptedResponder();
    ~ScriptedResponder() override;

    // The next message box whose prompt or title contains `fragment` is answered with `result`.
    ScriptedResponder& expectMessage(const QString& fragment, int result = vb::vbOK);
    // The next input box containing `fragment` gets `answer` (nullopt = Cancel).
    ScriptedResponder& expectInput(const QString& fragment, std::optional<QString> answer);
    // The next file dialog gets `path` (nullopt = Cancel), closed with the filter entry
    // `filterIndex` shown (0: the one it was opened with).
    ScriptedResponder& expectFile(std::optional<QString> path, int filterIndex = 0);
    ScriptedResponder& expectFont(std::optional<QFont> font);
    ScriptedResponder& expectColor(std::optional<QColor> color);
    ScriptedResponder& expectPrinter(std::optional<PrinterChoice> printer);
    // The last expectation, once its prompt shows, first runs `act`: what the user does elsewhere
    // while the prompt is up.
    ScriptedResponder& whileShown(std::function<void()> act);
    // Any message box from now on is answered with `result` and not counted as unexpected.
    ScriptedResponder& allowAnyMessage(int result = vb::vbOK);

    // Fails the test when expected prompts were never shown.
    void verifyAllShown() const;

    std::vector<Shown> shown;
    int beeps = 0;

    int messageBox(const QString& prompt, int buttons, const QString& title) override;
    std::optional<QString> inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
    std::optional<QString> secretInputBox(const QString& prompt, const QString& title) override;
    std::optional<FileDialogChoice> fileDialog(const FileDialogRequest& request) override;
    std::optional<QFont> fontDialog(const FontDialogRequest& request) override;
    std::optional<QColor> colorDialog(const QColor& initial) override;
    std::optional<PrinterChoice> printerDialog(const QString& currentPrinter) override;
    void beep() override { ++beeps; }

    // Installs a responder that refuses every prompt; tests that want prompts create their own.
    static void installDefault();

    FileDialogRequest lastFileRequest;
    FontDialogRequest lastFontRequest;

private:
    struct Expectation {
        QString kind;
        QString fragment;
        int result = 0;
        std::optional<QString> text;
        std::optional<QFont> font;
        std::optional<QColor> color;
        std::optional<PrinterChoice> printer;
        std::function<void()> meanwhile;
    };
    Expectation& add(const QString& kind, const QString& fragment);
    Expectation take(const QString& kind, const QString& text, const QString& title);

    std::deque<Expectation> expected_;
    std::optional<int> anyMessage_;
    PromptResponder* previous_ = nullptr;
};
