/*
 * Reads the notes, their links and the names of the linked records for the notes window, and turns
 * them into sorted rows and cell texts. NotesLinksAll reads the links once, ordered by note;
 * NotesListingRead and NotesRead both search that vector and depend on its order. The listing
 * holds little more than keys, link counts and the field sorted by, while NotesRead fetches whole
 * notes for the keys it is given. Grid column numbers tie the parts together: the field to read,
 * the comparison, the caption and the cell text are chosen by them.
 */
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
    // Compared with OT of a link; OL then holds the key of a record in `table`.
    qint32 type;
    const char* table;
    const char* nameField;
};
// Cables and wiring share table A and differ by the link's type alone. Table and field names go
// into the SQL as text, so they have to stay constants.
constexpr LinkedKind kLinkedKinds[] = {
    {NI_Cable, "A", "LZZIC"},  {NI_Equipment, "TEQ", "TEQNA"}, {NI_Signal, "SD_", "NA"},
    {NI_Wiring, "A", "LZZIC"}, {NI_Layout, "B", "YZZNA"},      {NI_NoteIt, "NOD_", "S"},
};

// Forward-only and read-only: the rows can be walked once, from first to last.
dao::RecordsetPtr ReadRows(dao::Database& db, const QString& sql, const QVariantList& values = {})
{
    return db.OpenRecordset(sql, dao::dbOpenForwardOnly, dao::dbReadOnly, values);
}

bool AnyLink(dao::Database& db) { return !ReadRows(db, "SELECT TOP 1 G_TZZPC FROM NIL_")->EOF_(); }

void AddApplies(NoteApplies& applies, qint32 type, const QString& name, qint32 objectKey, qint32 linkKey)
{
    const QString kind = NI_ObjTypeName(type, false);
    applies.rows.push_back({kind + ": " + name, objectKey, linkKey});
    if (!applies.text.isEmpty())
        applies.text += "\r\n";
    applies.text += kind + name;
    // A letter goes in once, so three links to cables still give one letter, and kinds with the
    // same first letter share it. The kind's name must not be empty.
    if (!applies.letters.contains(kind.at(0)))
        applies.letters += kind.at(0);
}

// Walks the links of one kind whose record is there, by note and then in the links' order; only
// those of `noteKey` when it is above 0.  Read by one statement: every link of the file may pass.
template <typename Visit>
void ForEachLinkOfKind(dao::Database& db, const LinkedKind& kind, qint32 noteKey, Visit visit)
{
    // The inner join drops links whose record is gone. With a note key the text gains a second
    // parameter, so the bind further down hangs on the same condition.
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
    // The order by link key is what makes the first object met for a note that of its first link.
    dao::RecordsetPtr links = ReadRows(db, "SELECT NL, OL FROM NIL_ WHERE OT = ? ORDER BY G_TZZPC", {state.ObjType});
    for (; !links->EOF_(); links->MoveNext()) {
        const qint32 note = links->Fields(0).Value().toInt();
        const qint32 object = links->Fields(1).Value().toInt();
        // For the listing of one object, links to other objects of the same type don't count.
        if (state.PendingAction == NI_ListObject && object != state.ObjKey)
            continue;
        filter.listed.insert(note);
        // Later links don't replace the first: links from note 5 to objects 2 and then 9 leave 5
        // with object 2.
        if (!filter.firstObjectOf.contains(note))
            filter.firstObjectOf.insert(note, object);
    }
    return filter;
}

QDateTime DateOf(const dao::Statement& rows, int column)
{
    return dao::JetValue(rows.value(column), dao::dbDate).toDateTime();
}

NoteRow NoteFromRow(const dao::Statement& rows)
{
    // Goes by position, so it must match the field order of the SELECT in NotesRead. The Applies
    // To stays empty here and is filled by the caller.
    return {qint32(rows.int64(0)), rows.text(1),    rows.text(2),    rows.text(3),
            rows.text(4),          DateOf(rows, 5), DateOf(rows, 6), {}};
}

// The note field a grid column shows (3, the Applies To, has none).
const char* SortFieldOf(int column)
{
    static const char* const kFields[] = {"S", "C", "D", "T", "O", "M"};
    // Column 4 gives "S" and column 9 gives "M"; for a column without a field the listing reads
    // the keys alone.
    return column >= 4 && column <= 9 ? kFields[column - 4] : nullptr;
}

// Stores the field of `column`, read as the second column of `rows`, in the note.
void SetSortField(NoteRow& note, int column, const dao::Statement& rows)
{
    // Both tables follow the order of kFields in SortFieldOf: column 6 is entry 2, the details,
    // and column 9 is date entry 1, the modified date.
    static constexpr QString NoteRow::*kTexts[] = {&NoteRow::subject, &NoteRow::category, &NoteRow::details,
                                                   &NoteRow::author};
    static constexpr QDateTime NoteRow::*kDates[] = {&NoteRow::created, &NoteRow::modified};
    // For other columns the statement has no second column, so nothing may be read from it.
    if (column >= 4 && column <= 7)
        note.*kTexts[column - 4] = rows.text(1);
    else if (column == 8 || column == 9)
        note.*kDates[column - 8] = DateOf(rows, 1);
}

// The links of a note among links ordered by note.
std::pair<std::vector<NoteLink>::const_iterator, std::vector<NoteLink>::const_iterator> LinksOf(
    const std::vector<NoteLink>& links, qint32 note)
{
    // A binary search that compares the note alone, so the links must be ordered by note. A note
    // without links gives an empty range.
    return std::equal_range(links.begin(), links.end(), NoteLink{note, 0, 0, 0},
                            [](const NoteLink& a, const NoteLink& b) { return a.note < b.note; });
}

// For each of kLinkedKinds, the statement that reads a record's name by its key.
QStringList NameByKeySql(dao::Database& db)
{
    // Translated once and then used for many links. The entries keep the order of kLinkedKinds, as
    // AppliesFromLinks uses one index for both.
    QStringList sql;
    for (const LinkedKind& kind : kLinkedKinds)
        sql << db.translate(QString("SELECT %1 FROM %2 WHERE G_TZZPC = ?1").arg(kind.nameField, kind.table));
    return sql;
}

// The Applies To of a note from its links, the records' names read by their keys (`nameSql`):
// by kind and then in the links' order.  A record gone since the links were read is left out.
NoteApplies AppliesFromLinks(dao::Database& db, const QStringList& nameSql, const std::vector<NoteLink>& links,
                             qint32 note)
{
    NoteApplies applies;
    const auto [first, last] = LinksOf(links, note);
    // The kinds form the outer loop, because the links come ordered by link key and the result has
    // to be grouped by kind.
    for (std::size_t k = 0; k < std::size(kLinkedKinds); ++k)
        for (auto link = first; link != last; ++link) {
            const LinkedKind& kind = kLinkedKinds[k];
            if (link->type != kind.type)
                continue;
            dao::Statement name = db.connection().prepare(nameSql[qsizetype(k)]);
            name.bind(1, link->object);
            if (name.step())
                AddApplies(applies, kind.type, name.text(0), link->object, link->link);
        }
    return applies;
}

QString DateText(const QDateTime& moment) { return moment.isValid() ? VbGeneralDate(moment) : QString(); }

// Dates are compared as moments, since their shown text would sort by its format. Other columns
// compare the text the grid shows, ignoring case.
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
    // Without any link the answer is false and the map stays as it was.
    if (!AnyLink(db))
        return false;
    for (const LinkedKind& kind : kLinkedKinds)
        ForEachLinkOfKind(db, kind, 0, [&](qint32 note, qint32 link, qint32 object, const QString& name) {
            // The first link of a note creates its entry, so notes without links have none in the
            // map.
            AddApplies(applies[note], kind.type, name, object, link);
        });
    return true;
}

bool NotesAppliesOf(dao::Database& db, qint32 noteKey, NoteApplies& applies)
{
    // Returns before the clearing below, so `applies` keeps its content when the file has no
    // links.
    if (!AnyLink(db))
        return false;
    applies = {};
    for (const LinkedKind& kind : kLinkedKinds)
        ForEachLinkOfKind(db, kind, noteKey, [&](qint32, qint32 link, qint32 object, const QString& name) {
            AddApplies(applies, kind.type, name, object, link);
        });
    return true;
}

std::vector<NoteLink> NotesLinksAll(dao::Database& db)
{
    QStringList there;
    // Keeps links of the known kinds whose record still exists, so the counts taken from them
    // leave out links that lead nowhere.
    for (const LinkedKind& kind : kLinkedKinds)
        there << QString("(OT = %1 AND EXISTS (SELECT G_TZZPC FROM %2 AS R WHERE R.G_TZZPC = NIL_.OL))")
                     .arg(kind.type)
                     .arg(kind.table);
    dao::Statement rows =
        db.connection().prepare(db.translate("SELECT NL, G_TZZPC, OT, OL FROM NIL_ WHERE " + there.join(" OR ")));
    std::vector<NoteLink> links;
    while (rows.step())
        links.push_back({qint32(rows.int64(0)), qint32(rows.int64(1)), qint32(rows.int64(2)), qint32(rows.int64(3))});
    // LinksOf relies on the order by note; the order by link within a note sets the order of its
    // Applies To.
    std::sort(links.begin(), links.end(), [](const NoteLink& a, const NoteLink& b) {
        return a.note != b.note ? a.note < b.note : a.link < b.link;
    });
    return links;
}

NotesListing NotesListingRead(dao::Database& db, const NoteItState& state, const std::vector<NoteLink>& links,
                              int sortColumn)
{
    NotesListing listing;
    const bool byType = state.PendingAction == NI_ListType || state.PendingAction == NI_ListObject;
    const TypeFilter filter = byType ? ReadTypeFilter(db, state) : TypeFilter{};
    QHash<qint32, NoteApplies> applies;
    // Joining in the names of all links is done only when the sort needs them; otherwise the map
    // is empty and the notes get an empty Applies To.
    if (sortColumn == 3)
        NotesAppliesAll(db, applies);
    const char* field = SortFieldOf(sortColumn);
    // Sorting by column 4 reads "G_TZZPC, S", with the field second, where SetSortField expects
    // it.
    const QString fields = field ? QString("G_TZZPC, ") + field : QString("G_TZZPC");
    dao::Statement rows =
        db.connection().prepare(db.translate(QString("SELECT %1 FROM NOD_ ORDER BY G_TZZPC").arg(fields)));
    while (rows.step()) {
        // Set before the filter, so a file without notes can be told from a listing that no note
        // passes.
        listing.anyNotes = true;
        NoteRow note;
        note.key = qint32(rows.int64(0));
        if (byType && !filter.listed.contains(note.key))
            continue;
        SetSortField(note, sortColumn, rows);
        const auto [first, last] = LinksOf(links, note.key);
        note.appliesCount = int(last - first);
        // In a listing by type, the pick is the first note, in key order, whose first link of that
        // type leads to the state's object. 0 means none picked yet, and the test for it keeps
        // later notes from replacing the pick.
        if (listing.picked == 0 && state.PendingAction == NI_ListType
            && filter.firstObjectOf.value(note.key) == state.ObjKey)
            listing.picked = note.key;
        // In the listing of one object, every note that gets here belongs to it, so the first is
        // picked.
        if (listing.picked == 0 && state.PendingAction == NI_ListObject)
            listing.picked = note.key;
        note.applies = applies.take(note.key);
        listing.notes.push_back(std::move(note));
    }
    return listing;
}

std::vector<NoteRow> NotesRead(dao::Database& db, const std::vector<qint32>& keys, const std::vector<NoteLink>& links)
{
    std::vector<NoteRow> notes;
    const QString noteSql = db.translate("SELECT G_TZZPC, S, C, D, T, O, M FROM NOD_ WHERE G_TZZPC = ?1");
    const QStringList nameSql = NameByKeySql(db);
    for (qint32 key : keys) {
        dao::Statement row = db.connection().prepare(noteSql);
        row.bind(1, key);
        // A key without a note still gives a row, with just the key set, so the result matches
        // `keys` in number and order.
        NoteRow note = row.step() ? NoteFromRow(row) : NoteRow{key};
        note.applies = AppliesFromLinks(db, nameSql, links, key);
        // Counts the links whose record's name could be read, so it can be lower than the count in
        // the listing if records have gone since.
        note.appliesCount = int(note.applies.rows.size());
        notes.push_back(std::move(note));
    }
    return notes;
}

void NotesSort(std::vector<NoteRow>& notes, int column, bool ascending)
{
    // Notes that compare equal keep the order they had, in both directions, so sorting by author
    // and then by category leaves authors in order within a category. Descending tests for above 0
    // and doesn't negate the ascending test, which would call equal notes smaller than each other.
    std::stable_sort(notes.begin(), notes.end(), [column, ascending](const NoteRow& a, const NoteRow& b) {
        const int order = CompareNotes(a, b, column);
        return ascending ? order < 0 : order > 0;
    });
}

QString NotesHeaderText(const NoteItState& state, int sortColumn, bool ascending)
{
    const QString listed = state.PendingAction == NI_ListObject ? "Display specific " : "Display all ";
    // A listing of all notes names the database as its type, as the state's ObjType may still be
    // that of the last object.
    const qint32 type = state.PendingAction == NI_ListAll ? NI_Database : state.ObjType;
    return listed + NI_ObjTypeName(type, true) + " NoteIts" + " - " + "Sorted by : " + NotesColumnCaption(sortColumn)
           + " - " + (ascending ? "ASCENDING" : "DESCENDING");
}

// CompareNotes sorts the columns other than the dates by this text, so a change here also changes
// their order. Column 0 and unknown columns are empty.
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
