/*
 * Asks the user for the files of a conversion and words its messages. The three dialogs build a
 * request and pass it to ChooseFile, which returns a path and whether a file is there.
 * OldFileChoose accepts only a file that exists, while W2DBNameAsk repeats its dialog until the
 * name is free, so the two read the same flag in opposite ways.
 */
#include "conversion/ConversionDialogs.h"

#include <QFileInfo>

#include "core/data/M_ErrorLog.h"
#include "core/data/M_System.h"
#include "core/data/M_XFilePrt.h"
#include "core/M_XScreen.h"
#include "platform/prompts/Prompts.h"

namespace {

// A chosen file name of this length or shorter counts as no choice.
constexpr int kShortestRefusedName = 4;
const QString kNewExtension = QStringLiteral("CLD");

// Shows the open-file dialog `request` (in the last folder, the read-only box hidden,
// read-only files refused) and hands back the chosen path.
bool ChooseFile(FileDialogRequest request, QString& path, bool& exists)
{
    request.initialDir = gLastDir;
    request.noReadOnlyReturn = true;
    request.pathMustExist = true;
    const std::optional<FileDialogChoice> choice = ShowFileDialogChoice(request);
    // Only the last part of the name is measured: "X.CL" has four characters and is refused,
    // "X.CLD" has five and passes. The caller's path and flag are left untouched on refusal.
    if (!choice || QFileInfo(choice->chosenName).fileName().size() <= kShortestRefusedName)
        return false;
    path = choice->path;
    exists = XFileExists(path);
    return true;
}

FileDialogRequest ExistingFileRequest(const QString& title, const QString& caption, const QString& extension)
{
    return {.title = title,
            .filter = caption + "|*." + extension,
            .fileName = "*." + extension,
            .defaultExt = extension,
            .fileMustExist = true};
}

}  // namespace

bool W2DBNameDialog(QString& path, bool& exists)
{
    const FileDialogRequest request{.title = "Select Name for New Vosta Labels Version 2 Database",
                                    .filter = "Vosta Labels Version 2 Database|*." + kNewExtension,
                                    .fileName = "*." + kNewExtension,
                                    .defaultExt = kNewExtension};
    // The choice is kept in a local until the extension is settled, so a failure leaves the
    // caller's path as it was.
    QString chosen;
    if (!ChooseFile(request, chosen, exists))
        return false;
    if (QFileInfo(chosen).suffix().compare(kNewExtension, Qt::CaseInsensitive) != 0) {
        if (!XFileSetExt(chosen, kNewExtension))
            return false;
        // The flag from ChooseFile belongs to the name as typed. For "Plant.txt" it tells of that
        // file and says nothing of the CLD name, so the test is made again.
        exists = XFileExists(chosen);
    }
    path = chosen;
    return true;
}

bool W1DBSelectDialog(QString& path, bool& exists)
{
    return ChooseFile(ExistingFileRequest("Select Vosta Labels Version 1 Database to Convert",
                                          "Vosta Labels Version 1 Database", "MDB"),
                      path, exists);
}

bool DOSFileSelectDialog(QString& path, bool& exists)
{
    return ChooseFile(ExistingFileRequest("Convert Vosta Labels Dos Database", "Vosta Labels Dos Database", "LDF"),
                      path, exists);
}

// Takes the dialog as a function pointer so that both kinds of old file share one check. The path
// is filled in even when the file is missing, since the message shows it.
bool OldFileChoose(bool (*dialog)(QString& path, bool& exists), QString& path)
{
    bool exists = false;
    if (!dialog(path, exists))
        return false;
    if (!exists)
        ConversionMessage("Cannot Find Database", path);
    return exists;
}

bool W2DBNameAsk(QString& path, const QString& refusedFolder)
{
    for (;;) {
        bool exists = false;
        if (!W2DBNameDialog(path, exists))
            return false;
        if (exists) {
            ConversionMessage("This Database already Exists", path);
        } else if (!refusedFolder.isEmpty()
                   && XFileIdentity(QFileInfo(path).absolutePath()) == XFileIdentity(refusedFolder)) {
            // Only a conversion that passes a folder can get here; the DOS conversion passes none.
            // The folders are compared by XFileIdentity, not by their spelling as typed.
            ConversionMessage(
                "Cannot Upgrade Database in Same Directory as Old Database.\r\n"
                "Please Select another Directory for New Database",
                path);
        } else {
            return true;
        }
    }
}

void ConversionMessage(const QString& text, const QString& path)
{
    MsgBox(text + "\r\n" + path, vb::vbInformation, "Convert Vosta Labels Database");
}

void ConversionFailedReport(const QString& newPath)
{
    const QString text = "Conversion Failed: " + newPath + " was not created";
    XPrompt(true, text);
    ELogStatusOnly(text);
}
