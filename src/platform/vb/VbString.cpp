/*
 * Strips spaces from one or both ends of a text, with two scans that find where the kept part
 * starts and ends.
 */
#include "platform/vb/VbString.h"

namespace {

qsizetype firstNonBlank(const QString& text)
{
    qsizetype first = 0;
    while (first < text.size() && text[first] == u' ')
        ++first;
    return first;
}

// Stops at `from`, so for a text of blanks alone Trim gets a length of 0 and not a negative one.
qsizetype endOfNonBlank(const QString& text, qsizetype from)
{
    qsizetype end = text.size();
    while (end > from && text[end - 1] == u' ')
        --end;
    return end;
}

}  // namespace

QString Trim(const QString& text)
{
    const qsizetype first = firstNonBlank(text);
    return text.mid(first, endOfNonBlank(text, first) - first);
}

QString LTrim(const QString& text) { return text.mid(firstNonBlank(text)); }

QString RTrim(const QString& text) { return text.left(endOfNonBlank(text, 0)); }
