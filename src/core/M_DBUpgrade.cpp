/*
 * Upgrades a database file by adding tables and columns in a fixed order and then marking it with
 * a property. DBUpgrade returns at once when the file already carries the current marker;
 * otherwise RunSteps goes through the steps, each reporting its progress through Status. The first
 * required step that returns false ends the run before the marker is written, and an exception is
 * logged and also gives false. Finished steps are not undone here, so the next call starts again
 * from the first step on a file that may already hold part of the changes.
 */
#include "core/M_DBUpgrade.h"

#include <span>

#include "core/M_DBKit.h"
#include "core/M_DBUpgradeTables.h"
#include "core/M_ErrorLog.h"
#include "core/M_XScreen.h"
#include "labels/cid/M_SortFindDB.h"
#include "layouts/LayoutUpgrade.h"
#include "notes/m_noteit.h"
#include "platform/vb/VbConvert.h"
#include "schematic/model/m_AdjList.h"
#include "signals/M_Signal.h"

namespace {

// Files are recognised by this property name; under another name an upgraded file would look
// unmarked and go through the steps again at level 0.
const QString kMarkerProperty = QStringLiteral("upg4_0");

void Status(const QString& text)
{
    XPrompt(false, text);
}

// Columns `first` to `last` (counted from 1) of a list.
std::span<const DBUpgradeColumn> Columns(const DBUpgradeColumns& all, size_t first, size_t last)
{
    // Columns 4 to 10 start at offset 3 and number 10 - 4 + 1 = 7. `first` must be at least 1 and
    // `last` within the list. The span only points into `all`, so the list must outlive it.
    return std::span(all).subspan(first - 1, last - first + 1);
}

bool AddLabelColumns(const QString& path)
{
    const DBUpgradeColumns label = DBUpgradeLabelColumns();
    Status(QStringLiteral("Upgrading - Vosta Label Data"));
    if (!DBUpgradeColumnsAdd(path, QStringLiteral("A"), Columns(label, 1, 1)))
        return false;
    Status(QStringLiteral("Upgrading - Vosta Label Data - Connections #1"));
    return DBUpgradeColumnsAdd(path, QStringLiteral("A"), Columns(label, 2, 9));
}

bool AddSignals(const QString& path)
{
    Status(QStringLiteral("Upgrading - Vosta Label Data - Signals #1"));
    if (!DBUpgradeTableCreate(path, QStringLiteral("SD_")))
        return false;
    Status(QStringLiteral("Upgrading - Vosta Label Data - Signals #2"));
    if (!DBUpgradeTableCreate(path, QStringLiteral("SDP_")))
        return false;
    Status(QStringLiteral("Upgrading - Vosta Label Data - Signals #3"));
    if (!DBUpgradeTableCreate(path, QStringLiteral("SDB_")))
        return false;
    Status(QStringLiteral("Upgrading - Vosta Label Data - Signals #4"));
    // Comes last, when the three tables above have been created.
    return SD_LoadCreateDefSigs(path);
}

bool AddNotes(const QString& path)
{
    Status(QStringLiteral("Upgrading - Vosta Label Data - NoteIts #1"));
    if (!DBUpgradeTableCreate(path, QStringLiteral("NIL_")))
        return false;
    Status(QStringLiteral("Upgrading - Vosta Label Data - NoteIts #2"));
    if (!DBUpgradeTableCreate(path, QStringLiteral("NOD_")))
        return false;
    Status(QStringLiteral("Upgrading - Vosta Label Data - NoteIts #3"));
    if (!DBUpgradeTableCreate(path, QStringLiteral("NOP_")))
        return false;
    Status(QStringLiteral("Upgrading - Vosta Label Data - NoteIts #4"));
    return NI_InitPst(path);
}

// Columns 1 to 60 of the system record, in the groups the status line names.
bool AddSystemColumns(const QString& path)
{
    const DBUpgradeColumns system = DBUpgradeSystemColumns();
    // Each group begins one past the end of the one before it, so no column is missed or added
    // twice. Columns 61 to 64 of the same list are left to AddSchematicAndEquipment.
    const struct {
        const char* status;
        size_t first;
        size_t last;
    } groups[] = {
        {"Upgrading - Vosta Label Data - System Data #1", 1, 3},
        {"Upgrading - Vosta Label Data - System Data #2", 4, 10},
        {"Upgrading - Vosta Label Data - System Data #3", 11, 21},
        {"Upgrading - Vosta Label Data - System Data #4", 22, 33},
        {"Upgrading - Vosta Label Data - System Data #5", 34, 46},
        {"Upgrading - Vosta Label Data - System Data #6", 47, 50},
        {"Upgrading - Vosta Label Data - System Data #7", 51, 60},
    };
    for (const auto& group : groups) {
        // Tied to the group's first column, so it has to follow if the groups are divided
        // differently.
        if (group.first == 22)
            Status(QStringLiteral("Upgrading - Schematic System Data"));
        Status(QString::fromLatin1(group.status));
        if (!DBUpgradeColumnsAdd(path, QStringLiteral("C"), Columns(system, group.first, group.last)))
            return false;
    }
    return true;
}

bool AddSchematicAndEquipment(const QString& path)
{
    Status(QStringLiteral("Upgrading - Vosta Label Data - Zepora™ from Corvanta® #1"));
    if (!DBUpgradeTableCreate(path, QStringLiteral("S_C_H_")))
        return false;
    Status(QStringLiteral("Upgrading - Vosta Label Data - Zepora™ from Corvanta® #2"));
    if (!DBUpgradeTableCreate(path, QStringLiteral("TSER")))
        return false;
    Status(QStringLiteral("Upgrading - Vosta Label Data - Equipment #1"));
    if (!DBUpgradeTableCreate(path, QStringLiteral("TEQ")))
        return false;
    Status(QStringLiteral("Upgrading - Vosta Label Data - QZF/Equipment #1"));
    if (!DBUpgradeTableCreate(path, QStringLiteral("TEAL_")))
        return false;
    // The rest of the system record, after the 60 columns of AddSystemColumns. If the list is a
    // temporary, it lives until this call returns, so the span into it stays valid throughout.
    return DBUpgradeColumnsAdd(path, QStringLiteral("C"), Columns(DBUpgradeSystemColumns(), 61, 64));
}

bool AddSortFindAndWiring(const QString& path)
{
    Status(QStringLiteral("Upgrading - Search/Sort Data"));
    if (!GetSortDB_Upgrade(path))
        return false;
    Status(QStringLiteral("Upgrading - Wiring Data"));
    return DBUpgradeTableCreate(path, QStringLiteral("TWIRPRTWIR"));
}

// Every step; the first that fails ends the run.
bool RunSteps(const QString& path, qint32 level)
{
    // The || stops at the first failure, so the order of the calls is the order of the steps and
    // no later one runs after a failed one.
    if (!AddLabelColumns(path) || !AddSignals(path) || !AddNotes(path))
        return false;
    Status(QStringLiteral("Upgrading - Vosta Label Data - Layouts #1"));
    // The only step that is given the level; the others do the same whatever marker the file had.
    if (!LayoutUpgrade(path, level))
        return false;
    if (!AddSystemColumns(path) || !AddSchematicAndEquipment(path) || !AddSortFindAndWiring(path))
        return false;
    // The adjacency table can be rebuilt later from the labels: its failure does not stop the upgrade.
    if (!EAL_ReBuildAdjListDB(path))
        ELogStatus(path + ": Failed to Rebuild QZF DATA  - DBUpgrade");
    // Written last, so that a file carries the current marker only after the required steps have
    // succeeded. If writing it fails, the upgrade counts as failed and is run again next time.
    return DBPropertyCreate(path, kMarkerProperty, QString::fromLatin1(kDBUpgradeMarker));
}

}  // namespace

qint32 DBUpgradeLevel(const QString& marker)
{
    // The level is the number in the last three characters: a marker ending in "012" gives 12. Val
    // reads text that does not start with a number as 0, the same level as a file with no marker.
    return CLng(Val(marker.right(3)));
}

bool DBUpgrade(const QString& path)
{
    try {
        Status(QStringLiteral("Upgrading Database"));
        QString marker;
        const bool marked = DBPropertyGet(path, kMarkerProperty, marker);
        // Tests for the very same marker, not for a level; a file with a different one goes
        // through every step.
        if (marked && marker == QLatin1String(kDBUpgradeMarker))
            return true;
        if (!RunSteps(path, marked ? DBUpgradeLevel(marker) : 0))
            return false;
        Status(QString());
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("DBUpgrade"));
        return false;
    }
}
