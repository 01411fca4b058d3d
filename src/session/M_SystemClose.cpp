#include <QFileInfo>

#include "core/data/M_DBKit.h"
#include "core/data/M_ErrorLog.h"
#include "core/M_SlotForms.h"
#include "core/data/M_SlotRecord.h"
#include "session/M_SlotRecordIO.h"
#include "core/data/M_System.h"
#include "session/M_Session.h"
#include "session/M_SystemBackup.h"
#include "session/M_SlotHold.h"
#include "platform/dao/DaoErrors.h"
#include "platform/dao/FileLock.h"
#include "platform/dao/OnlineBackup.h"
#include "core/M_XCDialog.h"
#include "core/data/M_XFilePrt.h"
#include "core/M_XScreen.h"
#include "platform/prompts/Prompts.h"
#include "core/M_MainMenu.h"
#include "notes/NoteItCommand.h"

namespace {

// The order in which closing a database unloads its windows.
constexpr qint16 kUnloadOrder[] = {kKindSingleLabel, kKindLabelGrid, kKindSignals,   kKindEquipment,
                                   kKindLayouts,     kKindWiring,    kKindSchematic, kKindNotes};

bool SamePath(const QString& a, const QString& b) { return XFileIdentity(a) == XFileIdentity(b); }

// Unloads the slot's windows; raises an error when one refuses to close.
void UnloadSlotWindows(qint16 slot)
{
    for (qint16 kind : kUnloadOrder) {
        QPointer<SlotWindow>& entry = *gSlotForms[slot].entry(kind);
        if (!entry)
            continue;
        if (!SlotWindowUnload(entry))
            throw VbError(vbErr::InvalidProcedureCall, entry->windowTitle() + " could not be closed");
        entry = nullptr;
    }
}

void ShowSaveAsDisabled()
{
    MsgBox("No Backup file exists\r\nPlease enable Backups and SaveAs\r\nfrom the TOOLS/OPTIONS Menu\r\n",
           vb::vbExclamation | vb::vbOKOnly, "SaveAs Disabled");
}

// The new name of a save-as must not stand for the database itself, its backup copy or a
// database open in another slot, since the copies would then overwrite what they copy from.
bool SaveAsTargetAllowed(qint16 slot, const QString& newPath)
{
    const QString& oldPath = gDBSlots[slot].Path;
    QString refusal;
    if (SamePath(newPath, oldPath))
        refusal = "The new name is the name of the Database itself.";
    else if (SamePath(newPath, DBBackupName(oldPath)))
        refusal = "The new name is the name of the Database's Backup.";
    for (qint16 other = 0; refusal.isEmpty() && other < kSlotCount; ++other)
        if (other != slot && SlotIsOpen(other) && SamePath(newPath, gDBSlots[other].Path))
            refusal = XDir(newPath) + " - is already Open.";
    if (refusal.isEmpty())
        return true;
    MsgBox(refusal + "\r\nPlease choose another name.", vb::vbExclamation | vb::vbOKOnly, "Rename/SaveAs");
    return false;
}

// A file that is missing, or writable as its owner's permission says, whoever the user is.
bool MayBeReplaced(const QString& path)
{
    const QFileInfo file(path);
    return !file.exists() || (file.isWritable() && file.permissions().testFlag(QFile::WriteOwner));
}

// The target of a save-as is held for the copies; a file that another process holds, a read-only
// file or backup copy and a folder that may not be written are refused before anything is
// closed or copied, with the reason logged and shown.
bool SaveAsTargetHeld(const QString& newPath, DBHold& hold)
{
    try {
        hold = DBHoldTake(newPath);
        if (!dao::FileLock::IsFree(newPath))
            throw dao::DaoError(dao::err::FileInUse, newPath);
        if (!MayBeReplaced(newPath) || !MayBeReplaced(DBBackupName(newPath))
            || !QFileInfo(QFileInfo(newPath).absolutePath()).isWritable())
            throw VbError(vbErr::PermissionDenied, "The target file '" + newPath + "' may not be written.");
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "DBDatabaseSaveAs");
        MsgBox(gErrRec.Description + "\r\nThe Database was not saved under this name.",
               vb::vbExclamation | vb::vbOKOnly, "Rename/SaveAs");
        return false;
    }
}

}  // namespace

bool DBClose(qint16 slot)
{
    try {
        if (!SlotIsValid(slot))
            throw VbError(vbErr::SubscriptOutOfRange);
        TBarDBButtonSet(slot, QString(), false);
        UnloadSlotWindows(slot);
        NI_SlotClosed(slot);
        DBSysInfoSave(gDBSlots[slot], slot);
        gSlots[slot].Reset();
        gSlotForms[slot] = DBSlotForms{};
        TBarOpenButtonShow(true);
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "DBClose");
        return false;
    }
}

bool DBAnyUserDBsOpen(qint16& any)
{
    try {
        any = 0;
        for (qint16 slot = 0; slot < kSlotCount && !any; ++slot)
            for (qint16 kind : kUnloadOrder)
                if (*gSlotForms[slot].entry(kind))
                    any = -1;
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "DBAnyUserDBsOpen");
        return false;
    }
}

bool DBDatabaseSaveAs(qint16 slot)
{
    try {
        if (!SlotIsValid(slot))
            throw VbError(vbErr::SubscriptOutOfRange);
        const QString oldPath = gDBSlots[slot].Path;
        const QString backupPath = DBBackupName(oldPath);
        if (!XFileExists(backupPath) || !DBBackupMadeAtOpen(oldPath)) {
            ShowSaveAsDisabled();
            return false;
        }
        QString newPath, newFileName;
        qint16 exists = 0;
        if (!CDLG_DBRename(gDBSlots[slot].Name, newPath, newFileName, exists))
            return false;
        DBHold targetHold;
        if (!SaveAsTargetAllowed(slot, newPath) || !SaveAsTargetHeld(newPath, targetHold))
            return false;

        XPrompt(false, "Closing Database: " + gDBSlots[slot].Name);
        if (!DBClose(slot))
            return false;
        XPrompt(false, "Renaming Database");
        dao::CopyDatabaseFileOnline(oldPath, newPath);
        XPrompt(false, "Backup Database");
        dao::CopyDatabaseFileOnline(oldPath, DBBackupName(newPath));
        XPrompt(false, "Restoring Old Database");
        dao::CopyDatabaseFileOnline(backupPath, oldPath);
        XPrompt(false, "Opening Database");
        targetHold.reset();
        bool hadLock = false;
        return DBLock(newPath, hadLock, true) && NewDBOpen(newPath);
    } catch (const std::exception& error) {
        ELogTrapped(error, "DBDatabaseSaveAs");
        return false;
    }
}
