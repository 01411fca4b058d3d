/*
 * Converts between bytes and characters by passing codes outside 128 to 159 straight through and
 * looking up the rest in a table. A hash built from that table on first use serves the reverse
 * direction, and the whole-text functions apply the single-character ones in turn.
 */
#include "platform/vb/Cp1252.h"

#include <QHash>
#include <array>

namespace {

// Codes 128 to 159; the rest of the page equals Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

const QHash<char16_t, quint8>& reverseHighControls()
{
    static const QHash<char16_t, quint8> table = [] {
        QHash<char16_t, quint8> t;
        for (int i = 0; i < 32; ++i)
            t.insert(kHighControls[i], quint8(128 + i));
        return t;
    }();
    return table;
}

}  // namespace

QChar Cp1252ToChar(quint8 code)
{
    if (code >= 128 && code < 160)
        return QChar(kHighControls[code - 128]);
    return QChar(code);
}

int Cp1252Code(QChar ch)
{
    const char16_t u = ch.unicode();
    if (u < 128 || (u >= 160 && u < 256))
        return u;
    // U+0080 has no entry, because byte 128 is the euro sign, so it gives -1, while U+0081 gives
    // 129 back.
    const auto found = reverseHighControls().constFind(u);
    return found != reverseHighControls().constEnd() ? int(*found) : -1;
}

QByteArray Cp1252Encode(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar ch : text) {
        const int code = Cp1252Code(ch);
        bytes.append(code < 0 ? '?' : char(code));
    }
    return bytes;
}

QString Cp1252Decode(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char b : bytes)
        text.append(Cp1252ToChar(quint8(b)));
    return text;
}
