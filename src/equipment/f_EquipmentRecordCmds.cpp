/*
 * Switches edit mode and adds, copies and deletes equipment for the equipment window. Delete works
 * in two stages: chooseDeletions goes through the current or highlighted rows, asks about
 * connected items and collects their keys, and only then are they deleted in one call. Add asks
 * for a name, creates the record, reads the list again and looks for the new row by its key. Each
 * command catches its own errors, so the helpers it calls, EQ_WindowDatabase among them, may
 * throw.
 */
#include "equipment/EquipmentCommands.h"

#include <QPointer>
#include <QStringList>
#include <optional>

#include "core/ChildCommands.h"
#include "core/data/M_ErrorLog.h"
#include "core/M_PopupMenus.h"
#include "core/data/M_SlotRecord.h"
#include "core/data/M_System.h"
#include "core/M_XScreen.h"
#include "equipment/f_Equipment.h"
#include "equipment/m_equipment.h"
#include "platform/dao/DaoErrors.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControl.h"
#include "platform/prompts/Prompts.h"
#include "platform/vb/VbError.h"

// The Equipment window's record commands, which work on its grid and its data control.

namespace {

// The grid's floating editor, which edit mode uses.
constexpr int kMarqueeFloatingEditor = 6;
// The popup list is created at this size; entries without a caption stay empty.
constexpr qint32 kPopupItems = 16;

// Whether the slot's open schematic shows the item: false with none open.  False after a logged
// failure.
bool equipmentInSchematic(qint16 slot, qint32 pc, bool& shown)
{
    // Set first so the caller has a defined answer on every path. The return value tells only
    // whether the check worked; having no open schematic counts as a check that worked.
    shown = false;
    const SlotSchematicView* schematic = SlotSchematicOf(slot);
    return !schematic || schematic->showsEquipment(pc, shown);
}

// The question before a connected item of equipment goes.
QString deleteQuestion(const QString& name, const EquipConnects& counts, bool inSchematic)
{
    const QString crlf = QStringLiteral("\r\n");
    QString text;
    // The text is used only for items with connections, so an item that is in the schematic but
    // has none goes without this warning.
    if (inSchematic)
        text = name + crlf + "Is shown in the current schematic." + crlf
               + "The Schematic will be redrawn if it is Deleted." + crlf + crlf;
    return text + name + crlf + "Has the following connections:" + crlf + crlf + "Inputs: "
           + QString::number(counts.Inputs) + ",   Outputs: " + QString::number(counts.Outputs) + ",   Bi-Directional: "
           + QString::number(counts.BiDir) + crlf + crlf + "Delete " + name + " and its Connections? " + crlf + crlf;
}

// Which rows the delete goes through: the current one, or the highlighted ones; nullopt when the
// user chose neither.
std::optional<bool> askDeleteHighlighted(DBGrid& grid)
{
    const int highlighted = grid.SelBookmarks().Count();
    QStringList captions(kPopupItems);
    captions[0] = QStringLiteral("Delete Current Equipment");
    captions[1] = "Delete Highlighted Equipment (" + QString::number(highlighted) + ")";
    // The last argument is a bit mask of the items that can be chosen: 3 allows both, 1 only the
    // current row when nothing is highlighted.
    const qint16 choice = PopupMenuList(captions, highlighted > 0 ? 3 : 1);
    if (choice != 0 && choice != 1)
        return std::nullopt;
    // The second question comes from two items upwards; a single highlighted one goes straight on.
    if (choice == 1 && highlighted > 1
        && MsgBox("Please confirm you wish to DELETE HIGHLIGHTED EQUIPMENT, " + QString::number(highlighted)
                      + " Items of Equipment.",
                  vb::vbYesNo | vb::vbCritical, QStringLiteral("Delete ALL EQUIPMENT"))
               != vb::vbYes)
        return std::nullopt;
    // False is a real choice here, the current row. The caller must therefore test whether there
    // is a value, not what the value is.
    return choice == 1;
}

// Goes through the rows to delete, asking about each connected one; the items the user let go.
// Stops at a Cancel, at the cancel box or when a check fails.
std::vector<EquipmentDeletion> chooseDeletions(f_Equipment& window, bool highlighted, QPointer<FM_Cancel>& box)
{
    DBGrid& grid = *window.tdbg_Equip;
    dao::Database& db = EQ_WindowDatabase(window);
    const dao::RecordsetPtr rows = window.dat_equip->Recordset()->Clone();
    std::vector<EquipmentDeletion> chosen;
    bool more = true;
    while (more && !XCancelBoxCancelled(box)) {
        QByteArray bookmark = grid.Bookmark();
        if (highlighted) {
            if (grid.SelBookmarks().Count() == 0)
                break;
            // The front entry is taken and removed each time, so index 0 is the next row and the
            // highlights are used up along the way. The flag for another round is set at once,
            // before a continue further down could skip it.
            bookmark = grid.SelBookmarks().Item(0);
            grid.SelBookmarks().Remove(0);
            more = grid.SelBookmarks().Count() > 0;
        } else {
            // The current row needs a single round, however that round ends.
            more = false;
        }
        // Only the clone moves; the grid stays on its row while the questions are asked.
        rows->setBookmark(bookmark);
        QVariant nameValue;
        qint32 pc = 0;
        try {
            nameValue = rows->Fields("TEQNA").Value();
            pc = rows->Fields("G_TZZPC").Value().toInt();
        } catch (const VbError& error) {
            // Deleted by another program since the list was read: already gone, as asked.
            if (error.Number != dao::err::RecordDeleted)
                throw;
            continue;
        }
        const QString name = nameValue.isNull() ? QString() : nameValue.toString();
        XPrompt(false, "Checking: " + name + "'s connections");
        EquipConnects counts;
        if (!EQ_CountEquipConnects(db, pc, counts.Inputs, counts.Outputs, counts.BiDir))
            break;
        // The slot's schematic draws its equipment anew at its next activation when one it shows
        // goes, whether or not the item has connections.
        XPrompt(false, "Checking if " + name + " is in a Zepora");
        bool inSchematic = false;
        if (!equipmentInSchematic(window.IMyIndex, pc, inSchematic))
            break;
        if (inSchematic)
            SlotSchematicOf(window.IMyIndex)->equipmentDeleted();
        if (counts.total() > 0) {
            // The cancel box is down while the question is open and is put back before the answer
            // is acted on, so the rows that follow can be stopped again.
            XCancelBoxUnload(box);
            const int answer =
                MsgBox(deleteQuestion(name, counts, inSchematic), vb::vbYesNoCancel, QStringLiteral("Confirm Delete"));
            XCancelBoxShow(QStringLiteral("Delete"), box);
            // Cancel ends the whole walk, whereas No leaves out this one item and goes on to the
            // next.
            if (answer == vb::vbCancel)
                break;
            if (answer == vb::vbNo)
                continue;
        }
        XPrompt(false, "Deleting: " + name + " and its connections");
        // Nothing is deleted yet in spite of the prompt; the item is only noted for
        // EQ_DeleteEquipment.
        chosen.push_back({pc, name, counts.total()});
    }
    // After a stop this still holds the items chosen before it, and EQCmd_Delete goes on to delete
    // those.
    return chosen;
}

// The typed name of a new item; empty when it is to be left.
QString askNewName(f_Equipment& window, bool copy)
{
    const QString prompt =
        copy ? QStringLiteral("Add Copy of existing Equipment") : QStringLiteral("Add New Equipment");
    // A copy offers the current item's name as a start for typing. A new item, or a copy without a
    // current item, starts with an empty box.
    const EquipmentCurrent& current = window.model().current();
    const QString proposed = copy && current.pc > 0 ? current.name : QString();
    return EQ_NewEquipmentName(XNameInputBox(prompt, QStringLiteral("New Equipment"), proposed, kEquipmentNameLength));
}

}  // namespace

// The reference stays good after the local pointer is gone for as long as the data control keeps
// its database. Without a database it throws the VB error for an unset object, so it has to be
// called inside a try.
dao::Database& EQ_WindowDatabase(f_Equipment& window)
{
    const dao::DatabasePtr db = window.dat_equip->Database();
    if (!db)
        throw VbError(vbErr::ObjectVariableNotSet);
    return *db;
}

// Used after changes that went past the grid. The refresh comes first so that the colours are
// applied to the new rows, and -1 makes the slot forget its remembered equipment, which may no
// longer exist.
void EQ_ListChanged(f_Equipment& window)
{
    window.dat_equip->Refresh();
    gDBSlots[window.IMyIndex].EquipCurrentPC = -1;
    window.EQGridEditColours();
    window.SetMenuBar();
}

void EQCmd_EditMode(f_Equipment& window)
{
    try {
        EquipmentView& model = window.model();
        // Flipped first, because the grid colours that follow are chosen by the model's edit mode.
        model.setEditing(!model.editing());
        window.EQGridEditColours();
        model.countChange(kSyncEquipChanged);
        window.SetMenuBar();
    } catch (const std::exception& error) {
        ELogTrapped(error, CommandSource("f_equipment", Command::AllowEdit));
    }
}

void EQCmd_Add(f_Equipment& window, bool copy)
{
    try {
        EquipmentView& model = window.model();
        // Edit mode goes on before the name is asked for, and it stays on when the user leaves the
        // name empty.
        model.setEditing(true);
        window.tdbg_Equip->setMarqueeStyle(kMarqueeFloatingEditor);
        const QString name = askNewName(window, copy);
        if (name.isEmpty())
            return;
        DataControl& data = *window.dat_equip;
        dao::Database& db = EQ_WindowDatabase(window);
        // Stays -1 unless the add supplies a key; only a key above 0 is searched for below.
        qint32 pc = -1;
        const bool added =
            copy ? TEQ_AddEquipment_Copy(db, name, model.current().pc, pc)
                 : TEQ_AddEquipment(db, *data.Recordset(), name, QString(), gDefBackColour, gDefForeColour, pc);
        if (!added)
            return;
        // Starts from the present item and replaces just the key and the name, so the other fields
        // carry over.
        EquipmentCurrent newItem = model.current();
        newItem.pc = pc;
        newItem.name = name;
        model.setCurrent(newItem);
        data.Refresh();
        if (pc > 0) {
            // The refresh has read the records anew, so the row is found by its key, for example
            // "G_TZZPC = 57". If the list does not hold it, the grid is not centred.
            data.Recordset()->FindFirst("G_TZZPC = " + QString::number(pc));
            if (!data.Recordset()->NoMatch())
                window.CentreCurrentRow();
        }
        window.EQGridEditColours();
        // The early returns above skip this, so the slot's other windows hear only of an add that
        // took place.
        model.countChange(kSyncEquipAdded);
        window.SetMenuBar();
    } catch (const std::exception& error) {
        ELogTrapped(error, CommandSource("f_equipment", copy ? Command::RecordAddCopy : Command::RecordAddNew));
    }
}

void EQCmd_Delete(f_Equipment& window)
{
    // This holds for highlighted rows too: without a current item the command does nothing.
    if (window.model().current().pc < 1)
        return;
    QPointer<FM_Cancel> box;
    try {
        const std::optional<bool> highlighted = askDeleteHighlighted(*window.tdbg_Equip);
        if (!highlighted)
            return;
        XCancelBoxShow(QStringLiteral("Delete"), box);
        const std::vector<EquipmentDeletion> chosen = chooseDeletions(window, *highlighted, box);
        // The box goes before the deletion starts, so from here on the user can no longer stop it
        // with that box.
        XCancelBoxUnload(box);
        EQ_DeleteEquipment(EQ_WindowDatabase(window), window.IMyIndex, chosen, window.model().syncCopy());
        EQ_ListChanged(window);
    } catch (const std::exception& error) {
        XCancelBoxUnload(box);
        ELogTrapped(error, CommandSource("f_equipment", Command::RecordDelete));
    }
}
