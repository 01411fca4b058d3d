#pragma once
#include <QString>
#include <QStringList>

// Text routines shared by the windows and the SQL builders.  Positions count from 1; where a
// routine works with character codes it uses code page 1252, the codes a text box's key press
// delivers.

// The value of a hexadecimal text of up to 8 digits (blanks around allowed), And `mask`; the
// default for an empty, too long or non-hexadecimal text.  Throws the Overflow VbError for
// 80000000 and above.
qint32 XStrHexToNum(const QString& text, qint32 defaultValue, qint32 mask);

// True for a text of digits with at most one dot ("12.5", "."); false for "", "1.2.3", "-1".
bool XStrIsDottedNum(const QString& text);

// Key-press filters: the key code is set to 0 when the key is to be dropped.
// Digits and the edit keys (Ctrl+C, Backspace, Ctrl+V, Ctrl+X, Ctrl+Z) only.
void XKeyDigitsOnly(int& keyAscii);
// Drops control codes other than the edit keys, Tab, LF, 11, 12, CR and Escape; drops the double
// quote, apostrophe, asterisk, question mark and every code from 128 to 255.  127 passes: it is
// the Delete key under X, an edit key as Backspace is.
void XKeyFilterInvalid(int& keyAscii);
// The key filter of a name, typed or pasted: XKeyFilterInvalid, and every character past 255 is
// dropped too, so that a name box shows what XStrNameAsTyped stores.
void XKeyFilterName(int& keyAscii);
// XKeyFilterInvalid, then tells whether the (possibly dropped) code is one of the edit keys.
void XKeyIsEditKey(int& keyAscii, bool& isEditKey);

// Cleans a typed name before it is stored: with `filter`, every character but the blank passes
// XKeyFilterInvalid; characters of code 0 go; the result is trimmed of blanks.
void XStrFilterInvalid(QString& text, bool filter);

// A name as a name box takes it, whichever way it comes in (typed, pasted, read from a file):
// the characters XKeyFilterInvalid refuses and the control codes a one-line box refuses left
// out, blanks trimmed, and at most `maxLength` characters (0: any number) kept, as a box of that
// length holds them.
QString XStrNameAsTyped(const QString& name, int maxLength);

// The names one run took from outside (a file, another database) that a name cannot hold as
// given, and what each became, for the line the run's summary says of them.
class NameChanges {
public:
    // The name as stored (XStrNameAsTyped); one that changed is kept once, letter case aside.
    QString stored(const QString& name, int maxLength);
    qsizetype count() const { return stored_.size(); }
    // "<n> <kind> names had characters a name cannot hold: stored as "B" for "A", ..." (the first
    // few of them); empty when no name changed.
    QString summary(const QString& kind) const;

private:
    QStringList given_;
    QStringList stored_;
};

// The text with every apostrophe doubled, ready to stand between apostrophes in SQL.
QString XStrSQLQuote(const QString& text);
// `text` with the LIKE wildcards * ? # and [ made literal (each between brackets).
QString LikeLiteral(const QString& text);

// True when the trimmed name is not empty and holds none of / \ : * ? < > | and the dot;
// `found` lists the offending characters met, each once, in that order.
bool XStrBadFileChars(const QString& name, QString& found);

// Replaces the first occurrence of `find` (ignoring letter case) in `text` and cuts the result
// to `maxLength`; a `find` equal to the whole text gives `replacement` uncut.  `result` and
// `found` are left alone when nothing matches.  False only after a logged run-time error.
bool XStrEdit(const QString& text, QString& result, const QString& find, const QString& replacement, qint16 maxLength,
              bool& found);

// Every occurrence of the single character `character` in `text` replaced by `replacement`.
QString XStrReplaceChar(const QString& character, const QString& text, const QString& replacement);

// Trims blanks, then turns each CR into a blank and drops each LF.
QString XStrNoLineBreaks(const QString& text);

// The path with the extension of its file name replaced by `extension` (given without the
// dot), or added when the name has none.
QString XStrChangeExt(const QString& path, const QString& extension);

// The directory when it exists, else the project directory.
QString XDirOrDefault(const QString& directory);
