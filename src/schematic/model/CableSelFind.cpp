/*
 * Builds the LIKE criteria of the find boxes and runs them against a recordset. setCriteria()
 * stores a box's criteria with and without the equipment condition, criteriaInUse() picks one of
 * the two, and find() runs it and turns the match into a cable key. Both constant arrays are
 * indexed by box number, so their orders must stay in step.
 */
#include "schematic/model/CableSelFind.h"

#include "core/data/M_XStrings.h"
#include "platform/dao/Recordset.h"

const std::array<QString, kCableFindBoxes> kCableFindFields{"TEQ.TEQNA", "LZZAD", "LZZIC", "LZZBD", "TEQ_A.TEQNA"};

namespace {

// What the termination and cable ID boxes add to their criteria to find only cables without
// equipment at the end(s) they name.
const std::array<QString, kCableFindBoxes> kWithoutEquipment{
    QString(), " AND (LZZAPPI <= 0)", " AND (LZZAPPI <= 0) AND (LZZBPPI <= 0)", " AND (LZZBPPI <= 0)", QString()};

}  // namespace

bool CabFindTextValid(const QString& text)
{
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control)
            return false;
    return true;
}

void CableFinder::setCriteria(int box, const QString& text)
{
    Entry& entry = entries_.at(size_t(box));
    entry.text = text;
    // The text is made literal before the outer asterisks go on, so only those act as wildcards:
    // X1 in box 1 gives LZZAD like '*X1*'.
    entry.criteria = kCableFindFields[size_t(box)] + " like '*" + XStrSQLQuote(LikeLiteral(text)) + "*'";
    entry.criteriaNoEquip = entry.criteria + kWithoutEquipment[size_t(box)];
}

QString CableFinder::criteriaInUse(int box, bool withoutEquipment) const
{
    const Entry& e = entry(box);
    return withoutEquipment ? e.criteriaNoEquip : e.criteria;
}

qint32 CableFinder::find(dao::Recordset& finder, const QByteArray& current, int box, int step,
                         bool withoutEquipment) const
{
    const QString criteria = criteriaInUse(box, withoutEquipment);
    if (criteria.isEmpty())
        return 0;
    // Previous and next search from the finder's own position, which need not be the caller's
    // record.
    if (!current.isEmpty())
        finder.setBookmark(current);
    switch (step) {
    case kPrevious:
        finder.FindPrevious(criteria);
        break;
    case kNext:
        finder.FindNext(criteria);
        break;
    case kLast:
        finder.FindLast(criteria);
        break;
    default:
        finder.FindFirst(criteria);
        break;
    }
    if (finder.NoMatch())
        return 0;
    const QVariant key = finder.Fields("G_TZZPC").Value();
    return key.isNull() ? 0 : key.toInt();
}
