/*
 * Shifts characters by position, giving up entirely on overflow.
 */
#include "core/data/M_XCrypt.h"

#include "platform/vb/Cp1252.h"

QString XCryptEncode(const QString& text)
{
    QString scrambled;
    scrambled.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int code = Cp1252Code(text[i]);
        const qsizetype moved = (code < 0 ? '?' : code) + i + 1;
        // "z" (122) as the 134th character reaches 256, so nothing is returned.
        if (moved > 255)
            return QString();
        scrambled += Cp1252ToChar(quint8(moved));
    }
    return scrambled;
}
