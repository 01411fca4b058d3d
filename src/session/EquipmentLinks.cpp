#include "session/EquipmentLinks.h"

#include <vector>

#include "equipment/EquipmentCommands.h"
#include "labels/grid/M_LabelWrite.h"
#include "platform/dao/DaoConstants.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "schematic/model/M_SchemQueries.h"

namespace {

// A cable end's equipment field and the note on the equipment's port.
struct CableEnd {
    const char* link;
    const char* note;
};
constexpr CableEnd kCableEnds[] = {{"LZZAPPI", "LZZAPNO"}, {"LZZBPPI", "LZZBPNO"}};

std::vector<qint32> labelsOnEnd(dao::Database& db, const CableEnd& end, qint32 pc)
{
    std::vector<qint32> keys;
    const dao::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("SELECT G_TZZPC FROM A WHERE %1 = ?").arg(end.link),
                                                  dao::dbOpenSnapshot, 0, {pc});
    for (; !rs->EOF_(); rs->MoveNext())
        keys.push_back(rs->Fields(0).Value().toInt());
    return keys;
}

// Every label end on the item gets equipment 0 and an empty note, its termination text kept; the
// label writer rewrites those cables' adjacency rows, so none names the item any more.
void unlinkEquipment(dao::Database& db, qint16 slot, qint32 pc, SyncCounters& sync)
{
    LabelWriter writer(db, slot, LabelUniqueRule::Keep);
    for (const CableEnd& end : kCableEnds) {
        LabelChange change;
        change.Assignments = QStringLiteral("%1 = 0, %2 = ''").arg(end.link, end.note);
        change.Condition = QStringLiteral("%1 = ?").arg(end.link);
        change.ConditionBound = {pc};
        writer.write(change, labelsOnEnd(db, end, pc));
    }
    writer.finish(sync);
}

bool equipmentInSchematic(qint16 slot, qint32 pc, bool& found)
{
    qint16 shown = 0;
    const bool answered = IsEquipInSchem(slot, pc, shown);
    found = shown != 0;
    return answered;
}

void schematicEquipmentDeleted(qint16 slot)
{
    if (SchemDrawingView* schematic = SchemWindowOfSlot(slot))
        schematic->ISchemEquipDeleted = -1;
}

}  // namespace

void SessionInstallEquipmentLinks()
{
    EQ_SetLinkHooks({unlinkEquipment, equipmentInSchematic, schematicEquipmentDeleted});
}
