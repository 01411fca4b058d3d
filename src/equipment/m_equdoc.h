#pragma once
#include <QString>
#include <QStringList>

namespace dao {
class Database;
}

// The document list of an equipment (TEQDOC): file paths and web addresses, each followed by one
// CR.  Reading tolerates blanks around entries, empty entries and a missing final CR.

inline constexpr int kEQDocMaxEntries = 32;
inline constexpr int kEQDocMaxEntryLength = 509;
// Adding and saving are offered only while the packed list is shorter than this.
inline constexpr int kEQDocMaxPacked = 16384;

// The trimmed, non-empty entries of a stored list, in order.
QStringList EQDOC_unpackstring(const QString& text);
// The stored form of the entries: each trimmed and followed by CR.
QString EQDOC_packstring(const QStringList& entries);
// `text` when it may become an entry of `entries` (fewer than 32 entries, at most 509
// characters), else the empty string; a refused non-empty text beeps.
QString EQDOC_NewEntry(const QStringList& entries, const QString& text);

// Shows the document list of equipment `pc` of slot `slot` in the documents dialog and stores it
// when the user agrees to save.  Nothing is shown when there is no such equipment.
void EQUDOC_Show(dao::Database& db, qint16 slot, const QString& caption, qint32 pc);
// Stores a document list as it stands (a bound value, whatever characters it holds).
bool EQDOC_Store(dao::Database& db, qint32 pc, const QString& documents);
