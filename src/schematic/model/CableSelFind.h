#pragma once
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <array>

namespace dao {
class Recordset;
}

// Finding a cable in the cable selection dialog: five find boxes under the End A Equipment,
// A Termination, Cable ID, B Termination and End B Equipment columns.  A box's text is found
// anywhere in its column, literally (every character stands for itself), without regard to case.
// With "without equipment" checked the termination and cable ID boxes find only cables whose
// end(s) have no equipment.

inline constexpr int kCableFindBoxes = 5;

// The data field each box searches.
extern const std::array<QString, kCableFindBoxes> kCableFindFields;

// Whether a typed find text may be searched for: no control characters.
bool CabFindTextValid(const QString& text);

// The find buffer: per box its text, its criteria and its criteria without equipment.
class CableFinder {
public:
    struct Entry {
        QString text;
        QString criteria;
        QString criteriaNoEquip;
    };

    // Fills the box's entry for `text`.
    void setCriteria(int box, const QString& text);
    void clear(int box) { entries_.at(size_t(box)) = {}; }
    const Entry& entry(int box) const { return entries_.at(size_t(box)); }
    QString criteriaInUse(int box, bool withoutEquipment) const;

    // Key codes of a find step.
    enum Step { kFirst = 33, kLast = 34, kPrevious = 38, kNext = 40 };
    // Searches `finder` (a clone of the grid's recordset) from the record `current` (a bookmark;
    // empty: none) for the box's criteria; the found cable's G_TZZPC, or 0 when nothing matched
    // or the box has no criteria.
    qint32 find(dao::Recordset& finder, const QByteArray& current, int box, int step, bool withoutEquipment) const;

private:
    std::array<Entry, kCableFindBoxes> entries_;
};
