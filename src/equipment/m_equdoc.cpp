/*
 * Converts an equipment's document list between its stored string and separate entries, admits new
 * entries within the limits, and writes the string to the equipment's row.
 */
#include "equipment/m_equdoc.h"

#include "core/data/M_ErrorLog.h"
#include "platform/dao/Database.h"
#include "platform/prompts/Prompts.h"

namespace {
const QChar kCR(13);
}

QStringList EQDOC_unpackstring(const QString& text)
{
    QStringList entries;
    // A final CR leaves an empty last piece, which is dropped: "a", CR, "b", CR gives two entries.
    for (const QString& piece : text.split(kCR)) {
        const QString entry = piece.trimmed();
        if (!entry.isEmpty())
            entries << entry;
    }
    return entries;
}

QString EQDOC_packstring(const QStringList& entries)
{
    QString packed;
    for (const QString& entry : entries)
        packed += entry.trimmed() + kCR;
    return packed;
}

QString EQDOC_NewEntry(const QStringList& entries, const QString& text)
{
    if (text.isEmpty())
        return {};
    // A 509-character text passes, 510 is refused; so is any text once 32 entries exist.
    if (entries.size() < kEQDocMaxEntries && text.size() <= kEQDocMaxEntryLength)
        return text;
    Beep();
    return {};
}

bool EQDOC_Store(dao::Database& db, qint32 pc, const QString& documents)
{
    try {
        db.Execute(QStringLiteral("UPDATE TEQ SET TEQDOC = ? WHERE G_TZZPC = ?"), {documents, pc}, dao::dbFailOnError);
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("EQUDOC_Show"));
        return false;
    }
}
