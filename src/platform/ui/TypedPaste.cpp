#include "platform/ui/TypedPaste.h"

#include <QApplication>
#include <algorithm>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

bool IsSelectOrCopyKey(const QKeyEvent* event)
{
    return event->matches(QKeySequence::SelectAll) || event->matches(QKeySequence::Copy);
}

namespace {

// The typing rule of a box, held by the box.
class TypingRule : public QObject {
public:
    TypingRule(QWidget& box, std::function<void(int&)> rule) : QObject(&box), rule(std::move(rule)) {}
    std::function<void(int&)> rule;
};

TypingRule* TypingRuleOf(const QWidget& box)
{
    for (QObject* child : box.children())
        if (auto* rule = dynamic_cast<TypingRule*>(child))
            return rule;
    return nullptr;
}

bool TypesIntoLine(int key) { return key >= 32 && key != 127; }
bool TypesIntoText(int key) { return TypesIntoLine(key) || key == '\t' || key == '\n'; }

// Ends the line box's current undo step, so that an undo stops here: moving the caret is what
// ends a step, so the caret moves away and back, and the selection is set again as it was.
void endUndoStep(QLineEdit& line)
{
    if (line.text().isEmpty())
        return;
    const int caret = line.cursorPosition();
    const int start = line.selectionStart();
    const int length = int(line.selectionLength());
    line.setCursorPosition(caret == 0 ? 1 : caret - 1);
    line.setCursorPosition(caret);
    if (length > 0)
        line.setSelection(caret == start ? start + length : start, caret == start ? -length : length);
}

}  // namespace

void SetTypingRule(QWidget& box, std::function<void(int& key)> rule)
{
    if (TypingRule* existing = TypingRuleOf(box))
        existing->rule = std::move(rule);
    else
        new TypingRule(box, std::move(rule));
}

bool PasteAsTyped(QWidget& box)
{
    auto* line = qobject_cast<QLineEdit*>(&box);
    auto* text = qobject_cast<QPlainTextEdit*>(&box);
    if (!line && !text)
        return false;
    if (line ? line->isReadOnly() : text->isReadOnly())
        return true;
    const TypingRule* rule = TypingRuleOf(box);
    const QString pasted = QApplication::clipboard()->text();
    // One paste is one step of the box's undo.
    QTextCursor caret = text ? text->textCursor() : QTextCursor();
    caret.beginEditBlock();
    if (line)
        endUndoStep(*line);
    for (const QChar character : pasted) {
        if (character == QLatin1Char('\r'))
            continue;
        int key = character.unicode();
        if (rule)
            rule->rule(key);
        if (line && TypesIntoLine(key))
            line->insert(QString(QChar(key)));
        else if (text && TypesIntoText(key))
            caret.insertText(QString(QChar(key)));
    }
    caret.endEditBlock();
    if (line)
        endUndoStep(*line);
    if (text)
        text->setTextCursor(caret);
    return true;
}

void SetTextWithinLimit(QLineEdit& box, const QString& text, int limit)
{
    constexpr int kNoLimit = 32767;  // a line box's own default
    box.setMaxLength(limit > 0 ? std::max(limit, int(text.size())) : kNoLimit);
    box.setText(text);
}
