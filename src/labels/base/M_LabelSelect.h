#pragma once
#include <functional>
#include <QString>
#include <QtGlobal>

class DBGridSelBookmarks;
namespace dao {
class Database;
class Recordset;
}  // namespace dao

// The selection of a label window as the commands outside it see it.  A window's highlighted
// rows are screen state; the selection marks LZZPF carry them into the database: -1 not
// selected, 1 the window's current label, 2 another highlighted label.  Printing, reports,
// global find and replace and tagging write the marks first and then select by them.

inline constexpr qint16 kSelMarkNone = -1;
inline constexpr qint16 kSelMarkCurrent = 1;
inline constexpr qint16 kSelMarkHighlighted = 2;

// What the selection routines read of a label window: its database, its own recordset (only
// clones of it move), whether it has records, and the grid's highlighted rows (none in the
// single-label window).
struct LabelSelectionView {
    dao::Database* database = nullptr;
    dao::Recordset* recordset = nullptr;
    bool recsNone = true;
    DBGridSelBookmarks* selBookmarks = nullptr;

    bool RsHasSelected() const;
};

// Writes the selection marks of the view into every label row: all -1, then 2 for each
// highlighted row and 1 for the current label (last, so it wins).  Written in one transaction:
// a failure leaves the earlier marks.  False after a logged failure.
bool RecordSelStatusSet(const LabelSelectionView& view, bool showProgress);
// Highlights every row of the view, or those matching `criteria` (a find condition without
// WHERE); rows highlighted before stay.  The cancel box ends the walk.
void LabelsSelectAll(const LabelSelectionView& view, const QString& criteria);
// Removes every highlight, the percent bar running down; the cancel box ends the walk.
void LabelsDeSelectAll(const LabelSelectionView& view);
// Writes the selection marks, then sets the tag of every label whose mark is markA or markB, and
// runs `alsoInUnit`, in one unit.  False when the marks could not be written or the unit failed
// (both logged): the file then holds none of the tags.
bool LabelsTagSelected(const LabelSelectionView& view, qint16 markA, qint16 markB, bool tag,
                       const std::function<void(dao::Database&)>& alsoInUnit = {});
// Highlights again exactly the rows whose selection mark is 2 or 1 (those first, the current
// label last), after the highlight was lost; false after a logged failure.  The status line says
// the restore while it runs, and after it again what it said before.
bool RecordRestoreSelBMarks(const LabelSelectionView& view);
