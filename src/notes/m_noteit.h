#pragma once
#include <QDateTime>
#include <QString>

namespace dao {
class Database;
class Recordset;
}  // namespace dao

// The notes ("NoteIts") of a label database: NOD_ holds the notes, NIL_ their links to records of
// the object kinds below, NOP_ the preset texts the notes grid offers.  Every procedure returns
// false after a logged failure.

// The object kinds a link names, and the letters that stand for them in presets and kind texts.
enum NoteObjectType : qint32 {
    NI_Database = 0,
    NI_Cable = 1,
    NI_Layout = 2,
    NI_Signal = 4,
    NI_Equipment = 8,
    NI_Wiring = 16,
    NI_NoteIt = 32,
    NI_AllNoteIts = 63,
};

// Loads the note presets of the shipped preset file into NOP_ of the label database `path`,
// adding those whose text NOP_ lacks.  True when the preset file is missing.  The same on a
// database already open.
bool NI_InitPst(const QString& path);
bool NI_InitPst(dao::Database& db);
// The program folder's preset file that NI_InitPst loads.
QString NI_PresetFile();

// Adds an empty note, made now, to the database of the slot and, when `objectKey` is above 0, a
// link from it to that record of kind `objectType`.  `noteKey` is the new note's key, 0 when none
// was stored; a note whose link could not be stored stays.
bool NI_Add(qint16 slot, qint32 objectKey, qint32 objectType, qint32& noteKey);
// Appends a note to the updatable recordset over NOD_; `noteKey` is its key (0 first).
bool NI_AddDatRec(dao::Recordset& notes, const QString& category, const QDateTime& created, const QDateTime& modified,
                  const QString& author, const QString& subject, const QString& details, qint32& noteKey);
// Appends a link to the updatable recordset over NIL_; `linkKey` is its key (0 first).
bool NI_AddLinkRec(dao::Recordset& links, qint32 noteKey, qint32 objectKey, qint32 objectType, qint32& linkKey);
// Removes one link.
bool NI_DelLinkRec(dao::Database& db, qint32 linkKey);
// Removes a note with all its links, or nothing.
bool NI_DelNoteItAndLinks(dao::Database& db, qint32 noteKey);
// The name of an object kind, padded with blanks to ten characters for the kinds of a record
// ("Cable     ") unless `trim`; the empty text for a value that names no kind.
QString NI_ObjTypeName(qint32 objectType, bool trim);
