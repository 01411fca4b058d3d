#include "equipment/EquipmentCommands.h"

#include "core/ChildCommands.h"
#include "core/data/M_ErrorLog.h"
#include "core/data/M_SQL.h"
#include "core/data/M_XStrings.h"
#include "labelrows/M_LabelWrite.h"
#include "platform/dao/DaoConstants.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"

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

// Every label end on the item gets equipment 0 and an empty note, its termination text kept,
// within the caller's transaction; the label writer makes those cables' adjacency rows anew, so
// none names the item any more.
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

}  // namespace

QString EQ_NewEquipmentName(const QString& typed)
{
    QString name = typed.left(kEquipmentNameLength);
    XStrFilterInvalid(name, true);
    return name.trimmed();
}

bool EQ_DeleteEquipment(dao::Database& db, qint16 slot, const std::vector<EquipmentDeletion>& items, SyncCounters& sync)
{
    if (items.empty())
        return true;
    try {
        db.atomically([&](dao::Connection&) {
            for (const EquipmentDeletion& item : items) {
                db.Execute(gSQL_DelByPC2("TEQ", item.PC), dao::dbFailOnError);
                unlinkEquipment(db, slot, item.PC, sync);
            }
        });
        for (const EquipmentDeletion& item : items)
            SYNC_Bump(item.Connections > 0 ? kSyncEquipDeleted | kSyncLabelFields : kSyncEquipDeleted, slot, sync);
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, CommandSource("f_equipment", Command::RecordDelete));
        return false;
    }
}
