// Copy, rename and delete of a closed label database.
#include <QFile>
#include <QFileInfo>

#include "conversion/DBFileOps.h"
#include "conversion/fm_dbutils.h"
#include "core/data/M_DBKit.h"
#include "core/data/M_ErrorLog.h"
#include "core/M_XCDialog.h"
#include "core/M_XScreen.h"
#include "core/data/M_XStrings.h"
#include "platform/dao/DatabaseFile.h"
#include "platform/prompts/Prompts.h"
#include "session/M_Session.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kDBExtension = QStringLiteral(".CLD");
const QString kExistsText = QStringLiteral("This Database already Exists") + kCrLf;

// What the shell answers when the user stopped a delete.
constexpr int kDeleteAborted = 1;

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
        DBFileCopy(fullPath(fileName), target);
        refreshFileList();
        XHourglass(false, savedPointer);
        XPrompt(false, "Database Copied");
    } catch (const std::exception& error) {
        XHourglass(false, savedPointer);
        ELogTrapped(error, gErrRec.Source + "fm_ sudbutils - DBCopy");
    }
}

void fm_dbutils::DBRename(const QString& fileName)
{
    const QString title = QStringLiteral("Rename Vosta Labels Database");
    try {
        if (refusedAsOpen(fileName, kCrLf + "Please Close it before renaming", title))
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
        ELogTrapped(error, gErrRec.Source + "fm_sudbutils - DBRename");
    }
}

void fm_dbutils::DBDelete(const QString& fileName)
{
    const QString title = QStringLiteral("Delete Vosta Labels Database");
    const QString unable = "Unable to Delete Database:" + kCrLf + fileName + kCrLf;
    try {
        if (refusedAsOpen(fileName, kCrLf + kCrLf + "Cannot Delete Database until closed", title))
            return;
        const QString path = fullPath(fileName);
        if (const QStringList marks = DeleteBlockingAttributes(QFileInfo(path)); !marks.isEmpty()) {
            MsgBox(unable + kCrLf + "Database is " + marks.join(", "), vb::vbInformation, title);
            return;
        }
        bool passwordSet = false;
        if (!DBLock(path, passwordSet, false)) {
            MsgBox(unable + kCrLf + "Unable to determine if it is Password Protected" + kCrLf
                       + "Please load Database and check its Properties",
                   vb::vbInformation, title);
            return;
        }
        if (passwordSet) {
            MsgBox(unable + "Database is Password Protected", vb::vbInformation, title);
            return;
        }
        const int result = ShellDelete(QStringList{path} + DBCompanionFiles(path));
        refreshFileList();
        if (result == 0)
            XPrompt(false, "Database Deleted (sent to Recycle Bin)");
    } catch (const std::exception& error) {
        ELogTrapped(error, gErrRec.Source + "SU_DBDelete");
    }
}

// Sends the files to the trash in one operation after the user confirmed it; 0 when they went.
int fm_dbutils::ShellDelete(const QStringList& paths)
{
    try {
        const QString prompt =
            "Are you sure you want to send '" + QFileInfo(paths.first()).fileName() + "' to the Recycle Bin?";
        if (MsgBox(prompt, vb::vbYesNo | vb::vbQuestion, "Confirm File Delete") != vb::vbYes)
            return kDeleteAborted;
        for (const QString& path : paths) {
            if (QFile::exists(path) && !QFile::moveToTrash(path))
                DBFileFail(path);
        }
        return 0;
    } catch (const std::exception& error) {
        ELogTrapped(error, gErrRec.Source + "fm_sudbutils - ShellDelete");
        return vbErr::PathFileAccessError;
    }
}
