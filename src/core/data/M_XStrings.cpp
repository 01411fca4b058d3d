/*
 * Filters key presses, cleans names, and prepares text for SQL, file names and display. The key
 * filters and XStrFilterInvalid share the same character tests, so a change to isInvalidCharacter
 * affects both typing and storing. XStrNameAsTyped builds on XStrFilterInvalid, and NameChanges
 * builds on XStrNameAsTyped, remembering what changed until summary reports it. Apart from
 * NameChanges, the routines keep no state between calls.
 */
#include "core/data/M_XStrings.h"

#include <QFileInfo>
#include <algorithm>
#include <array>
#include <limits>

#include "core/data/M_ErrorLog.h"
#include "core/data/M_System.h"
#include "core/data/M_XFilePrt.h"
#include "platform/vb/Cp1252.h"
#include "platform/vb/VbError.h"
#include "platform/vb/VbString.h"

namespace {

constexpr qint16 kDeleteKey = 127;  // the code the X server gives the Delete key
constexpr std::array<qint16, 6> kEditKeys = {3, 8, 22, 24, 26, kDeleteKey};  // Ctrl+C, BS, Ctrl+V, Ctrl+X, Ctrl+Z, Del

bool isEditKey(int code) { return std::ranges::find(kEditKeys, code) != kEditKeys.end(); }

// Tab, LF, 11, 12, CR and Escape: kept by the invalid-character filter, dropped from digit fields.
bool isLayoutKey(int code) { return (code >= 9 && code <= 13) || code == 27; }

int hexDigit(QChar ch)
{
    const char16_t u = ch.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

// Control codes other than the edit and layout keys, quotes, "*", "?" and codes 127 to 255.
bool isInvalidCharacter(int code)
{
    const bool droppedControl = code >= 0 && code < 32 && !isEditKey(code) && !isLayoutKey(code);
    const bool sqlOrPatternChar = code == '"' || code == '\'' || code == '*' || code == '?';
    const bool aboveAscii = code >= 127 && code <= 255;
    return droppedControl || sqlOrPatternChar || aboveAscii;
}

// The code page 1252 code of a character; one the code page lacks counts as "?".
qint16 ansiCode(QChar ch)
{
    // A negative code marks a character the code page lacks. As "?" is itself an invalid
    // character, XStrFilterInvalid drops such characters.
    const int code = Cp1252Code(ch);
    return qint16(code < 0 ? '?' : code);
}

}  // namespace

qint32 XStrHexToNum(const QString& text, qint32 defaultValue, qint32 mask)
{
    const QString digits = Trim(text);
    if (digits.isEmpty() || digits.size() > 8)
        return defaultValue;
    // Held in 64 bits so that eight digits cannot wrap: "FFFFFFFF" reaches 4294967295 and is
    // caught below.
    qint64 value = 0;
    for (const QChar ch : digits) {
        const int digit = hexDigit(ch);
        if (digit < 0)
            return defaultValue;
        value = value * 16 + digit;
        // Seven digits give at most 268435455, so this can trip only on the eighth, once every
        // character has proved hexadecimal. A bad digit therefore always gives the default, never
        // the overflow.
        if (value > std::numeric_limits<qint32>::max())
            throw VbError(vbErr::Overflow);
    }
    return qint32(value) & mask;
}

bool XStrIsDottedNum(const QString& text)
{
    if (text.isEmpty())
        return false;
    const bool digitsAndDots =
        std::ranges::all_of(text, [](QChar ch) { return ch == '.' || (ch >= '0' && ch <= '9'); });
    return digitsAndDots && text.count('.') <= 1;
}

void XKeyDigitsOnly(int& keyAscii)
{
    const bool digit = keyAscii >= '0' && keyAscii <= '9';
    if (!digit && !isEditKey(keyAscii))
        keyAscii = 0;
}

// The Delete key (127 under X) is an edit key and passes as Backspace does; the DEL character is
// never stored (XStrFilterInvalid drops it with the other codes from 127 to 255).
void XKeyFilterInvalid(int& keyAscii)
{
    if (keyAscii != kDeleteKey && isInvalidCharacter(keyAscii))
        keyAscii = 0;
}

// A character code past 255 is one that code page 1252 lacks or holds among 128 to 159: a name
// cannot hold it, as XStrFilterInvalid would not store it.
void XKeyFilterName(int& keyAscii)
{
    // isInvalidCharacter knows nothing above 255 and would let these codes through, hence the
    // separate test.
    if (keyAscii > 255)
        keyAscii = 0;
    else
        XKeyFilterInvalid(keyAscii);
}

void XKeyIsEditKey(int& keyAscii, bool& isEditKeyOut)
{
    // Filtering comes first, so a dropped key arrives at the test as 0 and is reported as no edit
    // key.
    XKeyFilterInvalid(keyAscii);
    isEditKeyOut = isEditKey(keyAscii);
}

void XStrFilterInvalid(QString& text, bool filter)
{
    if (text.isEmpty())
        return;
    QString cleaned;
    cleaned.reserve(text.size());
    for (const QChar ch : text) {
        if (filter && ch != ' ') {
            const qint16 code = ansiCode(ch);
            // The edit codes below 32 and the layout codes pass here; only XStrNameAsTyped removes
            // them as well. Code 127 is dropped, although the key filter lets it pass.
            if (code != 0 && !isInvalidCharacter(code))
                cleaned += Cp1252ToChar(quint8(code));
        } else if (ch != QChar(0)) {
            cleaned += ch;
        }
    }
    text = Trim(cleaned);
}

// Control codes go first because XStrFilterInvalid would keep some: "A", Tab, "B" becomes "AB".
QString XStrNameAsTyped(const QString& name, int maxLength)
{
    QString kept;
    kept.reserve(name.size());
    for (const QChar ch : name) {
        if (ch.unicode() >= ' ')
            kept += ch;
    }
    XStrFilterInvalid(kept, true);
    // The cut can expose a blank at the end, so it is trimmed again: "ab cd" cut to 3 gives "ab".
    return maxLength > 0 ? Trim(kept.left(maxLength)) : kept;
}

QString NameChanges::stored(const QString& name, int maxLength)
{
    // Trimmed before the comparison, so that outer blanks alone do not count as a change.
    const QString given = Trim(name);
    const QString kept = XStrNameAsTyped(given, maxLength);
    if (kept != given && !given_.contains(given, Qt::CaseInsensitive)) {
        // Both lists grow together; summary relies on equal indexes forming a pair. A repeat in
        // other letter case is not listed again, but its own cleaned spelling is still returned.
        given_ << given;
        stored_ << kept;
    }
    return kept;
}

QString NameChanges::summary(const QString& kind) const
{
    constexpr qsizetype kNamesSaid = 5;
    if (stored_.isEmpty())
        return QString();
    QStringList said;
    // Both names go in through one arg call, so a "%2" inside a stored name stays plain text.
    for (qsizetype i = 0; i < std::min(stored_.size(), kNamesSaid); ++i)
        said << QStringLiteral("\"%1\" for \"%2\"").arg(stored_[i], given_[i]);
    if (stored_.size() > kNamesSaid)
        said << QStringLiteral("...");
    return QStringLiteral("%1 %2 %3 characters a name cannot hold: stored as %4")
        .arg(QString::number(stored_.size()), kind, stored_.size() == 1 ? "name had" : "names had", said.join(", "));
}

QString XStrSQLQuote(const QString& text)
{
    QString quoted = text;
    return quoted.replace('\'', QStringLiteral("''"));
}

// "50#" becomes "50[#]". A closing bracket is copied as it stands.
QString LikeLiteral(const QString& text)
{
    QString literal;
    literal.reserve(text.size());
    for (const QChar c : text) {
        if (c == '*' || c == '?' || c == '#' || c == '[') {
            literal += '[';
            literal += c;
            literal += ']';
        } else {
            literal += c;
        }
    }
    return literal;
}

bool XStrBadFileChars(const QString& name, QString& found)
{
    found.clear();
    const QString trimmed = Trim(name);
    // Here false comes with an empty `found`, which lets a caller tell a missing name from a bad
    // one.
    if (trimmed.isEmpty())
        return false;
    // Looping over the forbidden characters, not the name, gives the fixed order without repeats:
    // "b:a/.:" yields "/:.".
    for (const QChar bad : QStringLiteral("/\\:*?<>|.")) {
        if (trimmed.contains(bad))
            found += bad;
    }
    return found.isEmpty();
}

bool XStrEdit(const QString& text, QString& result, const QString& find, const QString& replacement, qint16 maxLength,
              bool& found)
{
    try {
        // This test respects letter case, unlike the search below, and also matches when both
        // texts are empty. An empty `find` in a non-empty text finds nothing.
        if (find == text) {
            result = replacement;
            found = true;
            return true;
        }
        const qsizetype at = (text.isEmpty() || find.isEmpty()) ? -1 : text.indexOf(find, 0, Qt::CaseInsensitive);
        if (at < 0) {
            found = false;
            return true;
        }
        // QString::left returns the whole text for a negative length, so the limit must be checked
        // first.
        if (maxLength < 0)
            throw VbError(vbErr::InvalidProcedureCall);
        // "Cable A1" with "a1" replaced by "B22" and a limit of 8 gives "Cable B2".
        result = (text.left(at) + replacement + text.mid(at + find.size())).left(maxLength);
        found = true;
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "XStrEdit");
        return false;
    }
}

QString XStrReplaceChar(const QString& character, const QString& text, const QString& replacement)
{
    // An empty `character` gives the empty text, while one longer than a single character returns
    // the text unchanged.
    if (character.isEmpty() || text.isEmpty())
        return QString();
    if (character.size() > 1)
        return text;
    QString replaced = text;
    return replaced.replace(character[0], replacement);
}

QString XStrNoLineBreaks(const QString& text)
{
    QString flat = Trim(text);
    // A CR LF pair becomes one blank, since the LF is removed rather than replaced.
    flat.replace('\r', ' ');
    flat.remove('\n');
    return flat;
}

QString XStrChangeExt(const QString& path, const QString& extension)
{
    // A dot in a folder name does not count: "v1.2/plan" with "txt" gives "v1.2/plan.txt".
    const qsizetype dot = XPathExtensionDot(path);
    return (dot < 0 ? path : path.left(dot)) + '.' + extension;
}

// An empty text is no directory, so it also gives the project directory.
QString XDirOrDefault(const QString& directory) { return QFileInfo(directory).isDir() ? directory : SysGetProjDir(); }
