#pragma once
#include <QDateTime>
#include <QHash>
#include <QString>
#include <vector>

#include "notes/NoteItCommand.h"

namespace dao {
class Database;
}

// What the notes window lists: the notes of a database that the slot's NoteIt state asks for,
// each with the records it applies to, read with a few statements whatever the number of notes.

// One link of a note as the Applies To list shows it: the kind's padded name, ": " and the
// record's name; the record's and the link's keys.
struct NoteAppliesRow {
    QString text;
    qint32 objectKey = 0;
    qint32 linkKey = 0;
};

// What a note applies to: its links to records that are still there, by kind (cable, equipment,
// signal, wiring, layout, note) and then in the links' order.
struct NoteApplies {
    std::vector<NoteAppliesRow> rows;
    // The entries joined by CR LF, each the padded kind name followed by the record's name.
    QString text;
    // The kind letters of the rows, each once, in the order above.
    QString letters;
};

// One listed note.  A reload reads only its key, the field it is sorted by and how many records
// it applies to; the rest is read when its row is shown.
struct NoteRow {
    qint32 key = 0;
    QString subject;
    QString category;
    QString details;
    QString author;
    QDateTime created;
    QDateTime modified;
    NoteApplies applies;
    // The number of records it applies to that are there: the lines of its Applies To.
    int appliesCount = 0;
};

// A link of a note to a record that is there.
struct NoteLink {
    qint32 note = 0;
    qint32 link = 0;
    qint32 type = 0;
    qint32 object = 0;
};

// The listing of a reload: the notes in their order and the note to show.
struct NotesListing {
    std::vector<NoteRow> notes;
    // The note the NoteIt state points at; 0 when none.
    qint32 picked = 0;
    // The database holds notes at all.
    bool anyNotes = false;
};

// The grid's columns from 3 on: "Applies to", "Subject", "Category/Status", "Details",
// "Author", "Created", "Modified".
inline constexpr int kNotesFirstSortColumn = 3;
inline constexpr int kNotesLastSortColumn = 9;
QString NotesColumnCaption(int column);

// The Applies To of every note (links to records that are gone left out); false when the
// database has no link at all.
bool NotesAppliesAll(dao::Database& db, QHash<qint32, NoteApplies>& applies);
// The Applies To of one note.
bool NotesAppliesOf(dao::Database& db, qint32 noteKey, NoteApplies& applies);

// Every link of the file whose record is there, by note and then in the links' order.
std::vector<NoteLink> NotesLinksAll(dao::Database& db);

// The notes the state's pending action lists, in table order, with the one it picks: each with
// its key, its number of links in `links` and the field of grid column `sortColumn` (for the
// Applies To column, its Applies To).
NotesListing NotesListingRead(dao::Database& db, const NoteItState& state, const std::vector<NoteLink>& links,
                              int sortColumn);
// The notes of `keys`, in that order, each whole with its Applies To from `links` (as
// NotesLinksAll reads them); a note that is gone gives its key alone.
std::vector<NoteRow> NotesRead(dao::Database& db, const std::vector<qint32>& keys, const std::vector<NoteLink>& links);
// Orders the notes by a grid column (3 to 9); dates by time, the key by number, other texts
// without regard to case; equal notes keep their order.
void NotesSort(std::vector<NoteRow>& notes, int column, bool ascending);
// The header line: what is listed and how it is sorted.
QString NotesHeaderText(const NoteItState& state, int sortColumn, bool ascending);
// The text of a note's cell of a grid column (3 to 9).
QString NotesCellText(const NoteRow& note, int column);
