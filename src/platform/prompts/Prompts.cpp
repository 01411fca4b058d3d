/*
 * Sends each prompt to the responder in force and turns its answer into the caller's result. While
 * a prompt waits, a scoped object holds the yield rule, and message boxes asked during a file or
 * font dialog nest a second one inside it. A chosen file name passes through the default extension
 * and then the confirmations, and a refusal loops back to the dialog. Responders and rule are not
 * owned here, so they must outlive their installation.
 */
#include "platform/prompts/Prompts.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

namespace {

// Answers every prompt as cancelled, for a program that shows no screen.
class NoScreenResponder final : public PromptResponder {
public:
    // Yes/No boxes get this answer too, so a confirmation that tests for vbYes counts as refused.
    int messageBox(const QString&, int, const QString&) override { return vb::vbCancel; }
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override { return std::nullopt; }
    std::optional<FileDialogChoice> fileDialog(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<QFont> fontDialog(const FontDialogRequest&) override { return std::nullopt; }
    std::optional<QColor> colorDialog(const QColor&) override { return std::nullopt; }
    std::optional<PrinterChoice> printerDialog(const QString&) override { return std::nullopt; }
    void beep() override {}
};

PromptResponder* gScreenResponder = nullptr;
PromptYieldRule* gYieldRule = nullptr;

// Lets the message loop run under the rule for code that yields, for as long as it lives.
class PromptYield {
public:
    // A refused file name runs begin, begin, end and, once the dialog is done, end, so the rule
    // has to bear nesting. Swapping the rule while one of these lives would leave its calls
    // unpaired.
    PromptYield()
    {
        if (gYieldRule)
            gYieldRule->begin();
    }
    ~PromptYield()
    {
        if (gYieldRule)
            gYieldRule->end();
    }
    PromptYield(const PromptYield&) = delete;
    PromptYield& operator=(const PromptYield&) = delete;
};

// The name as the dialog itself sees it: the default extension only added to a name without one.
QString dialogName(const FileDialogRequest& r, const QString& chosen)
{
    // Only the last part of the path is searched for a dot: with defaultExt "txt", "/a.b/labels"
    // becomes "/a.b/labels.txt", while "labels." stays as it is.
    if (r.defaultExt.isEmpty() || QFileInfo(chosen).fileName().contains('.'))
        return chosen;
    return chosen + '.' + r.defaultExt;
}

// The path handed back for the name the dialog has: with `replaceOtherExtension`, another
// extension gives way to the default one.
QString finalPath(const FileDialogRequest& r, const QString& named)
{
    const QFileInfo file(named);
    if (!r.replaceOtherExtension || r.defaultExt.isEmpty()
        || file.suffix().compare(r.defaultExt, Qt::CaseInsensitive) == 0)
        return named;
    const QString fileName = file.fileName();
    const QString folder = named.left(named.size() - fileName.size());
    // Cuts after the last dot only: "report.old.csv" with "txt" becomes "report.old.txt". The
    // folder is copied from the text, so a relative path stays relative.
    return folder + fileName.left(fileName.lastIndexOf('.') + 1) + r.defaultExt;
}

// A file or folder this user may write, and not marked read-only by its owner.
bool writable(const QFileInfo& info)
{
    // isWritable can hold through group rights or for root, so the owner's write bit is asked for
    // as well.
    return info.isWritable() && info.permissions().testFlag(QFileDevice::WriteOwner);
}

// The "no read-only return" check: false (after saying why) for a read-only file or a folder
// that cannot be written to.
bool refuseReadOnly(const FileDialogRequest& r, const QFileInfo& file)
{
    // True means refused, which confirmChoice turns into another showing of the dialog.
    if (file.exists() && !writable(file)) {
        MsgBox(QStringLiteral("%1\nThis file is set to read-only.\nTry again with a different file name.")
                   .arg(file.filePath()),
               vb::vbExclamation, r.title);
        return true;
    }
    const QFileInfo folder(file.absolutePath());
    if (folder.exists() && !writable(folder)) {
        MsgBox(
            QStringLiteral("%1\nThis folder cannot be written to.\nTry again in another folder.").arg(file.filePath()),
            vb::vbExclamation, r.title);
        return true;
    }
    return false;
}

// The confirmations of a chosen name (`chosen` as the dialog sees it, `path` as handed back);
// false when the dialog must be shown again.
bool confirmChoice(const FileDialogRequest& r, const QString& chosen, const QString& path)
{
    const QFileInfo file(path);
    if (r.pathMustExist && !file.absoluteDir().exists()) {
        MsgBox(QStringLiteral("%1\nPath does not exist.\nCheck the path and try again.").arg(path), vb::vbExclamation,
               r.title);
        return false;
    }
    if (r.noReadOnlyReturn && refuseReadOnly(r, file))
        return false;
    if (file.exists()) {
        if (!r.save || !r.overwritePrompt)
            return true;
        // No is the default button, so a stray Enter does not replace the file. An answer other
        // than Yes, a cancel included, shows the dialog again.
        return MsgBox(QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(path),
                      vb::vbYesNo | vb::vbExclamation | vb::vbDefaultButton2, r.title)
               == vb::vbYes;
    }
    // A file being saved may be new: saving makes it, without asking.
    if (r.save)
        return true;
    if (r.createPrompt)
        return MsgBox(QStringLiteral("%1\nThis file does not exist.\nDo you want to create it?").arg(path),
                      vb::vbYesNo | vb::vbExclamation, r.title)
               == vb::vbYes;
    // Tests the name from before its extension was replaced: with "txt", picking an existing
    // labels.csv is accepted although path is a labels.txt that does not exist. With createPrompt
    // set, the question above has already decided.
    if (r.fileMustExist && !QFileInfo::exists(chosen)) {
        MsgBox(QStringLiteral("%1\nFile not found.\nCheck the file name and try again.").arg(path), vb::vbExclamation,
               r.title);
        return false;
    }
    return true;
}

PromptResponder* gResponder = nullptr;
QString gAppTitle = QStringLiteral("SorvatQZF2011");

}  // namespace

void SetScreenPrompts(PromptResponder* dialogs, PromptYieldRule* yields)
{
    gScreenResponder = dialogs;
    gYieldRule = yields;
}

void SetPromptResponder(PromptResponder* responder) { gResponder = responder; }

PromptResponder& CurrentPromptResponder()
{
    static NoScreenResponder noScreen;
    // A responder set by SetPromptResponder wins over the screen's, and noScreen answers when
    // neither is set. It is static because a reference to it is handed out.
    if (gResponder)
        return *gResponder;
    return gScreenResponder ? *gScreenResponder : noScreen;
}

int MsgBox(const QString& prompt, int buttons, const QString& title)
{
    const PromptYield asking;
    return CurrentPromptResponder().messageBox(prompt, buttons, title);
}

QString PasswordBox(const QString& prompt, const QString& title)
{
    const PromptYield asking;
    // A cancel and an empty entry both come back as an empty text, here and in InputBox, so the
    // caller cannot tell them apart.
    return CurrentPromptResponder().secretInputBox(prompt, title).value_or(QString());
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    const PromptYield asking;
    return CurrentPromptResponder().inputBox(prompt, title, defaultText).value_or(QString());
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText,
                 const std::function<void(int& key)>& typingRule, int maxLength)
{
    const PromptYield asking;
    return CurrentPromptResponder()
        .ruledInputBox(prompt, title, defaultText, typingRule, maxLength)
        .value_or(QString());
}

std::optional<FileDialogChoice> ShowFileDialogChoice(const FileDialogRequest& request)
{
    const PromptYield asking;
    // Ends only with an accepted name or a cancel: a responder that keeps giving a refused name
    // keeps it going.
    for (;;) {
        std::optional<FileDialogChoice> choice = CurrentPromptResponder().fileDialog(request);
        if (!choice)
            return std::nullopt;
        const QString chosen = choice->path;
        const QString named = dialogName(request, chosen);
        choice->path = finalPath(request, named);
        if (!confirmChoice(request, named, choice->path))
            continue;
        choice->chosenName = QFileInfo(chosen).fileName();
        return choice;
    }
}

std::optional<QString> ShowFileDialog(const FileDialogRequest& request)
{
    const std::optional<FileDialogChoice> choice = ShowFileDialogChoice(request);
    if (!choice)
        return std::nullopt;
    return choice->path;
}

std::optional<QFont> ShowFontDialog(const FontDialogRequest& request)
{
    const PromptYield asking;
    FontDialogRequest shown = request;
    for (;;) {
        std::optional<QFont> font = CurrentPromptResponder().fontDialog(shown);
        // pointSizeF is -1 for a font sized in pixels, which cannot be held against limits in
        // points and is returned as it is.
        if (!font || font->pointSizeF() <= 0)
            return font;
        const bool tooLarge = request.maxSize > 0 && font->pointSizeF() > request.maxSize;
        const bool tooSmall = request.minSize > 0 && font->pointSizeF() < request.minSize;
        if (!tooLarge && !tooSmall)
            return font;
        MsgBox(QStringLiteral("Size must be between %1 and %2 points.").arg(request.minSize).arg(request.maxSize),
               vb::vbExclamation, QStringLiteral("Font"));
        // Reopens the dialog on the refused font, so the user corrects that choice instead of
        // starting over from the request's.
        shown.font = *font;
    }
}

std::optional<QColor> ShowColorDialog(const QColor& initial)
{
    const PromptYield asking;
    return CurrentPromptResponder().colorDialog(initial);
}

std::optional<PrinterChoice> ShowPrinterDialog(const QString& currentPrinter)
{
    const PromptYield asking;
    return CurrentPromptResponder().printerDialog(currentPrinter);
}

void Beep() { CurrentPromptResponder().beep(); }

void DoEvents()
{
    const PromptYield yielding;
    QCoreApplication::processEvents();
}

void SetBusyPointer(bool busy)
{
    // Qt stacks override cursors. One is pushed only when none is there, so repeated calls with
    // true add nothing; false pops the whole stack, including override cursors set elsewhere, so a
    // single call ends the busy pointer.
    if (busy) {
        if (!QGuiApplication::overrideCursor())
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }
}

void SetAppTitle(const QString& title) { gAppTitle = title; }
QString AppTitle() { return gAppTitle; }
