/*
 * Fetches the cables a stored drawing uses in one query and answers the painter's questions about
 * a cable from that hash, without going back to the database. SchemReadDrawnCables must therefore
 * run first, and again once the stored drawing changes. Both lookups reset their outputs and
 * return true even for a key that is not in the hash, so a caller tells an unknown cable by the
 * outputs alone.
 */
#include "schematic/model/M_SchemDraw.h"

#include <QStringList>

#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "schematic/model/M_SchemRows.h"

QString SchemDrawnKeys(std::initializer_list<int> cols)
{
    QStringList drawn;
    for (const int col : cols)
        drawn << "SELECT " + QString(kSchemSlotFields[col - kColE2]) + " FROM S_C_H_";
    return drawn.join(" UNION ");
}

SchemCables SchemReadDrawnCables(dao::Database& db)
{
    dao::RecordsetPtr rows = db.OpenRecordset(
        "SELECT G_TZZPC, LZZPDIR, LZZST, LZZEXCL_T, LZZAPPI, LZZBPPI, LZZIC, LZZAD, LZZBD FROM A WHERE G_TZZPC IN ("
            + SchemDrawnKeys({kColE2E1, kColE1E3, kColE1E0, kColE0E4, kColE5E4, kColE4E6}) + ")",
        dao::dbOpenForwardOnly, dao::dbReadOnly);
    SchemCables cables;
    for (; !rows->EOF_(); rows->MoveNext()) {
        const auto number = [&](int field) { return rows->Fields(field).Value().toInt(); };
        const auto text = [&](int field) { return rows->Fields(field).Value().toString(); };
        // The positions follow the SELECT list and the members of SchemCable: field 1, LZZPDIR,
        // becomes flow and field 6, LZZIC, becomes id.
        cables.insert(number(0), {number(1), number(2), number(3), number(4), number(5), text(6), text(7), text(8)});
    }
    return cables;
}

bool GetRsCableFlow(qint32 cable, const SchemCables& cables, qint32& style, qint32& signal, qint32& excluded)
{
    style = signal = excluded = 0;
    const auto found = cables.constFind(cable);
    if (found == cables.cend())
        return true;
    style = found->flow == 0 ? 2 : (found->flow == 1 || found->flow == 2) ? 1 : found->flow;
    signal = found->signal;
    excluded = found->excluded;
    return true;
}

bool GetCableData(qint32 cable, const SchemCables& cables, qint32 left, QString& t1, QString& id, QString& t2,
                  qint32 right)
{
    t1.clear();
    id.clear();
    t2.clear();
    const auto found = cables.constFind(cable);
    if (found == cables.cend())
        return true;
    id = found->id;
    const auto orient = [&](qint32 end, QString& near, QString& far) {
        if (found->endA == end) {
            near = found->termA;
            far = found->termB;
        } else if (found->endB == end) {
            near = found->termB;
            far = found->termA;
        }
    };
    // With ends A = 7 and B = 9, left = 0 and right = 7, t2 gets A's termination and t1 gets B's;
    // an equipment at neither end leaves both empty.
    if (left > 0)
        orient(left, t1, t2);
    else if (right > 0)
        orient(right, t2, t1);
    return true;
}
