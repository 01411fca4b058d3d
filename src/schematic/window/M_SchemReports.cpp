#include "schematic/window/M_SchemReports.h"

#include <QSet>
#include <QStringList>

#include "core/data/M_ErrorLog.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "reports/m_reportsv2.h"
#include "schematic/model/M_SchemConnList.h"
#include "schematic/model/M_SchemRows.h"

namespace {

constexpr qint16 kConnectionsReport = 5;

// The equipment of every slot of the drawing, each once.
QStringList DrawnEquipment(dao::Recordset& rows)
{
    QSet<qint32> seen;
    QStringList keys;
    const dao::RecordsetPtr clone = rows.Clone();
    for (clone->MoveFirst(); !clone->EOF_(); clone->MoveNext())
        for (int col : {kColE0, kColE1, kColE2, kColE3, kColE4, kColE6, kColE5}) {
            const QVariant value = clone->Fields(kSchemSlotFields[col - kColE2]).Value();
            if (!value.isNull() && value.toInt() > 0 && !seen.contains(value.toInt())) {
                seen.insert(value.toInt());
                keys << QString::number(value.toInt());
            }
        }
    return keys;
}

// Lists every equipment of `selection` (G_TZZPC and TEQNA in name order) after one another.
bool ListEach(dao::Database& db, const QString& selection)
{
    dao::RecordsetPtr equipment = db.OpenRecordset(selection, dao::dbOpenSnapshot);
    if (equipment->EOF_())
        return false;
    qint16 clear = -1;
    for (; !equipment->EOF_(); equipment->MoveNext()) {
        const QVariant name = equipment->Fields("TEQNA").Value();
        if (!SchemLocalCreate(clear, db, equipment->Fields("G_TZZPC").Value().toInt(),
                              name.isNull() ? QString() : name.toString()))
            return false;
        clear = 0;
    }
    return true;
}

}  // namespace

bool SchemReports(qint32 mode, bool detailed, dao::Database& db, dao::Recordset* drawingRows, qint32 equipment,
                  const QString& name)
{
    (void)detailed;  // both give the same report
    try {
        bool listed = false;
        if (mode == 0) {
            listed = SchemLocalCreate(-1, db, equipment, name);
        } else if (mode == 1) {
            if (!drawingRows || (drawingRows->BOF() && drawingRows->EOF_()))
                return false;
            const QStringList drawn = DrawnEquipment(*drawingRows);
            db.Execute("UPDATE TEQ SET TEQGPL = 0", dao::dbFailOnError);
            if (!drawn.isEmpty())
                db.Execute("UPDATE TEQ SET TEQGPL = 1 WHERE G_TZZPC IN (" + drawn.join(",") + ")", dao::dbFailOnError);
            listed = ListEach(db, "SELECT * FROM TEQ WHERE TEQGPL = 1 ORDER BY TEQNA ASC");
        } else if (mode == 2) {
            listed = ListEach(db, "SELECT * FROM TEQ ORDER BY TEQNA ASC");
        }
        if (!listed)
            return false;
        Rept_Show(db.Name(), kConnectionsReport, {}, {}, {}, {}, {}, nullptr);
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, " M_Schematic - SchemReports");
        return false;
    }
}
