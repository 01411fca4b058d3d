/*
 * Opens the editor, one window per library, and fills it. CCDB_ShowEditor reuses a window that is
 * still open; the window itself calls CCDB_LibraryLoad for titles and presets and CCDB_CabConsLoad
 * for the entries. Both loaders log an exception and return false.
 */
#include "librarywin/editor/M_CCDBEditor.h"

#include <QComboBox>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTabWidget>

#include "core/data/M_ErrorLog.h"
#include "core/M_SlotDatabase.h"
#include "library/M_CCDB.h"
#include "library/M_CCDBLists.h"
#include "librarywin/editor/F_CabCon.h"
#include "platform/dao/Recordset.h"
#include "platform/ui/DataControl.h"

// The library editor opened and filled: its presets, its captions and its entry list.

namespace {

// The first preset text of `kind`, empty when there is none, followed by a line break.
QString PresetText(qint16 kind)
{
    const dao::RecordsetPtr rows =
        gLibDB->OpenRecordset("SELECT CCDCU FROM TCCDPST WHERE CCDPSTM = " + QString::number(kind), dao::dbOpenSnapshot,
                              dao::dbForwardOnly | dao::dbReadOnly);
    // CCDB_ListItems drops text after the last separator, so the added break keeps the last line:
    // "A\r\nB" gives A and B. A missing preset gives one empty item.
    return (rows->EOF_() ? QString() : rows->Fields(0).Value().toString()) + QStringLiteral("\r\n");
}

bool PresetComboFill(QComboBox& combo, qint16 kind)
{
    if (!CCDB_ListBoxFill(combo, PresetText(kind)))
        return false;
    // Filling an empty combo makes its first item current, which would look like a choice already
    // made.
    combo.setCurrentIndex(-1);
    return true;
}

}  // namespace

bool CCDB_ShowEditor(qint16 kind)
{
    if (!gLibReady)
        return false;
    // Other kinds open nothing, yet count as success.
    if (kind != 1 && kind != 2)
        return true;
    QPointer<QWidget>& form = kind == 1 ? gCableLibForm : gConnLibForm;
    if (!form)
        form = new F_CabCon(kind == 1);
    LibraryWindowShow(*form);
    return true;
}

bool CCDB_LibraryLoad(F_CabCon& window)
{
    try {
        window.CaptStr = window.CableMode ? "Cable Library" : "Connector Library";
        // The doubled ampersand shows as one; a single one would mark a shortcut key.
        window.C1Tab_CabCon->setTabText(
            0, window.CableMode ? "Cable Selection && General Data" : "Connector Selection && General Data");
        window.C1Tab_CabCon->setTabText(2,
                                        window.CableMode ? "Conductors/Pairs Data" : "Pins and Internal Connections");
        // Cables use preset kinds 0 and 1, connectors 10 and 11, the lower for the technical data
        // page. If the first list fails, the second is not filled.
        const qint16 first = window.CableMode ? 0 : 10;
        return PresetComboFill(*window.Cmb_Presets[0], first) && PresetComboFill(*window.Cmb_Presets[1], first + 1);
    } catch (const std::exception& error) {
        ELogTrapped(error, "CCDB_LibraryLoad");
        return false;
    }
}

bool CCDB_CabConsLoad(F_CabCon& window, qint32 key)
{
    try {
        FileDataControlSet(*window.Dat_Labs, gLibPath);
        window.Dat_Labs->RecordSource = "SELECT * FROM " + window.tableName() + " ORDER BY CCDD";
        window.Dat_Labs->Refresh();
        QListWidget& list = *window.lst_CabCon;
        {
            // Clearing would otherwise report a row change and run lst_CabCon_Click in the middle
            // of the load.
            const QSignalBlocker quiet(list);
            list.clear();
        }
        window.CurrListIndex = -1;
        const dao::RecordsetPtr rows = window.Dat_Labs->Recordset();
        if (!rows)
            return false;
        int found = -1;
        // Walking a clone leaves the data control on its own record.
        const dao::RecordsetPtr copy = rows->Clone();
        if (copy->RecordCount() > 0)
            for (copy->MoveFirst(); !copy->EOF_(); copy->MoveNext()) {
                const qint32 entry = copy->Fields("CCDPC").Value().toInt();
                auto* item = new QListWidgetItem(copy->Fields("CCDD").Value().toString(), &list);
                item->setData(Qt::UserRole, entry);
                // The item was just appended, so its row is the last one.
                if (entry == key)
                    found = list.count() - 1;
            }
        // Selected only once the list is complete, because this runs lst_CabCon_Click. An unknown
        // key leaves no row selected, and the caller picks one.
        if (found >= 0)
            list.setCurrentRow(found);
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "CCDB_CabConsLoad");
        return false;
    }
}
