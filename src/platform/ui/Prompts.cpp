/*
 * Asks the user for answers, files, fonts, colours and printers, and waits for the reply. Each
 * asking function opens a YieldScope and hands the question to the current PromptResponder: the
 * one installed, or else the built-in one made of Qt dialogs. File and font choices are checked
 * here rather than in the responder, and the dialog comes back until the choice passes or the user
 * cancels. The messages of those checks go through MsgBox, so an installed responder gets them
 * too. A cancelled chooser gives nullopt, while the text boxes turn it into an empty string.
 */
#include "platform/ui/Prompts.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QRegularExpression>
#include <QFileInfo>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include "platform/ui/Yields.h"
#include "platform/vb/Registry.h"

namespace {

// The order of the buttons matters: the default button is picked by its index, and the last one
// serves as the Escape button and as the result when no button was clicked.
struct ButtonSet {
    QList<QPair<QString, int>> buttons;  // caption, result code
};

ButtonSet buttonsFor(int style)
{
    // The low three bits hold the button set as one number; a value without a case gets the single
    // OK button.
    switch (style & 7) {
    case vb::vbOKCancel: return {{{"OK", vb::vbOK}, {"Cancel", vb::vbCancel}}};
    case vb::vbAbortRetryIgnore:
        return {{{"&Abort", vb::vbAbort}, {"&Retry", vb::vbRetry}, {"&Ignore", vb::vbIgnore}}};
    case vb::vbYesNoCancel: return {{{"&Yes", vb::vbYes}, {"&No", vb::vbNo}, {"Cancel", vb::vbCancel}}};
    case vb::vbYesNo: return {{{"&Yes", vb::vbYes}, {"&No", vb::vbNo}}};
    case vb::vbRetryCancel: return {{{"&Retry", vb::vbRetry}, {"Cancel", vb::vbCancel}}};
    default: return {{{"OK", vb::vbOK}}};
    }
}

QMessageBox::Icon iconFor(int style)
{
    // Bits 4 to 6 hold one icon number, not separate flags, so they are compared as a whole.
    switch (style & 0x70) {
    case vb::vbCritical: return QMessageBox::Critical;
    case vb::vbQuestion: return QMessageBox::Question;
    case vb::vbExclamation: return QMessageBox::Warning;
    case vb::vbInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

// "Caption|pattern|Caption|pattern" -> Qt's "Caption (pattern)" list; patterns are separated by
// ";" or blanks.  A caption that shows its
// patterns already, as "Text (*.txt)", is shown without them, since Qt adds the patterns it
// offers.  Each pattern is offered in both letter cases, since file names on this system are case
// sensitive.
QStringList qtFilters(const QString& filter)
{
    // Takes off only a closing bracket whose content starts with a star: "Text (*.txt)" becomes
    // "Text", while "Text (old)" stays.
    static const QRegularExpression shownPatterns(QStringLiteral("\\s*\\(\\s*\\*[^()]*\\)\\s*$"));
    static const QRegularExpression separators(QStringLiteral("[;\\s]+"));
    QStringList result;
    const QStringList parts = filter.split('|');
    // Captions and patterns go in pairs; a last caption without a pattern, or the empty piece
    // after a closing "|", is left out. An empty filter gives an empty list.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& pattern : parts[i + 1].split(separators, Qt::SkipEmptyParts))
            patterns << pattern << pattern.toLower() << pattern.toUpper();
        // "*.txt" yields itself, its lower case and "*.TXT", which leaves "*.txt *.TXT"; "*.Txt"
        // keeps all three forms.
        patterns.removeDuplicates();
        QString caption = parts[i];
        caption.remove(shownPatterns);
        // Both texts go in with one arg call, so a "%2" inside a caption is not taken for a
        // placeholder.
        result << QStringLiteral("%1 (%2)").arg(caption, patterns.join(' '));
    }
    return result;
}

class WidgetResponder final : public PromptResponder {
public:
    int messageBox(const QString& prompt, int buttons, const QString& title) override
    {
        QMessageBox box(iconFor(buttons), title.isEmpty() ? AppTitle() : title, prompt, QMessageBox::NoButton,
                        QApplication::activeWindow());
        const ButtonSet set = buttonsFor(buttons);
        QList<QPushButton*> created;
        for (const auto& [caption, code] : set.buttons) {
            QPushButton* b = box.addButton(caption, QMessageBox::ActionRole);
            // The button carries its own result code, since exec's return value does not give
            // these codes for custom buttons.
            b->setProperty("vbResult", code);
            created << b;
        }
        // Bits 8 and 9 hold the default button counted from 0: 256 >> 8 is 1, the second button,
        // which is No in a Yes/No box. An index past the last button sets no default.
        const int defaultIndex = (buttons >> 8) & 3;
        if (defaultIndex < created.size())
            box.setDefaultButton(created[defaultIndex]);
        // Escape and the window's close button answer with the last button of these sets. Yes/No
        // and Abort/Retry/Ignore get no Escape button, and as their buttons all have the action
        // role Qt finds none either, so the user has to pick one.
        if (set.buttons.size() == 1 || (buttons & 7) == vb::vbOKCancel || (buttons & 7) == vb::vbYesNoCancel
            || (buttons & 7) == vb::vbRetryCancel)
            box.setEscapeButton(created.last());
        box.exec();
        auto* clicked = box.clickedButton();
        return clicked ? clicked->property("vbResult").toInt() : set.buttons.last().second;
    }

    std::optional<QString> inputBox(const QString& prompt, const QString& title, const QString& defaultText) override
    {
        return askText(prompt, title, defaultText, QLineEdit::Normal);
    }

    std::optional<QString> secretInputBox(const QString& prompt, const QString& title) override
    {
        return askText(prompt, title, QString(), QLineEdit::Password);
    }

    static std::optional<QString> askText(const QString& prompt, const QString& title, const QString& defaultText,
                                          QLineEdit::EchoMode echo)
    {
        bool ok = false;
        const QString text = QInputDialog::getText(QApplication::activeWindow(), title.isEmpty() ? AppTitle() : title,
                                                   prompt, echo, defaultText, &ok);
        // The flag tells a cancelled box from one accepted with an empty text.
        if (!ok)
            return std::nullopt;
        return text;
    }

    std::optional<FileDialogChoice> fileDialog(const FileDialogRequest& r) override
    {
        SettingsGuardToolkitStore();  // the dialog keeps its history there as it closes
        QFileDialog dialog(QApplication::activeWindow(), r.title, r.initialDir);
        dialog.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // Only a plain open of an existing file is held to that by the dialog itself. Otherwise a
        // new name must get through, so that confirmChoice can ask about it or refuse it.
        const bool existingOnly = !r.save && r.fileMustExist && !r.createPrompt;
        dialog.setFileMode(existingOnly ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        // Replacing a file is confirmed by ShowFileDialogChoice, as the other confirmations are.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        const QStringList filters = qtFilters(r.filter);
        dialog.setNameFilters(filters);
        // The filter index counts from 1; 0 or a number beyond the list leaves the dialog's own
        // choice.
        if (r.filterIndex >= 1 && r.filterIndex <= filters.size())
            dialog.selectNameFilter(filters[r.filterIndex - 1]);
        if (!r.defaultExt.isEmpty())
            dialog.setDefaultSuffix(r.defaultExt);
        if (!r.fileName.isEmpty())
            dialog.selectFile(r.fileName);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        // Back to counting from 1: the second filter is found at 1 and gives 2. A filter not in
        // the list gives -1 + 1 = 0, and the requested index is returned instead.
        const int shownFilter = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
        FileDialogChoice choice;
        choice.path = dialog.selectedFiles().first();
        choice.filterIndex = shownFilter > 0 ? shownFilter : r.filterIndex;
        return choice;
    }

    std::optional<QFont> fontDialog(const FontDialogRequest& r) override
    {
        bool ok = false;
        const QFont font = QFontDialog::getFont(&ok, r.font, QApplication::activeWindow(), QString(),
                                                r.scalableOnly ? QFontDialog::ScalableFonts
                                                               : QFontDialog::FontDialogOptions());
        if (!ok)
            return std::nullopt;
        return font;
    }

    std::optional<QColor> colorDialog(const QColor& initial) override
    {
        SettingsGuardToolkitStore();  // the custom colours are kept there as the program ends
        const QColor chosen = QColorDialog::getColor(initial, QApplication::activeWindow());
        // An invalid colour is how Qt reports a cancelled dialog.
        if (!chosen.isValid())
            return std::nullopt;
        return chosen;
    }

    std::optional<PrinterChoice> printerDialog(const QString& currentPrinter) override
    {
        QPrinter printer;
        if (!currentPrinter.isEmpty())
            printer.setPrinterName(currentPrinter);
        QPrintDialog dialog(&printer, QApplication::activeWindow());
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        // Printing to a PDF file hands back the file's path and an empty printer name; a real
        // printer hands back its name and an empty path.
        if (printer.outputFormat() == QPrinter::PdfFormat)
            return PrinterChoice{QString(), printer.outputFileName()};
        return PrinterChoice{printer.printerName(), QString()};
    }

    void beep() override { QApplication::beep(); }
};

// The name as the dialog itself sees it: the default extension only added to a name without one.
QString dialogName(const FileDialogRequest& r, const QString& chosen)
{
    // Only the file name is searched for a dot, so one in a folder's name does not count:
    // "/a.b/plan" with "txt" becomes "/a.b/plan.txt". Any dot in the name counts, and "plan.v2"
    // stays as it is.
    if (r.defaultExt.isEmpty() || QFileInfo(chosen).fileName().contains('.'))
        return chosen;
    return chosen + '.' + r.defaultExt;
}

// The path handed back for the name the dialog has: with `replaceOtherExtension`, another
// extension gives way to the default one.
QString finalPath(const FileDialogRequest& r, const QString& named)
{
    const QFileInfo file(named);
    // The case of the extension is ignored, so "PLAN.TXT" keeps its spelling when the default is
    // "txt".
    if (!r.replaceOtherExtension || r.defaultExt.isEmpty()
        || file.suffix().compare(r.defaultExt, Qt::CaseInsensitive) == 0)
        return named;
    const QString fileName = file.fileName();
    const QString folder = named.left(named.size() - fileName.size());
    // "/a/plan.old" with "txt" gives "/a/" + "plan." + "txt"; only the part after the last dot is
    // replaced. The name must hold a dot, or left(0) would drop it whole; dialogName sees to that
    // beforehand.
    return folder + fileName.left(fileName.lastIndexOf('.') + 1) + r.defaultExt;
}

// A file or folder this user may write, and not marked read-only by its owner.
bool writable(const QFileInfo& info)
{
    // Both tests are needed: isWritable answers for the current user, and can be true for a
    // superuser although the owner's write bit is off.
    return info.isWritable() && info.permissions().testFlag(QFileDevice::WriteOwner);
}

// The "no read-only return" check: false (after saying why) for a read-only file or a folder
// that cannot be written to.
bool refuseReadOnly(const FileDialogRequest& r, const QFileInfo& file)
{
    // The result true means refused, and confirmChoice turns it into false. A file that does not
    // exist yet passes this test and depends on its folder alone.
    if (file.exists() && !writable(file)) {
        MsgBox(QStringLiteral("%1\nThis file is set to read-only.\nTry again with a different file name.")
                   .arg(file.filePath()),
               vb::vbExclamation, r.title);
        return true;
    }
    const QFileInfo folder(file.absolutePath());
    if (folder.exists() && !writable(folder)) {
        MsgBox(QStringLiteral("%1\nThis folder cannot be written to.\nTry again in another folder.")
                   .arg(file.filePath()),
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
    // The folder is checked first, so that a wrong path is reported as such and not as a missing
    // file.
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
        // No is the default button, so a hasty Enter does not replace the file.
        return MsgBox(QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(path),
                      vb::vbYesNo | vb::vbExclamation | vb::vbDefaultButton2, r.title)
               == vb::vbYes;
    }
    // A file being saved may be new: saving makes it, without asking.
    if (r.save)
        return true;
    // The offer to create the file comes before the must-exist test, so with both settings on the
    // user is asked rather than refused.
    if (r.createPrompt)
        return MsgBox(QStringLiteral("%1\nThis file does not exist.\nDo you want to create it?").arg(path),
                      vb::vbYesNo | vb::vbExclamation, r.title)
               == vb::vbYes;
    // Looks at the name before its extension was replaced: if "plan.old" exists, it is accepted
    // although the returned "plan.txt" does not.
    if (r.fileMustExist && !QFileInfo::exists(chosen)) {
        MsgBox(QStringLiteral("%1\nFile not found.\nCheck the file name and try again.").arg(path), vb::vbExclamation,
               r.title);
        return false;
    }
    return true;
}

// Null stands for the built-in Qt dialogs. The pointer is not owned here, so a responder must stay
// alive until another one or null is set.
PromptResponder* gResponder = nullptr;
QString gAppTitle = QStringLiteral("SorvatQZF2011");

}  // namespace

void SetPromptResponder(PromptResponder* responder) { gResponder = responder; }

PromptResponder& CurrentPromptResponder()
{
    static WidgetResponder widgets;
    return gResponder ? *gResponder : widgets;
}

int MsgBox(const QString& prompt, int buttons, const QString& title)
{
    // The scope lasts until the answer is there. Scopes nest, as when a file or font check calls
    // MsgBox inside its own.
    YieldScope asking;
    return CurrentPromptResponder().messageBox(prompt, buttons, title);
}

QString PasswordBox(const QString& prompt, const QString& title)
{
    YieldScope asking;
    return CurrentPromptResponder().secretInputBox(prompt, title).value_or(QString());
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    YieldScope asking;
    // The caller cannot tell a cancelled box from an empty answer: both return an empty string.
    return CurrentPromptResponder().inputBox(prompt, title, defaultText).value_or(QString());
}

std::optional<FileDialogChoice> ShowFileDialogChoice(const FileDialogRequest& request)
{
    YieldScope asking;
    for (;;) {
        // The request stays unchanged, so after a refusal the dialog opens with the same suggested
        // name and filter as the first time.
        std::optional<FileDialogChoice> choice = CurrentPromptResponder().fileDialog(request);
        if (!choice)
            return std::nullopt;
        const QString chosen = choice->path;
        // The order counts: the missing extension is added first, and only then may another one be
        // replaced. The checks run on the resulting names.
        const QString named = dialogName(request, chosen);
        choice->path = finalPath(request, named);
        if (!confirmChoice(request, named, choice->path))
            continue;
        // Keeps the file name as the responder gave it, before the two steps above touched its
        // extension.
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
    YieldScope asking;
    FontDialogRequest shown = request;
    for (;;) {
        std::optional<QFont> font = CurrentPromptResponder().fontDialog(shown);
        // Besides a cancelled dialog, this lets through a font sized in pixels: its point size is
        // -1 and cannot be compared with the limits.
        if (!font || font->pointSizeF() <= 0)
            return font;
        // A limit of 0 is switched off. With limits 8 and 72, a size of 80 is refused, while 8 and
        // 72 themselves pass.
        const bool tooLarge = request.maxSize > 0 && font->pointSizeF() > request.maxSize;
        const bool tooSmall = request.minSize > 0 && font->pointSizeF() < request.minSize;
        if (!tooLarge && !tooSmall)
            return font;
        MsgBox(QStringLiteral("Size must be between %1 and %2 points.").arg(request.minSize).arg(request.maxSize),
               vb::vbExclamation, QStringLiteral("Font"));
        // The dialog opens again with the refused font, so the user corrects the size without
        // choosing the rest anew.
        shown.font = *font;
    }
}

std::optional<QColor> ShowColorDialog(const QColor& initial)
{
    YieldScope asking;
    return CurrentPromptResponder().colorDialog(initial);
}

std::optional<PrinterChoice> ShowPrinterDialog(const QString& currentPrinter)
{
    YieldScope asking;
    return CurrentPromptResponder().printerDialog(currentPrinter);
}

void Beep() { CurrentPromptResponder().beep(); }

void DoEvents()
{
    YieldScope yielding;
    // Handlers of waiting events run inside this call, so a caller's state may have changed when
    // it returns.
    QCoreApplication::processEvents();
}

void SetBusyPointer(bool busy)
{
    if (busy) {
        // Repeated calls put up one wait cursor at most, and an override cursor already shown
        // stays.
        if (!QApplication::overrideCursor())
            QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        // Qt stacks override cursors; the loop takes off all of them, including any set elsewhere,
        // so one call with false ends any number of calls with true.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }
}

void SetAppTitle(const QString& title) { gAppTitle = title; }
QString AppTitle() { return gAppTitle; }
