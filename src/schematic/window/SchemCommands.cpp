/*
 * Works out zoom steps and reference jumps from plain values alone, touching neither grid nor
 * database. A jump parses the list item by item and skips an item that is malformed or names
 * another cell.
 */
#include "schematic/window/SchemCommands.h"

#include <QStringList>

namespace {

constexpr qint32 kLargestFont = 32;
constexpr qint32 kSmallestFont = 2;

bool ReadReference(const QString& reference, QChar& letter, qint32& row)
{
    const QStringList parts = reference.trimmed().split(QLatin1Char(':'));
    if (parts.size() != 2 || parts[0].size() != 1)
        return false;
    bool number = false;
    row = parts[1].toInt(&number);
    letter = parts[0].at(0);
    return number;
}

}  // namespace

qint32 SchemZoomSize(qint32 size, bool larger)
{
    return larger ? qMin(size + 1, kLargestFont) : qMax(size - 1, kSmallestFont);
}

bool SchemJumpNext(const QString& references, QChar letter, qint32 row, QChar& nextLetter, qint32& nextRow)
{
    const QStringList list = references.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < list.size(); ++i) {
        QChar refLetter;
        qint32 refRow = 0;
        if (!ReadReference(list[i], refLetter, refRow) || refRow != row || refLetter != letter)
            continue;
        // The remainder wraps the last index to the first: with two references, i = 1 gives (1 +
        // 1) % 2 = 0. A lone reference leads back to itself.
        return ReadReference(list[(i + 1) % list.size()], nextLetter, nextRow);
    }
    return false;
}
