/*
 * Builds connection lists for one equipment, for the equipment in the drawing or for the whole
 * table, and then shows the connections report over them. SchemReports chooses by mode: mode 0
 * goes straight to SchemLocalCreate, while modes 1 and 2 pass through SchemListConnections with
 * its progress and Cancel box. Mode 1 hands its choice over through the TEQGPL column of TEQ,
 * which must be marked before the queries that filter on it run. The report is shown only after
 * the lists were made.
 */
#include "schematic/window/M_SchemReports.h"

#include <QPointer>
#include <QSet>
#include <QStringList>
#include <algorithm>

#include "core/FM_Cancel.h"
#include "core/M_XScreen.h"
#include "core/data/M_ErrorLog.h"
#include "core/data/StatusLine.h"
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
    // The set answers whether a key was met before, while the list keeps the keys in the order
    // they were found.
    QSet<qint32> seen;
    QStringList keys;
    // Walking a clone leaves the current record of the caller's recordset where it was.
    const dao::RecordsetPtr clone = rows.Clone();
    for (clone->MoveFirst(); !clone->EOF_(); clone->MoveNext())
        for (int col : {kColE0, kColE1, kColE2, kColE3, kColE4, kColE6, kColE5}) {
            // The field names are indexed by their distance from kColE2, so kColE2 itself reads
            // entry 0.
            const QVariant value = clone->Fields(kSchemSlotFields[col - kColE2]).Value();
            if (!value.isNull() && value.toInt() > 0 && !seen.contains(value.toInt())) {
                seen.insert(value.toInt());
                keys << QString::number(value.toInt());
            }
        }
    return keys;
}

// The run's progress on the status line and its Cancel box, which goes with it: the message
// loop turns at each share of lists written.
class ListProgress {
public:
    // At least 1, because step divides by the total.
    explicit ListProgress(size_t total) : total_(std::max<size_t>(total, 1))
    {
        XCancelBoxShow(QStringLiteral("Creating Connection Lists"), box_);
        XPrompt(false, QStringLiteral("Creating Connection Lists"));
    }
    // Being in the destructor, this removes the box on each way out, including an exception.
    ~ListProgress() { XCancelBoxUnload(box_); }
    ListProgress(const ListProgress&) = delete;
    ListProgress& operator=(const ListProgress&) = delete;

    // False once the user asked to stop.
    bool step(size_t listed)
    {
        // Whole percent, rounded down: 50 of 200 gives 25, 1 of 3 gives 33.
        XPromptPercent(qint16(listed * 100 / total_));
        return !XCancelBoxCancelled(box_);
    }

private:
    size_t total_;
    // Becomes null by itself if the box is destroyed elsewhere.
    QPointer<FM_Cancel> box_;
};

}  // namespace

bool SchemListConnections(dao::Database& db, const QString& selection, const QString& adjacency)
{
    // Read completely into memory first; the inner block then releases the recordset before
    // SchemListEach works on the same database.
    std::vector<SchemListedEquipment> equipment;
    {
        dao::RecordsetPtr rows = db.OpenRecordset(selection, dao::dbOpenForwardOnly, dao::dbReadOnly);
        for (; !rows->EOF_(); rows->MoveNext()) {
            const QVariant name = rows->Fields("TEQNA").Value();
            equipment.push_back({rows->Fields("G_TZZPC").Value().toInt(), name.isNull() ? QString() : name.toString()});
        }
    }
    // Leaves before the Cancel box is put up, so an empty choice shows no progress at all.
    if (equipment.empty())
        return false;
    ListProgress progress(equipment.size());
    // The callback's false, given once the user cancels, is the sign for SchemListEach to stop.
    const SchemListResult result =
        SchemListEach(db, equipment, adjacency, [&progress](size_t listed) { return progress.step(listed); });
    if (result == SchemListResult::Stopped)
        XPrompt(false, QStringLiteral("Connection lists cancelled: no list was made"));
    return result == SchemListResult::Listed;
}

// True means the report was shown. An unknown mode, an empty drawing, a cancelled run and a
// trapped exception all give false.
bool SchemReports(qint32 mode, bool detailed, dao::Database& db, dao::Recordset* drawingRows, qint32 equipment,
                  const QString& name)
{
    (void)detailed;  // both give the same report
    try {
        bool listed = false;
        if (mode == 0) {
            listed = SchemLocalCreate(-1, db, equipment, name);
        } else if (mode == 1) {
            // Beginning and end at once is how DAO shows an empty recordset.
            if (!drawingRows || (drawingRows->BOF() && drawingRows->EOF_()))
                return false;
            const QStringList drawn = DrawnEquipment(*drawingRows);
            // Clears the marks of an earlier run first, or equipment no longer drawn would be
            // listed too.
            db.Execute("UPDATE TEQ SET TEQGPL = 0", dao::dbFailOnError);
            // An empty list would give "IN ()", which is not valid SQL. With nothing marked, the
            // query below finds no equipment and the result is false.
            if (!drawn.isEmpty())
                db.Execute("UPDATE TEQ SET TEQGPL = 1 WHERE G_TZZPC IN (" + drawn.join(",") + ")", dao::dbFailOnError);
            listed = SchemListConnections(db, "SELECT G_TZZPC, TEQNA FROM TEQ WHERE TEQGPL = 1 ORDER BY TEQNA ASC",
                                          "T.REPC IN (SELECT G_TZZPC FROM TEQ WHERE TEQGPL = 1)");
        } else if (mode == 2) {
            listed = SchemListConnections(db, "SELECT G_TZZPC, TEQNA FROM TEQ ORDER BY TEQNA ASC", QString());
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
