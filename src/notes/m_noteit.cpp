/*
 * Stores notes in NOD_, their links to other records in NIL_ and the preset texts in NOP_. The
 * functions that write rows log an exception and return false instead of letting it through, and
 * those that add a row hand back its key through a parameter that is 0 on failure. NI_Add combines
 * the note and link functions in one transaction, while the single-row functions work on a
 * recordset or database the caller has opened. Presets go from a text file through decoding,
 * splitting and parsing to NI_InitPst, which adds only those the table lacks.
 */
#include "notes/m_noteit.h"

#include <QFile>
#include <QRegularExpression>
#include <optional>

#include "core/data/M_DBKit.h"
#include "core/data/M_DBTransaction.h"
#include "core/data/M_ErrorLog.h"
#include "core/data/M_SQL.h"
#include "core/M_SlotDatabase.h"
#include "core/data/M_SlotRecord.h"
#include "core/data/M_System.h"
#include "core/data/M_XFilePrt.h"
#include "core/data/M_XStrings.h"
#include "platform/dao/DaoConstants.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/vb/Cp1252.h"
#include "platform/vb/FieldSplitter.h"

namespace {

const QString NotePresetFile = QStringLiteral("SorvatQZF2011_nopst._aw");
// Applied to the text, the kinds and the mode alike before they are stored.
constexpr int NotePresetTextSize = 30;

// One note preset: its text, the letters of the object kinds it is offered for, and its display
// mode ("1" a heading, "2" indented under one, empty a plain entry).
struct NotePreset {
    QString text;
    // The letters run together without a separator, as in "CS" for two kinds.
    QString kinds;
    QString mode;
};

// The entries of a preset file: an entry ends at a line end or a comma, and loses the blanks
// around it and the double quotes that enclose it.
QStringList NotePresetEntries(const QString& fileText)
{
    // The pair \r\n comes first in the pattern so that it counts as one line end instead of two. A
    // comma ends an entry even between quotes.
    static const QRegularExpression entryEnd(QStringLiteral("\r\n|[\r\n,]"));
    QStringList entries;
    for (QString entry : fileText.split(entryEnd)) {
        entry = entry.trimmed();
        // A lone quote both starts and ends the entry, so at least two characters are needed
        // before a pair can be removed. The second trim drops blanks that stood inside the quotes.
        if (entry.size() >= 2 && entry.startsWith('"') && entry.endsWith('"'))
            entry = entry.mid(1, entry.size() - 2).trimmed();
        entries << entry;
    }
    return entries;
}

// The preset an entry stands for: "text|field|field...", each later field a kind letter or a
// display mode; none for a blank or comment entry, or one without a text or a kind letter.
std::optional<NotePreset> NotePresetFromEntry(const QString& entry)
{
    // Fields must match these capitals exactly. For example, "Check fuse|C|E|2" gives the text
    // "Check fuse", the kinds "CE" and the mode "2". A field that is neither a kind nor a mode is
    // ignored, and the last mode wins.
    static const QStringList kindLetters{"C", "L", "S", "E", "W", "N"};
    if (entry.isEmpty() || entry.startsWith('#'))
        return std::nullopt;
    FieldSplitter fields;
    fields.SetFS("|");
    fields.SetVal(entry);
    if (fields.NF() < 2)
        return std::nullopt;
    // Cutting happens here, before the search for an existing preset, so two entries that agree in
    // their first 30 characters count as the same preset.
    NotePreset preset{fields.Field(1).trimmed().left(NotePresetTextSize), {}, {}};
    for (int i = 2; i <= fields.NF(); ++i) {
        const QString field = fields.Field(i).trimmed();
        if (kindLetters.contains(field))
            preset.kinds += field;
        else if (field == "1" || field == "2")
            preset.mode = field;
    }
    if (preset.text.isEmpty() || preset.kinds.isEmpty())
        return std::nullopt;
    return preset;
}

QString ReadPresetFile(const QString& path)
{
    QFile file(path);
    // The exception is caught in NI_InitPst, which logs it and returns false, so a file that
    // exists but can't be opened counts as a failure, unlike an absent one.
    if (!file.open(QIODevice::ReadOnly))
        throw VbError(vbErr::PathFileAccessError);
    return Cp1252Decode(file.readAll());
}

// Adds each preset whose text (letter case aside) the presets lack, the ones added before it
// included.
void AddMissingPresets(dao::Recordset& presets, const QStringList& entries)
{
    for (const QString& entry : entries) {
        const std::optional<NotePreset> preset = NotePresetFromEntry(entry);
        if (!preset)
            continue;
        // The text is quoted for SQL because an apostrophe in a preset would otherwise end the
        // literal early.
        presets.FindFirst("T = '" + XStrSQLQuote(preset->text) + "'");
        // A preset already in the table keeps its kinds and mode, even where the file now gives
        // others.
        if (!presets.NoMatch())
            continue;
        presets.AddNew();
        presets.Fields("T").setValue(preset->text);
        presets.Fields("A").setValue(preset->kinds.left(NotePresetTextSize));
        presets.Fields("M").setValue(preset->mode.left(NotePresetTextSize));
        presets.Update();
    }
}

// Reads the key of the row last saved through the recordset into `key`.
void ReadLastModifiedKey(dao::Recordset& rows, qint32& key)
{
    // After an AddNew and Update the recordset doesn't stand on the new row, so it is moved there
    // by bookmark before the key is read. The key stays as the caller set it if there is no
    // current row.
    rows.setBookmark(rows.LastModified());
    if (!rows.BOF() && !rows.EOF_())
        key = rows.Fields("G_TZZPC").Value().toInt();
}

}  // namespace

QString NI_PresetFile() { return SysAppFile(NotePresetFile); }

bool NI_InitPst(const QString& path)
{
    // Checked before the database is opened, so that without a preset file there is nothing to do
    // and the call succeeds.
    if (!XFileExists(NI_PresetFile()))
        return true;
    return DBWorkOnFile(path, false, "NI_InitPst", [](dao::Database& db) { return NI_InitPst(db); });
}

bool NI_InitPst(dao::Database& db)
{
    const QString presetFile = NI_PresetFile();
    if (!XFileExists(presetFile))
        return true;
    try {
        dao::RecordsetPtr presets = db.OpenRecordset("NOP_", dao::dbOpenDynaset);
        const QStringList entries = NotePresetEntries(ReadPresetFile(presetFile));
        // The file has been read and split by now, so the transaction covers only the inserts, and
        // a failure among them leaves none of the presets added.
        db.atomically([&](dao::Connection&) { AddMissingPresets(*presets, entries); });
        presets->Close();
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "NI_InitPst");
        return false;
    }
}

// Creates an empty note and, when objectKey is above 0, a link from it to that record. With a key
// of 0 or less the note is added without a link.
bool NI_Add(qint16 slot, qint32 objectKey, qint32 objectType, qint32& noteKey)
{
    noteKey = 0;
    try {
        dao::DatabasePtr db = SlotDatabaseOpen(slot);
        // The note and its link are added together or not at all: no note is left linked to nothing.
        DBTransaction transaction(*db);
        dao::RecordsetPtr notes = db->OpenRecordset("NOD_", dao::dbOpenDynaset);
        const QDateTime now = QDateTime::currentDateTime();
        qint32 added = 0;
        // Returning here or after a failed link skips the commit, so the transaction is undone as
        // it goes out of scope.
        if (!NI_AddDatRec(*notes, QString(), now, now, QString(), QString(), QString(), added))
            return false;
        notes->Close();
        if (objectKey > 0) {
            dao::RecordsetPtr links = db->OpenRecordset("NIL_", dao::dbOpenDynaset);
            qint32 linkKey = 0;
            if (!NI_AddLinkRec(*links, added, objectKey, objectType, linkKey))
                return false;
            links->Close();
        }
        transaction.commit();
        // Set only after the commit, so the caller never receives the key of a note that was
        // rolled back.
        noteKey = added;
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "NI_Add");
        return false;
    }
}

// Category, author, subject and details are all strings, and swapping two of them still compiles.
// They go to the fields C, T, S and D in that order.
bool NI_AddDatRec(dao::Recordset& notes, const QString& category, const QDateTime& created, const QDateTime& modified,
                  const QString& author, const QString& subject, const QString& details, qint32& noteKey)
{
    noteKey = 0;
    try {
        notes.AddNew();
        notes.Fields("C").setValue(category);
        notes.Fields("O").setValue(created);
        notes.Fields("M").setValue(modified);
        notes.Fields("T").setValue(author);
        notes.Fields("S").setValue(subject);
        notes.Fields("D").setValue(details);
        notes.Update();
        ReadLastModifiedKey(notes, noteKey);
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "NI_AddDatRec");
        return false;
    }
}

bool NI_AddLinkRec(dao::Recordset& links, qint32 noteKey, qint32 objectKey, qint32 objectType, qint32& linkKey)
{
    linkKey = 0;
    try {
        links.AddNew();
        links.Fields("NL").setValue(noteKey);
        links.Fields("OL").setValue(objectKey);
        // Keys identify a row only within its own table, so the object type is stored beside the
        // key to tell which kind of record is meant.
        links.Fields("OT").setValue(objectType);
        links.Update();
        ReadLastModifiedKey(links, linkKey);
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "NI_AddLinkRec");
        return false;
    }
}

bool NI_DelLinkRec(dao::Database& db, qint32 linkKey)
{
    try {
        // With dbFailOnError a failed statement throws, which is what lets the catch below report
        // false.
        db.Execute(gSQL_DelByPC("NIL_", linkKey), dao::dbFailOnError);
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "NI_DelLinkRec");
        return false;
    }
}

// Links go before the note, and both deletions succeed or fail together, so no link is left
// pointing to a deleted note.
bool NI_DelNoteItAndLinks(dao::Database& db, qint32 noteKey)
{
    try {
        db.atomically([&](dao::Connection&) {
            db.Execute(gSQL_DelWhere("NIL_", "NL", noteKey), dao::dbFailOnError);
            db.Execute(gSQL_DelWhere("NOD_", "G_TZZPC", noteKey), dao::dbFailOnError);
        });
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "NI_DelNoteItAndLinks");
        return false;
    }
}

// Pads the name to 10 characters unless trim is set, so that texts placed after it line up:
// "Cable" gets five blanks and "Equipment" one. The names for the database and for all notes are
// returned unpadded in either case, and an unknown type gives an empty string.
QString NI_ObjTypeName(qint32 objectType, bool trim)
{
    QString name;
    switch (objectType) {
    case NI_Database:
        return QStringLiteral("Database");
    case NI_Cable:
        name = QStringLiteral("Cable");
        break;
    case NI_Layout:
        name = QStringLiteral("Layout");
        break;
    case NI_Signal:
        name = QStringLiteral("Signal");
        break;
    case NI_Equipment:
        name = QStringLiteral("Equipment");
        break;
    case NI_Wiring:
        name = QStringLiteral("Wiring");
        break;
    case NI_NoteIt:
        name = QStringLiteral("NoteIt");
        break;
    case NI_AllNoteIts:
        return QStringLiteral("All NoteIts");
    default:
        return QString();
    }
    return trim ? name : name.leftJustified(10);
}
