#pragma once
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <vector>

namespace dao {
class Database;
class Recordset;
}  // namespace dao

// The finder lists: every equipment or every cable of the database as items of the floating
// finder, those in the current drawing with the grid place they are drawn at.  An item's text
// is its name padded to 30 characters and a suffix; an item with a place ends with
// "(Grid: <letter>:<row>)" and is longer than 35 characters without its trailing blanks, an item
// without a place is at most 35 characters long.

struct SchemFinderItem {
    QString text;
    qint32 key = 0;  // G_TZZPC of the equipment or cable
    bool operator==(const SchemFinderItem&) const = default;
};
using SchemFinderItems = std::vector<SchemFinderItem>;

inline constexpr qint32 kFinderEquipment = -1;
// Items longer than this (trailing blanks cut) name a place in the drawing.
inline constexpr int kFinderPlainItemMax = 35;

// Fills `items` with the equipment (`mode` kFinderEquipment) or the cables (any other mode) and
// marks in the database which are in the drawing (TEQ.TEQGPL or A.LZZPS = 1, all others 0).
// `drawing` holds the drawing's rows (S_C_H_), `equipment` the TEQ rows, `cables` the window's
// labels; `viewType` 0 to 3 chooses the columns a cable is named in.  A drawing without rows
// lists nothing and marks nothing.  Equipment hidden by the fault-find filter and excluded
// cables are listed only where drawn.  False after a logged failure, with the items made so far.
bool SchemGetEqCabList(dao::Database& db, qint32 mode, dao::Recordset& drawing, dao::Recordset& equipment,
                       dao::Recordset& cables, SchemFinderItems& items, qint32 viewType);

// The place an item names: its column letter and row.  False for an item without one.
bool SchemFinderItemPlace(const QString& item, QChar& letter, qint32& row);

// One search step of the finder over `items` for `text` (blanks around it ignored, case
// ignored), from `position` (-1: before the first item) forwards or backwards, wrapping round;
// `position` is left where the search stopped.  An empty text selects item 0 first and is then
// found in the next item.
struct FinderStep {
    qint32 found = -1;        // the item the search selected, -1 for none
    qint32 emptySelect = -1;  // item 0 when an empty text selected it before the search
};
FinderStep SchemFinderSearch(const QStringList& items, const QString& text, bool forward, qint32& position);
