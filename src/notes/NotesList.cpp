#include "notes/NotesList.h"

#include <QSet>
#include <algorithm>

#include "notes/m_noteit.h"
#include "platform/dao/Connection.h"
#include "platform/dao/DaoConstants.h"
#include "platform/dao/Database.h"
#include "platform/dao/JetTypes.h"
#include "platform/dao/Recordset.h"
#include "platform/vb/VbFormat.h"

namespace {

// The kinds a note applies to, in the order its Applies To shows them, with the table and name
// field of their records.
struct LinkedKind {
    qint32 type;
    const char* table;
    const char* nameField;
};
constexpr LinkedKind kLinkedKinds[] = {
    {NI_Cable, "A", "LZZIC"},  {NI_Equipment, "TEQ", "TEQNA"}, {NI_Signal, "SD_", "NA"},
    {NI_Wiring, "A", "LZZIC"}, {NI_Layout, "B", "YZZNA"},      {NI_NoteIt, "NOD_", "S"},
};

dao::RecordsetPtr ReadRows(dao::Database& db, const QString& sql, const QVariantList& values = {})
{
    return db.OpenRecordset(sql, dao::dbOpenForwardOnly, dao::dbReadOnly, values);
}

bool AnyLink(dao::Database& db)
{
    return !ReadRows(db, "SELECT TOP 1 G_TZZPC FROM NIL_")->EOF_();
}

void AddApplies(NoteApplies& applies, qint32 type, const QString& name, qint32 objectKey, qint32 linkKey)
{
    const QString kind = NI_ObjTypeName(type, false);
    applies.rows.push_back({kind + ": " + name, objectKey, linkKey});
    if (!applies.text.isEmpty())
        applies.text += "\r\n";
    applies.text += kind + name;
    if (!applies.letters.contains(kind.at(0)))
        applies.letters += kind.at(0);
}

// Walks the links of one kind whose record is there, by note and then in the links' order; only
// those of `noteKey` when it is above 0.  Read by one statement: every link of the file may pass.
template <typename Visit>
void ForEachLinkOfKind(dao::Database& db, const LinkedKind& kind, qint32 noteKey, Visit visit)
{
    QString sql = QString(
                      "SELECT NIL_.NL, NIL_.G_TZZPC, NIL_.OL, R.%1 FROM NIL_ INNER JOIN %2 AS R"
                      " ON NIL_.OL = R.G_TZZPC WHERE NIL_.OT = ?1")
                      .arg(kind.nameField, kind.table);
    if (noteKey > 0)
        sql += " AND NIL_.NL = ?2";
    dao::Statement rows = db.connection().prepare(db.translate(sql + " ORDER BY NIL_.NL, NIL_.G_TZZPC"));
    rows.bind(1, kind.type);
    if (noteKey > 0)
        rows.bind(2, noteKey);
    while (rows.step())
        visit(qint32(rows.int64(0)), qint32(rows.int64(1)), qint32(rows.int64(2)), rows.text(3));
}

// The notes that have a link of the state's type (to its object, for the listing of one object),
// and the note picked to show.
struct TypeFilter {
    QSet<qint32> listed;
    QHash<qint32, qint32> firstObjectOf;  // note -> object of its first link of the type
};

TypeFilter ReadTypeFilter(dao::Database& db, const NoteItState& state)
{
    TypeFilter filter;
    dao::RecordsetPtr links = ReadRows(db, "SELECT NL, OL FROM NIL_ WHERE OT = ? ORDER BY G_TZZPC", {state.ObjType});
    for (; !links->EOF_(); links->MoveNext()) {
        const qint32 note = links->Fields(0).Value().toInt();
        const qint32 object = links->Fields(1).Value().toInt();
        if (state.PendingAction == NI_ListObject && object != state.ObjKey)
            continue;
        filter.listed.insert(note);
        if (!filter.firstObjectOf.contains(note))
            filter.firstObjectOf.insert(note, object);
    }
    return filter;
}

NoteRow NoteFromRow(const dao::Statement& rows)
{
    const auto date = [&](int column) { return dao::JetValue(rows.value(column), dao::dbDate).toDateTime(); };
    return {qint32(rows.int64(0)), rows.text(1), rows.text(2), rows.text(3), rows.text(4), date(5), date(6), {}};
}

QString DateText(const QDateTime& moment)
{
    return moment.isValid() ? VbGeneralDate(moment) : QString();
}

int CompareNotes(const NoteRow& a, const NoteRow& b, int column)
{
    switch (column) {
    case 8:
        return a.created < b.created ? -1 : (b.created < a.created ? 1 : 0);
    case 9:
        return a.modified < b.modified ? -1 : (b.modified < a.modified ? 1 : 0);
    default:
        return QString::compare(NotesCellText(a, column), NotesCellText(b, column), Qt::CaseInsensitive);
    }
}

}  // namespace

QString NotesColumnCaption(int column)
{
    static const char* const kCaptions[] = {"",        "PC",     "APPDAT",  "Applies to", "Subject", "Category/Status",
                                            "Details", "Author", "Created", "Modified"};
    return column >= 0 && column < 10 ? QString(kCaptions[column]) : QString();
}

bool NotesAppliesAll(dao::Database& db, QHash<qint32, NoteApplies>& applies)
{
    if (!AnyLink(db))
        return false;
    for (const LinkedKind& kind : kLinkedKinds)
        ForEachLinkOfKind(db, kind, 0, [&](qint32 note, qint32 link, qint32 object, const QString& name) {
            AddApplies(applies[note], kind.type, name, object, link);
        });
    return true;
}

bool NotesAppliesOf(dao::Database& db, qint32 noteKey, NoteApplies& applies)
{
    if (!AnyLink(db))
        return false;
    applies = {};
    for (const LinkedKind& kind : kLinkedKinds)
        ForEachLinkOfKind(db, kind, noteKey, [&](qint32, qint32 link, qint32 object, const QString& name) {
            AddApplies(applies, kind.type, name, object, link);
        });
    return true;
}

NotesListing NotesListingRead(dao::Database& db, const NoteItState& state)
{
    NotesListing listing;
    const bool byType = state.PendingAction == NI_ListType || state.PendingAction == NI_ListObject;
    const TypeFilter filter = byType ? ReadTypeFilter(db, state) : TypeFilter{};
    QHash<qint32, NoteApplies> applies;
    NotesAppliesAll(db, applies);
    dao::Statement rows =
        db.connection().prepare(db.translate("SELECT G_TZZPC, S, C, D, T, O, M FROM NOD_ ORDER BY G_TZZPC"));
    while (rows.step()) {
        listing.anyNotes = true;
        NoteRow note = NoteFromRow(rows);
        if (byType && !filter.listed.contains(note.key))
            continue;
        if (listing.picked == 0 && state.PendingAction == NI_ListType
            && filter.firstObjectOf.value(note.key) == state.ObjKey)
            listing.picked = note.key;
        if (listing.picked == 0 && state.PendingAction == NI_ListObject)
            listing.picked = note.key;
        note.applies = applies.take(note.key);
        listing.notes.push_back(std::move(note));
    }
    return listing;
}

void NotesSort(std::vector<NoteRow>& notes, int column, bool ascending)
{
    std::stable_sort(notes.begin(), notes.end(), [column, ascending](const NoteRow& a, const NoteRow& b) {
        const int order = CompareNotes(a, b, column);
        return ascending ? order < 0 : order > 0;
    });
}

QString NotesHeaderText(const NoteItState& state, int sortColumn, bool ascending)
{
    const QString listed = state.PendingAction == NI_ListObject ? "Display specific " : "Display all ";
    const qint32 type = state.PendingAction == NI_ListAll ? NI_Database : state.ObjType;
    return listed + NI_ObjTypeName(type, true) + " NoteIts" + " - " + "Sorted by : " + NotesColumnCaption(sortColumn)
           + " - " + (ascending ? "ASCENDING" : "DESCENDING");
}

QString NotesCellText(const NoteRow& note, int column)
{
    switch (column) {
    case 1:
        return QString::number(note.key);
    case 2:
        return note.applies.letters;
    case 3:
        return note.applies.text;
    case 4:
        return note.subject;
    case 5:
        return note.category;
    case 6:
        return note.details;
    case 7:
        return note.author;
    case 8:
        return DateText(note.created);
    case 9:
        return DateText(note.modified);
    default:
        return QString();
    }
}
