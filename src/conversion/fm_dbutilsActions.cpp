// Copy, rename and delete of a closed label database.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "conversion/DBFileOps.h"
#include "conversion/fm_dbutils.h"
#include "core/data/M_DBKit.h"
#include "core/data/M_ErrorLog.h"
#include "core/M_XCDialog.h"
#include "core/M_XScreen.h"
#include "core/data/M_XStrings.h"
#include "platform/dao/DatabaseFile.h"
#include "platform/dao/FileLock.h"
#include "platform/prompts/Prompts.h"
#include "session/M_Session.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kDBExtension = QStringLiteral(".CLD");
const QString kExistsText = QStringLiteral("This Database already Exists") + kCrLf;

// What the shell answers when the user stopped a delete.
constexpr int kDeleteAborted = 1;

// The desktop's trash of the user, made as the desktop makes it when it is missing, so that a
// file sent to the trash never goes to a folder of the program's working directory instead.
QString UserTrashFiles()
{
    const QString trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash";
    for (const char* part : {"/files", "/info"}) {
        if (!QDir().mkpath(trash + part))
            return QString();
    }
    QFile::setPermissions(trash, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return trash + "/files";
}

// The file's marks that keep it from being deleted here, as the delete refusal names them.
QStringList DeleteBlockingAttributes(const QFileInfo& file)
{
    QStringList found;
    if (!(file.permissions() & QFileDevice::WriteOwner))
        found << "Read Only";
    if (file.isHidden())
        found << "Hidden File";
    if (file.isDir())
        found << "Directory";
    return found;
}

}  // namespace

// Every action refuses a database that a slot of the program holds.
bool fm_dbutils::refusedAsOpen(const QString& fileName, const QString& text, const QString& title)
{
    qint16 slot = 0;
    if (!DBFindOpen(fullPath(fileName), slot))
        return false;
    MsgBox("Database is Open" + kCrLf + fileName + text, vb::vbInformation, title);
    return true;
}

// Rename, delete, defragment and repair also refuse a database that another program or user holds
// open: its holder would go on working on a file gone or replaced under it.
bool fm_dbutils::refusedAsHeld(const QString& fileName, const QString& title)
{
    if (dao::FileLock::IsFree(fullPath(fileName)))
        return false;
    const QString refusal = fileName + " is in use by another program or user";
    MsgBox("Database is in use by another program or user" + kCrLf + fileName, vb::vbInformation, title);
    XPrompt(true, title + ": " + refusal);
    return true;
}

void fm_dbutils::DBCopy(const QString& fileName)
{
    const QString title = QStringLiteral("Copy Vosta Labels Database");
    qint16 savedPointer = 0;
    try {
        if (refusedAsOpen(fileName, kCrLf + "Please Close it before Copying or use SaveAs", title))
            return;
        QString target;
        QString targetName;
        qint16 exists = 0;
        if (!CDLG_DBOpen(target, targetName, exists, "Coping " + fileName + " to .....", 0))
            return;
        if (exists) {
            MsgBox(kExistsText + targetName, vb::vbInformation, title);
            return;
        }
        XHourglass(true, savedPointer);
        DBFileCopy(fullPath(fileName), target, [] { DoEvents(); });
        refreshFileList();
        XHourglass(false, savedPointer);
        XPrompt(false, "Database Copied");
    } catch (const std::exception& error) {
        XHourglass(false, savedPointer);
        ELogTrapped(error, "fm_ sudbutils - DBCopy");
    }
}

void fm_dbutils::DBRename(const QString& fileName)
{
    const QString title = QStringLiteral("Rename Vosta Labels Database");
    try {
        if (refusedAsOpen(fileName, kCrLf + "Please Close it before renaming", title) || refusedAsHeld(fileName, title))
            return;
        const QString answer =
            InputBox("Rename " + fileName + " to ", "Rename Database", fileName.left(fileName.size() - 4)).trimmed();
        if (answer.isEmpty()) {
            XPrompt(false, "Renaming " + fileName + " cancelled");
            return;
        }
        QString badCharacters;
        if (!XStrBadFileChars(answer, badCharacters)) {
            MsgBox(answer + " contains invalid characters: " + kCrLf + badCharacters + kCrLf + kCrLf, vb::vbInformation,
                   title);
            return;
        }
        const QString newName = answer + kDBExtension;
        if (DBFolderHoldsName(folderPath(), newName)) {
            MsgBox(kExistsText + newName, vb::vbInformation, title);
            return;
        }
        // A change its last writer left unfinished is undone first: its journal stays with the old name.
        dao::RollBackInterruptedTransaction(fullPath(fileName));
        dao::RenameDatabaseFile(fullPath(fileName), fullPath(newName));
        refreshFileList();
        XPrompt(false, fileName + " renamed to " + newName);
    } catch (const std::exception& error) {
        ELogTrapped(error, "fm_sudbutils - DBRename");
    }
}

void fm_dbutils::DBDelete(const QString& fileName)
{
    const QString title = QStringLiteral("Delete Vosta Labels Database");
    const QString unable = "Unable to Delete Database:" + kCrLf + fileName + kCrLf;
    try {
        if (refusedAsOpen(fileName, kCrLf + kCrLf + "Cannot Delete Database until closed", title)
            || refusedAsHeld(fileName, title))
            return;
        const QString path = fullPath(fileName);
        if (const QStringList marks = DeleteBlockingAttributes(QFileInfo(path)); !marks.isEmpty()) {
            MsgBox(unable + kCrLf + "Database is " + marks.join(", "), vb::vbInformation, title);
            return;
        }
        bool passwordSet = false;
        if (!DBLock(path, passwordSet, false)) {
            MsgBox(unable + kCrLf + "Unable to determine if it is Password Protected: " + gErrRec.Description + kCrLf
                       + "Please load Database and check its Properties",
                   vb::vbInformation, title);
            return;
        }
        if (passwordSet) {
            MsgBox(unable + "Database is Password Protected", vb::vbInformation, title);
            return;
        }
        QString trashed;
        const int result = ShellDelete(QStringList{path} + DBCompanionFiles(path), trashed);
        refreshFileList();
        if (result == 0)
            XPrompt(false, trashed.isEmpty() ? QStringLiteral("Database Deleted (sent to Recycle Bin)")
                                             : "Database Deleted (moved to " + trashed + ")");
    } catch (const std::exception& error) {
        ELogTrapped(error, "SU_DBDelete");
    }
}

// Sends the files to the trash in one operation after the user confirmed it; 0 when they went.
// `elsewhere` names the folder the first file went to when that is no trash of the user's.
int fm_dbutils::ShellDelete(const QStringList& paths, QString& elsewhere)
{
    try {
        const QString prompt =
            "Are you sure you want to send '" + QFileInfo(paths.first()).fileName() + "' to the Recycle Bin?";
        if (MsgBox(prompt, vb::vbYesNo | vb::vbQuestion, "Confirm File Delete") != vb::vbYes)
            return kDeleteAborted;
        const QString trash = UserTrashFiles();
        for (const QString& path : paths) {
            QString went;
            if (QFile::exists(path) && !QFile::moveToTrash(path, &went))
                DBFileFail(path);
            const QString folder = QFileInfo(went).absolutePath();
            if (path == paths.first() && folder != trash && !folder.contains("/.Trash"))
                elsewhere = folder;
        }
        return 0;
    } catch (const std::exception& error) {
        ELogTrapped(error, "fm_sudbutils - ShellDelete");
        return vbErr::PathFileAccessError;
    }
}
