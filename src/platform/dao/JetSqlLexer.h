#pragma once
#include <QString>
#include <vector>

// The tokens of a Jet SQL text, each carrying the SQLite text it stands for.  The translator
// rewrites the token list and joins it back into one SQLite statement.
namespace jetsql {

enum class TokenKind {
    Space,   // blanks between tokens
    Word,    // a keyword or a plain name
    Name,    // a [bracketed] name
    Number,  // a numeric literal
    Text,    // a quoted text ('...' or "...")
    Date,    // a #date# literal
    Symbol,  // an operator or punctuation mark
    Raw,     // text made by the translator
};

struct Token {
    TokenKind kind = TokenKind::Raw;
    QString text;         // the SQLite text of the token
    QString value;        // a word or symbol as written; a name without its brackets; a text unquoted
    qsizetype start = 0;  // where the token stands in the scanned text (none for Raw tokens)
    qsizetype end = 0;
};

using Tokens = std::vector<Token>;

// What a text to scan is written in.
enum class Dialect {
    Jet,     // '...' and "..." are texts, [names], #date# literals
    Sqlite,  // '...' texts, "names", [names] and `names`, -- and /* */ comments (read as blanks)
};

// Where a token stands in a scanned text, and its kind.
struct Span {
    TokenKind kind = TokenKind::Space;
    qsizetype start = 0;
    qsizetype end = 0;
};

// Reads the tokens of a SQL text one at a time, their kinds and places only: what readers that
// copy the text use.  Raises as Tokenize does, but for a date literal that is no date.
class Scanner {
public:
    explicit Scanner(const QString& sql, Dialect dialect = Dialect::Jet) : sql_(sql), dialect_(dialect) {}
    bool atEnd() const { return at_ >= sql_.size(); }
    // The next token; not at the end.
    Span next();
    // Goes on after `token`, a token of the same text.
    void resumeAfter(const Span& token)
    {
        at_ = token.end;
        last_ = token.kind;
    }

private:
    const QString& sql_;
    Dialect dialect_;
    qsizetype at_ = 0;
    TokenKind last_ = TokenKind::Space;
};

// The tokens of a SQL text, as the Scanner reads them.
std::vector<Span> Scan(const QString& sql, Dialect dialect = Dialect::Jet);

// Splits a SQL text into tokens.  In Jet's dialect quoted texts become SQLite string literals,
// [names] quoted identifiers, #date# literals the stored date text; an unclosed quote, bracket
// or date literal, or a date that is no date, raises VbError 3075.  SQLite's dialect is read as
// SQLite reads it, each token's text as written.
Tokens Tokenize(const QString& sql, Dialect dialect = Dialect::Jet);

// The SQLite text of the tokens.  Adjacent symbols never merge into a comment ("--", "/*").
QString Join(const Tokens& tokens);

// A name as a quoted SQLite identifier; a value as a SQLite string literal.
QString QuoteName(const QString& name);
QString QuoteText(const QString& value);

// The stored text of a Jet date literal's contents ("12/31/2010", "2010-12-31 14:00", "2:30 PM"),
// 'yyyy-MM-dd hh:mm:ss' without quotes; empty when the contents are no date.
QString DateLiteralText(QStringView contents);

}  // namespace jetsql
