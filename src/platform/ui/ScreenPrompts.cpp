/*
 * Shows prompts as Qt dialogs and turns each answer into the code, text or choice its caller
 * expects. A message box unpacks its buttons, icon and default from one integer, and a ruled input
 * box puts an event filter on the line of Qt's own dialog. Cancelled inputs and choices come back
 * as no value, apart from an accepted empty text. Installing hands the prompt layer two static
 * objects, the responder and the yield rule.
 */
#include "platform/ui/ScreenPrompts.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <memory>
#include <vector>

#include "platform/prompts/Prompts.h"
#include "platform/ui/TypedPaste.h"
#include "platform/ui/Yields.h"
#include "platform/vb/Registry.h"

namespace {

// Holds a line box to its typing rule: a typed character passes the rule, a paste (by key or its
// menu) is typed character by character, and nothing is dropped into it.
class RuledTyping : public QObject {
public:
    // The line owns this filter, so no one deletes it. The rule must be callable, since an empty
    // one throws at the first printable character.
    RuledTyping(QLineEdit& line, std::function<void(int& key)> rule) : QObject(&line), rule_(std::move(rule))
    {
        // PasteAsTyped looks for the rule on the box, not in this filter.
        SetTypingRule(line, rule_);
        line.installEventFilter(this);
        // The box's own menu would paste straight into the text, past the rule.
        line.setContextMenuPolicy(Qt::NoContextMenu);
        line.setAcceptDrops(false);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        auto& line = *static_cast<QLineEdit*>(watched);
        if (IsSelectOrCopyKey(key))
            return false;
        if (key->matches(QKeySequence::Paste))
            return PasteAsTyped(line);
        const QString text = key->text();
        // Backspace, arrows and other keys without one printable character go to the box, past the
        // rule.
        if (text.size() != 1 || !text.front().isPrint())
            return false;
        const int typed = text.front().unicode();
        int passed = typed;
        // If the rule turns 'a' (97) into 65, "A" is inserted and the key swallowed; a 0 swallows
        // it with nothing inserted; an unchanged 97 is left for the box to type.
        rule_(passed);
        if (passed == typed)
            return false;
        if (passed != 0)
            line.insert(QString(QChar(passed)));
        return true;
    }

private:
    std::function<void(int& key)> rule_;
};

struct ButtonSet {
    QList<QPair<QString, int>> buttons;  // caption, result code
};

// Order matters to messageBox: the default is picked by position, and the last button answers when
// the box ends without a click.
ButtonSet buttonsFor(int style)
{
    switch (style & 7) {
    case vb::vbOKCancel:
        return {{{"OK", vb::vbOK}, {"Cancel", vb::vbCancel}}};
    case vb::vbAbortRetryIgnore:
        return {{{"&Abort", vb::vbAbort}, {"&Retry", vb::vbRetry}, {"&Ignore", vb::vbIgnore}}};
    case vb::vbYesNoCancel:
        return {{{"&Yes", vb::vbYes}, {"&No", vb::vbNo}, {"Cancel", vb::vbCancel}}};
    case vb::vbYesNo:
        return {{{"&Yes", vb::vbYes}, {"&No", vb::vbNo}}};
    case vb::vbRetryCancel:
        return {{{"&Retry", vb::vbRetry}, {"Cancel", vb::vbCancel}}};
    default:
        return {{{"OK", vb::vbOK}}};
    }
}

// The icon field is compared whole because its values share bits: vbExclamation (0x30) is
// vbCritical (0x10) and vbQuestion (0x20) together. Style 0x34 gives the warning icon here and
// Yes/No in buttonsFor.
QMessageBox::Icon iconFor(int style)
{
    switch (style & 0x70) {
    case vb::vbCritical:
        return QMessageBox::Critical;
    case vb::vbQuestion:
        return QMessageBox::Question;
    case vb::vbExclamation:
        return QMessageBox::Warning;
    case vb::vbInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// "Caption|pattern|Caption|pattern" -> Qt's "Caption (pattern)" list; patterns are separated by
// ";" or blanks.  A caption that shows its
// patterns already, as "Text (*.txt)", is shown without them, since Qt adds the patterns it
// offers.  Each pattern is offered in both letter cases, since file names on this system are case
// sensitive.
QStringList qtFilters(const QString& filter)
{
    static const QRegularExpression shownPatterns(QStringLiteral("\\s*\\(\\s*\\*[^()]*\\)\\s*$"));
    static const QRegularExpression separators(QStringLiteral("[;\\s]+"));
    QStringList result;
    const QStringList parts = filter.split('|');
    // Takes caption and pattern in pairs; a last caption without a pattern is left out. One entry
    // per pair keeps the list in step with the 1-based filter index in fileDialog.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& pattern : parts[i + 1].split(separators, Qt::SkipEmptyParts))
            patterns << pattern << pattern.toLower() << pattern.toUpper();
        // "Text (*.txt)|*.txt" gives *.txt, *.txt and *.TXT; the repeat goes, and the entry reads
        // "Text (*.txt *.TXT)".
        patterns.removeDuplicates();
        QString caption = parts[i];
        caption.remove(shownPatterns);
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
            // The value exec returns is opaque for custom buttons, so each button carries its own
            // result code.
            b->setProperty("vbResult", code);
            created << b;
        }
        // Bits 8 and 9 hold the default's position: 0x100 gives 1, the second button. A position
        // past the last button sets no default here.
        const int defaultIndex = (buttons >> 8) & 3;
        if (defaultIndex < created.size())
            box.setDefaultButton(created[defaultIndex]);
        // Escape answers with Cancel or the only button. Yes/No and Abort/Retry/Ignore get no
        // escape button, and Qt finds none among equal roles, so Escape does not close them.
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

    std::optional<QString> ruledInputBox(const QString& prompt, const QString& title, const QString& defaultText,
                                         const std::function<void(int& key)>& typingRule, int maxLength) override
    {
        QInputDialog dialog(QApplication::activeWindow());
        dialog.setWindowTitle(title.isEmpty() ? AppTitle() : title);
        dialog.setLabelText(prompt);
        dialog.setTextValue(defaultText);
        // Setting the text value makes the dialog create its line box, so the search comes after
        // it.
        if (auto* line = dialog.findChild<QLineEdit*>()) {
            if (maxLength > 0)
                line->setMaxLength(maxLength);
            new RuledTyping(*line, typingRule);
        }
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.textValue();
    }

    std::optional<QString> secretInputBox(const QString& prompt, const QString& title) override
    {
        return askText(prompt, title, QString(), QLineEdit::Password);
    }

    static std::optional<QString> askText(const QString& prompt, const QString& title, const QString& defaultText,
                                          QLineEdit::EchoMode echo)
    {
        // Only this flag tells a cancel from an accepted empty text.
        bool ok = false;
        const QString text = QInputDialog::getText(QApplication::activeWindow(), title.isEmpty() ? AppTitle() : title,
                                                   prompt, echo, defaultText, &ok);
        if (!ok)
            return std::nullopt;
        return text;
    }

    std::optional<FileDialogChoice> fileDialog(const FileDialogRequest& r) override
    {
        SettingsGuardToolkitStore();  // the dialog keeps its history there as it closes
        QFileDialog dialog(QApplication::activeWindow(), r.title, r.initialDir);
        dialog.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // A name with no file behind it is accepted when saving, when fileMustExist is not set, or
        // when createPrompt is.
        const bool existingOnly = !r.save && r.fileMustExist && !r.createPrompt;
        dialog.setFileMode(existingOnly ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        // Replacing a file is confirmed by ShowFileDialogChoice, as the other confirmations are.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        const QStringList filters = qtFilters(r.filter);
        dialog.setNameFilters(filters);
        if (r.filterIndex >= 1 && r.filterIndex <= filters.size())
            dialog.selectNameFilter(filters[r.filterIndex - 1]);
        if (!r.defaultExt.isEmpty())
            dialog.setDefaultSuffix(r.defaultExt);
        if (!r.fileName.isEmpty())
            dialog.selectFile(r.fileName);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        // indexOf gives -1 for a filter not in the list, which becomes 0 here, and the requested
        // index is returned instead.
        const int shownFilter = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
        FileDialogChoice choice;
        choice.path = dialog.selectedFiles().first();
        choice.filterIndex = shownFilter > 0 ? shownFilter : r.filterIndex;
        return choice;
    }

    std::optional<QFont> fontDialog(const FontDialogRequest& r) override
    {
        bool ok = false;
        const QFont font =
            QFontDialog::getFont(&ok, r.font, QApplication::activeWindow(), QString(),
                                 r.scalableOnly ? QFontDialog::ScalableFonts : QFontDialog::FontDialogOptions());
        if (!ok)
            return std::nullopt;
        return font;
    }

    std::optional<QColor> colorDialog(const QColor& initial) override
    {
        SettingsGuardToolkitStore();  // the custom colours are kept there as the program ends
        const QColor chosen = QColorDialog::getColor(initial, QApplication::activeWindow());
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
        // Printing to a PDF file returns the file's name and no printer; otherwise only the
        // printer's name is returned.
        if (printer.outputFormat() == QPrinter::PdfFormat)
            return PrinterChoice{QString(), printer.outputFileName()};
        return PrinterChoice{printer.printerName(), QString()};
    }

    void beep() override { QApplication::beep(); }
};

// Each prompt's yield as a YieldScope, nested as the prompts are.
class YieldScopeRule final : public PromptYieldRule {
public:
    void begin() override { scopes_.push_back(std::make_unique<YieldScope>()); }
    // Needs an open begin, as pop_back on an empty vector is undefined. The newest scope goes
    // first, matching the frame its destructor pops.
    void end() override { scopes_.pop_back(); }

private:
    // Held by pointer, so a growing vector moves pointers and not scopes, whose destructor pops a
    // frame.
    std::vector<std::unique_ptr<YieldScope>> scopes_;
};

}  // namespace

void InstallScreenPrompts()
{
    // Static because only the addresses are handed over, and the objects must outlive this call.
    static WidgetResponder dialogs;
    static YieldScopeRule yields;
    SetScreenPrompts(&dialogs, &yields);
}
