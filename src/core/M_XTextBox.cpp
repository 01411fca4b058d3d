/*
 * Carries out Edit menu commands on whichever line edit or plain text edit has the focus in a
 * window, and trims what goes into a multi-line box beyond a stored length. The registered
 * commands go through one dispatcher, which looks up the focused box at each run, so no command is
 * tied to a particular box. The length limit works apart from them, on the document's own change
 * signal.
 */
#include "core/M_XTextBox.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

#include "core/ChildCommands.h"
#include "core/ChildWindow.h"
#include "platform/ui/TypedPaste.h"

void TxTBoxEdCmds(Command command, QWidget& window)
{
    QWidget* focused = window.focusWidget();
    auto* line = qobject_cast<QLineEdit*>(focused);
    auto* text = qobject_cast<QPlainTextEdit*>(focused);
    if ((!line && !text) || focused->isHidden())
        return;
    if (command == Command::EditCopy) {
        line ? line->copy() : text->copy();
        return;
    }
    const bool locked = line ? line->isReadOnly() : text->isReadOnly();
    if (locked || !focused->isEnabled())
        return;
    switch (command) {
    case Command::EditUndo:
        line ? line->undo() : text->undo();
        break;
    case Command::EditCut:
        line ? line->cut() : text->cut();
        break;
    case Command::EditPaste:
        PasteAsTyped(*focused);
        break;
    case Command::EditClear:
        // Clear selects the whole text first, so it empties the box.
        if (line) {
            line->selectAll();
            line->del();
        } else {
            text->selectAll();
            text->textCursor().removeSelectedText();
        }
        break;
    default:
        break;
    }
}

void RegisterTextBoxEditCommands(ChildWindow& window, const std::function<void()>& after)
{
    // The handler refers to the window itself but copies `command` and `after`, so the window has
    // to outlive its registration.
    for (const Command command :
         {Command::EditUndo, Command::EditCut, Command::EditCopy, Command::EditPaste, Command::EditClear})
        RegisterCommand(window, command, [&window, command, after] {
            TxTBoxEdCmds(command, window);
            if (after)
                after();
        });
}

void XTextBoxLimit(QPlainTextEdit& box, int maxLength)
{
    QTextDocument* text = box.document();
    // characterCount includes the closing paragraph mark, hence the first minus one: "ab", break,
    // "cd" counts 6 and 2 blocks, so 5 + 1 = 6 stored characters.
    QObject::connect(text, &QTextDocument::contentsChange, &box, [text, maxLength](int position, int, int added) {
        // Stored, each line break is a CR LF pair: two characters.
        const int storedLength = text->characterCount() - 1 + text->blockCount() - 1;
        // With a limit of 10, a paste of 5 that makes 12 loses its last 2. The cap at `added`
        // spares text that was there before.
        const int excess = qMin(storedLength - maxLength, added);
        if (excess <= 0)
            return;
        // Drops the end of what was just put in, as far as it went over.
        QTextCursor cut(text);
        cut.setPosition(position + added - excess);
        cut.setPosition(position + added, QTextCursor::KeepAnchor);
        cut.removeSelectedText();
    });
}
