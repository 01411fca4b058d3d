// Defragment and repair of a closed label database, each behind a backup copy, and the error
// report that tells the user how to restore it.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "conversion/DBFileOps.h"
#include "conversion/fm_dbutils.h"
#include "core/data/M_ErrorLog.h"
#include "core/M_XScreen.h"
#include "core/data/M_XStrings.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/DaoConstants.h"
#include "platform/dao/DaoErrors.h"
#include "platform/dao/OnlineBackup.h"
#include "platform/prompts/Prompts.h"
#include "platform/prompts/UserAction.h"
#include "platform/vb/Cp1252.h"
#include "platform/vb/VbFormat.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

}  // namespace

// The derived names stand in the database's folder and are made from its file name alone, so
// that a dot in a folder's name cannot send them elsewhere.
fm_dbutils::DerivedNames fm_dbutils::derivedNames(const QString& fileName) const
{
    return {.backupFolder = fullPath(XStrChangeExt(fileName, "DIR")),
            .compactFile = fullPath(XStrChangeExt(fileName, "C01"))};
}

bool fm_dbutils::BackupWarning()
{
    const QString text = "Please Note:" + kCrLf + kCrLf + "The operations undertaken here are potentially" + kCrLf
                         + " hazardous should a power failure or any" + kCrLf + " similar problem occur." + kCrLf
                         + kCrLf + "It is highly recommended that you Backup" + kCrLf
                         + "your Databases before proceeding" + kCrLf + kCrLf + "Do you wish to Continue?";
    return MsgBox(text, vb::vbYesNo | vb::vbQuestion, "*** Have You Made Backups Recently? ****") != vb::vbNo;
}

bool fm_dbutils::OkToProcess(const QString& path, const QString& fileName, QString& backupFolder)
{
    const QString folder = derivedNames(fileName).backupFolder;
    bool made = false;
    try {
        if (!QFileInfo::exists(folder) && !(made = QDir().mkdir(folder)))
            DBFileFail(folder);
        DBFileCopy(path, folder + "/" + fileName, [] { DoEvents(); });
        backupFolder = folder;
        return true;
    } catch (const std::exception& error) {
        // A folder made for the copy goes with it (removed only while empty).
        if (made)
            QDir().rmdir(folder);
        ELogTrapped(error, "OkToProcess");
        MsgBox("Unable to Create Backup Copy of Database in New Directory:" + kCrLf + folder + kCrLf
                   + UserActionSays(gErrRec.Description),
               vb::vbInformation, "Unable to Process File");
        return false;
    }
}

void fm_dbutils::DBCompact(const QString& fileName)
{
    static const MaintenanceTexts texts{
        .openText = "",
        .title = "Defragment Vosta Labels Database",
        .working = "Defragmenting Database",
        .done = "Defragmenting - Completed",
        .failedTitle = "Error when Defragmenting Database",
        .restoreLine = "To restore the original Database, Copy the Backup to the Original Location.",
        .reportName = "DEFRAGMENT ERROR.TXT"};
    const QString compactFile = derivedNames(fileName).compactFile;
    runMaintenance(fileName, texts, [&](const QString& path, QString& step) {
        try {
            step = "Unable to Defragment Database - SU_DBCompact";
            // What a defragment that was stopped left under the name goes first.
            if (!dao::RemoveUnheldDatabase(compactFile))
                throw dao::DaoError(dao::err::FileInUse, compactFile);
            dao::DBEngine().CompactDatabase(path, compactFile, dao::dbLangGeneral, dao::dbVersion20,
                                            [] { DoEvents(); });
            // The compacted copy takes the database's name in one step: the database is never missing.
            step = "Unable to rename Consolidated to Original Database Name - SU_DBCompact";
            DBFileReplace(compactFile, path);
        } catch (...) {
            dao::RemoveUnheldDatabase(compactFile);
            throw;
        }
    });
}

void fm_dbutils::DBRepair(const QString& fileName)
{
    static const MaintenanceTexts texts{
        .openText = "\r\nPlease Close it before Repairing",
        .title = "Repair Vosta Labels Database",
        .working = "Repairing Database",
        .done = "Repairing Database - Completed",
        .failedTitle = "Error when Repairing Database",
        .restoreLine = "To restore the orginal Database, Copy the Backup to the Original Location.",
        .reportName = "REPAIR ERROR.TXT"};
    runMaintenance(fileName, texts, [](const QString& path, QString& step) {
        step = "Unable to Verify Database - SU_DBRepair";
        dao::DBEngine().RepairDatabase(path, [] { DoEvents(); });
    });
}

void fm_dbutils::runMaintenance(const QString& fileName, const MaintenanceTexts& texts,
                                const std::function<void(const QString& path, QString& step)>& work)
{
    if (!BackupWarning() || refusedAsOpen(fileName, texts.openText, texts.title)
        || refusedAsHeld(fileName, texts.title))
        return;
    const QString path = fullPath(fileName);
    QString backupFolder;
    if (!OkToProcess(path, fileName, backupFolder))
        return;
    qint16 savedPointer = 0;
    XHourglass(true, savedPointer);
    XPrompt(false, texts.working);
    QString step;
    try {
        work(path, step);
    } catch (const std::exception& error) {
        gErrRec = ETrappedRecord(error, step);
        XHourglass(false, savedPointer);
        maintenanceFailed(backupFolder, texts.restoreLine, fullPath(texts.reportName), texts.failedTitle);
        return;
    }
    removeBackup(fileName, backupFolder);
    XPrompt(false, texts.done);
    XHourglass(false, savedPointer);
    refreshFileList();
}

// Only the copy made here goes; the folder goes with it when nothing else is left in it.
void fm_dbutils::removeBackup(const QString& fileName, const QString& backupFolder)
{
    QFile::remove(backupFolder + "/" + fileName);
    QDir().rmdir(backupFolder);
}

void fm_dbutils::maintenanceFailed(const QString& backupFolder, const QString& restoreLine, const QString& reportFile,
                                   const QString& title)
{
    // The user's action and the cause, as the status line says them; the step that failed goes to
    // the log with the error.
    const QString text = "The following Error has occured:" + kCrLf + UserActionSays(gErrRec.Description) + kCrLf
                         + kCrLf + "A Backup Copy of the Database has been made in:" + kCrLf + backupFolder + kCrLf
                         + kCrLf + restoreLine + kCrLf + kCrLf
                         + "The Backup Copy and the temporary Directory may then be deleted." + kCrLf + kCrLf
                         + "This information has been saved in the file: " + kCrLf + reportFile;
    MsgBox(text, vb::vbCritical, title);
    const ErrorRecord failure = gErrRec;
    FlushMsg(text, reportFile);
    ELogError(failure);
}

void fm_dbutils::FlushMsg(const QString& text, const QString& filePath)
{
    try {
        QFile file(filePath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
            DBFileFail(filePath);
        const QString block = VbGeneralDate(QDateTime::currentDateTime()) + kCrLf + kCrLf + text + kCrLf + kCrLf
                              + "Please delete this file once you have recoverd the Database" + kCrLf + kCrLf;
        const QByteArray bytes = Cp1252Encode(block);
        if (file.write(bytes) != bytes.size())
            DBFileFail(filePath);
    } catch (const std::exception& error) {
        ELogTrapped(error, "fm_sudbutils - FlushMsg");
    }
}
