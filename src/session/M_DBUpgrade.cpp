#include "session/M_DBUpgrade.h"

#include <QFileInfo>
#include <functional>
#include <span>
#include <vector>

#include "core/data/M_DBKit.h"
#include "core/M_DBUpgradeTables.h"
#include "core/data/M_ErrorLog.h"
#include "core/data/M_FileConnections.h"
#include "core/M_XScreen.h"
#include "labelrows/m_AdjList.h"
#include "labels/cid/M_SortFindDB.h"
#include "layouts/LayoutUpgrade.h"
#include "notes/m_noteit.h"
#include "platform/dao/Database.h"
#include "platform/vb/VbConvert.h"
#include "platform/vb/VbError.h"
#include "platform/prompts/UserAction.h"
#include "schematic/model/M_Schematic.h"
#include "signals/M_Signal.h"

namespace {

const QString kMarkerProperty = QStringLiteral("upg4_0");

void Status(const QString& text) { XPrompt(false, text); }

// Adds columns `first` to `last` (counted from 1) of a column list to `table`.
bool AddColumns(dao::Database& db, const QString& table, const DBUpgradeColumns& all, size_t first, size_t last)
{
    return DBFieldsCreate(db, table, std::span(all).subspan(first - 1, last - first + 1));
}

// One step of the upgrade: the status it shows, then what it does on the file, which every step
// shares open.  Every change of the schema makes SQLite read the whole schema again, and so does
// every opening of the file: the steps share one.
struct UpgradeStep {
    QString status;
    std::function<bool(dao::Database&)> run;
};

std::vector<UpgradeStep> UpgradeSteps(qint32 level)
{
    const auto table = [](const char* name) {
        return [name](dao::Database& db) {
            const QString table = QString::fromLatin1(name);
            return DBTableCreate(db, table, DBUpgradeTableColumns(table));
        };
    };
    const auto labelColumns = [](size_t first, size_t last) {
        return [first, last](dao::Database& db) {
            return AddColumns(db, QStringLiteral("A"), DBUpgradeLabelColumns(), first, last);
        };
    };
    // The defaults taken from program-wide settings are those of the moment the step runs.
    const auto systemColumns = [](size_t first, size_t last) {
        return [first, last](dao::Database& db) {
            return AddColumns(db, QStringLiteral("C"), DBUpgradeSystemColumns(), first, last);
        };
    };
    const QString data = QStringLiteral("Upgrading - Vosta Label Data");
    return {
        {data, labelColumns(1, 1)},
        {data + " - Connections #1",
         [labelColumns](dao::Database& db) {
             if (!labelColumns(2, 9)(db))
                 return false;
             SchemMakeLabelIndexes(db);
             return true;
         }},
        {data + " - Signals #1", table("SD_")},
        {data + " - Signals #2", table("SDP_")},
        {data + " - Signals #3", table("SDB_")},
        {data + " - Signals #4", [](dao::Database& db) { return SD_LoadCreateDefSigs(db); }},
        {data + " - NoteIts #1", table("NIL_")},
        {data + " - NoteIts #2", table("NOD_")},
        {data + " - NoteIts #3", table("NOP_")},
        {data + " - NoteIts #4", [](dao::Database& db) { return NI_InitPst(db); }},
        {data + " - Layouts #1", [level](dao::Database& db) { return LayoutUpgrade(db, level); }},
        {data + " - System Data #1", systemColumns(1, 3)},
        {data + " - System Data #2", systemColumns(4, 10)},
        {data + " - System Data #3", systemColumns(11, 21)},
        // Shown on the way to the next status only.
        {QStringLiteral("Upgrading - Schematic System Data"), [](dao::Database&) { return true; }},
        {data + " - System Data #4", systemColumns(22, 33)},
        {data + " - System Data #5", systemColumns(34, 46)},
        {data + " - System Data #6", systemColumns(47, 50)},
        {data + " - System Data #7", systemColumns(51, 60)},
        {data + QStringLiteral(" - Zepora™ from Corvanta® #1"), table("S_C_H_")},
        {data + QStringLiteral(" - Zepora™ from Corvanta® #2"), table("TSER")},
        {data + " - Equipment #1", table("TEQ")},
        {data + " - QZF/Equipment #1",
         [table, systemColumns](dao::Database& db) { return table("TEAL_")(db) && systemColumns(61, 64)(db); }},
        {QStringLiteral("Upgrading - Search/Sort Data"),
         [](dao::Database& db) { return DBFieldsCreate(db, QStringLiteral("C"), GetSortDB_Columns()); }},
        {QStringLiteral("Upgrading - Wiring Data"), table("TWIRPRTWIR")},
    };
}

// Every step on the open file; the first that fails ends the run, keeping what the steps before
// it did.
bool RunSteps(dao::Database& db, qint32 level)
{
    for (const UpgradeStep& step : UpgradeSteps(level)) {
        Status(step.status);
        if (!step.run(db))
            return false;
    }
    return true;
}

bool RunSteps(const QString& path, qint32 level)
{
    {
        dao::DatabasePtr db = FileConnection(path, FileUse::Alone);
        if (!RunSteps(*db, level))
            return false;
        db->Close();
    }
    // The adjacency table can be rebuilt later from the labels: its failure does not stop the upgrade.
    if (!EAL_ReBuildAdjListDB(path))
        ELogStatus(path + ": Failed to Rebuild QZF DATA  - DBUpgrade");
    return DBPropertyCreate(path, kMarkerProperty, QString::fromLatin1(kDBUpgradeMarker));
}

}  // namespace

bool DBUpgradeDone(dao::Database& db)
{
    try {
        return db.Properties(kMarkerProperty)->Value().toString() == QLatin1String(kDBUpgradeMarker);
    } catch (const VbError&) {
        return false;
    }
}

bool DBUpgradeNew(dao::Database& db)
{
    Status(QStringLiteral("Upgrading Database"));
    if (!RunSteps(db, 0))
        return false;
    if (!EAL_ReBuildAdjList(&db))
        ELogStatus(db.Name() + ": Failed to Rebuild QZF DATA  - DBUpgrade");
    return DBPropertyCreate(db, kMarkerProperty, QString::fromLatin1(kDBUpgradeMarker));
}

qint32 DBUpgradeLevel(const QString& marker) { return CLng(Val(marker.right(3))); }

bool DBUpgrade(const QString& path)
{
    const UserAction action(QStringLiteral("Upgrade Database"));
    SetUserActionObject(QFileInfo(path).fileName());
    try {
        Status(QStringLiteral("Upgrading Database"));
        QString marker;
        const bool marked = DBPropertyGet(path, kMarkerProperty, marker);
        if (marked && marker == QLatin1String(kDBUpgradeMarker)) {
            Status(QString());
            return true;
        }
        if (!RunSteps(path, marked ? DBUpgradeLevel(marker) : 0))
            return false;
        Status(QString());
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("DBUpgrade"));
        return false;
    }
}
