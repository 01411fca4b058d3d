/*
 * Turns the text of a calculated field into a flat list of terms, then joins the terms' values
 * into one string. Compile makes a single pass over the text, and the reading helpers share its
 * position: each one starts on the first character of its item and leaves the position just past
 * it. Syntax errors and unknown names raise during this pass, so Evaluate only walks finished
 * terms and does no parsing.
 */
#include "reports/engine/ReportExpression.h"

#include "platform/vb/VbError.h"

namespace {

[[noreturn]] void SyntaxError(const QString& text)
{
    throw VbError(vbErr::InvalidProcedureCall, "Syntax error in report expression: " + text);
}

// Reads a string literal that starts at `pos` (on its opening quote) and moves past it.
QString ReadLiteral(const QString& text, qsizetype& pos)
{
    QString literal;
    for (++pos; pos < text.size(); ++pos) {
        if (text[pos] != u'"') {
            literal += text[pos];
        } else if (pos + 1 < text.size() && text[pos + 1] == u'"') {
            // "a""b" reads as a"b: the second quote of the pair is skipped here, or it would be
            // taken for the closing one.
            literal += u'"';
            ++pos;
        } else {
            ++pos;
            return literal;
        }
    }
    SyntaxError(text);
}

// The name ends at the first closing bracket, so it cannot contain one; blanks just inside the
// brackets are dropped.
QString ReadBracketName(const QString& text, qsizetype& pos)
{
    const qsizetype close = text.indexOf(u']', pos);
    if (close < 0)
        SyntaxError(text);
    const QString name = text.mid(pos + 1, close - pos - 1).trimmed();
    pos = close + 1;
    return name;
}

// Dots belong to the word, so 1.5 is one term. An empty word raises, which rejects a second "&" in
// a row.
QString ReadWord(const QString& text, qsizetype& pos)
{
    const qsizetype start = pos;
    while (pos < text.size() && (text[pos].isLetterOrNumber() || text[pos] == u'_' || text[pos] == u'.'))
        ++pos;
    if (pos == start)
        SyntaxError(text);
    return text.mid(start, pos - start);
}

void SkipBlanks(const QString& text, qsizetype& pos)
{
    while (pos < text.size() && text[pos].isSpace())
        ++pos;
}

}  // namespace

ReportExpression ReportExpression::Literal(const QString& text)
{
    ReportExpression expression;
    expression.terms_.push_back({Kind::Text, text});
    return expression;
}

ReportExpression ReportExpression::Compile(const QString& text, const std::function<int(const QString&)>& columnOf)
{
    ReportExpression expression;
    auto addName = [&](const QString& name, bool bracketed) {
        // Tested before the columns, so a column called Page or Pages cannot be reached, even in
        // brackets.
        if (name.compare("Page", Qt::CaseInsensitive) == 0) {
            expression.terms_.push_back({Kind::Page, {}});
        } else if (name.compare("Pages", Qt::CaseInsensitive) == 0) {
            expression.terms_.push_back({Kind::Pages, {}});
        } else if (!bracketed && name.compare("vbCrLf", Qt::CaseInsensitive) == 0) {
            expression.terms_.push_back({Kind::Text, QStringLiteral("\r\n")});
        } else if (!bracketed && name.front().isDigit()) {
            // Digits are kept as written: 007 stays 007. The bracket test comes first because a
            // bracketed name may be empty and has no front character then.
            expression.terms_.push_back({Kind::Text, name});
        } else {
            const int column = columnOf ? columnOf(name) : -1;
            if (column < 0)
                throw VbError(vbErr::InvalidProcedureCall, "Unknown field in report expression: " + name);
            expression.terms_.push_back({Kind::Column, {}, column});
        }
    };
    qsizetype pos = 0;
    SkipBlanks(text, pos);
    // Blank text is a valid, empty expression; past this point, running out of text means an "&"
    // with nothing after it.
    if (pos == text.size())
        return Literal(QString());
    for (;;) {
        SkipBlanks(text, pos);
        if (pos == text.size())
            SyntaxError(text);
        if (text[pos] == u'"') {
            expression.terms_.push_back({Kind::Text, ReadLiteral(text, pos)});
        } else if (text[pos] == u'[') {
            addName(ReadBracketName(text, pos), true);
        } else {
            const QString word = ReadWord(text, pos);
            SkipBlanks(text, pos);
            // Blanks may stand before the parentheses but not between them; Now without them is
            // looked up as a field.
            if (pos + 1 < text.size() && text[pos] == u'(' && text[pos + 1] == u')'
                && word.compare("Now", Qt::CaseInsensitive) == 0) {
                expression.terms_.push_back({Kind::Now, {}});
                pos += 2;
            } else {
                addName(word, false);
            }
        }
        SkipBlanks(text, pos);
        if (pos == text.size())
            return expression;
        if (text[pos] != u'&')
            SyntaxError(text);
        ++pos;
    }
}

QString ReportExpression::Evaluate(const ReportValues& values) const
{
    if (terms_.size() == 1 && terms_.front().kind == Kind::Text)
        return terms_.front().text;
    QString result;
    for (const Term& term : terms_) {
        switch (term.kind) {
        case Kind::Text:
            result += term.text;
            break;
        case Kind::Column:
            // Without a Column function, fields give empty text.
            result += values.Column ? values.Column(term.column) : QString();
            break;
        case Kind::Page:
            result += QString::number(values.Page);
            break;
        case Kind::Pages:
            result += QString::number(values.Pages);
            break;
        case Kind::Now:
            result += values.Now;
            break;
        }
    }
    return result;
}
