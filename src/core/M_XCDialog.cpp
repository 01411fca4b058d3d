/*
 * Runs the file and font dialogs for the rest of the program. Each file call builds a request,
 * turns common-dialog flag bits into its options with withFlags, and lets chooseFile show it and
 * fill the caller's path, file name and existence mark. The dialogs start in gLastDir, which is
 * read here but not updated. A false result covers both a cancelled dialog and a failure;
 * exceptions do not leave these calls, and only the two general file calls log them.
 */
#include "core/M_XCDialog.h"

#include <QFileInfo>
#include <limits>

#include "core/data/M_ErrorLog.h"
#include "core/data/M_System.h"
#include "core/data/M_XFilePrt.h"
#include "platform/prompts/Prompts.h"

namespace {

// The common-dialog option bits the dialogs are opened with.
constexpr qint32 kOverwritePrompt = 0x2;
constexpr qint32 kHideReadOnly = 0x4;
constexpr qint32 kPathMustExist = 0x800;
constexpr qint32 kFileMustExist = 0x1000;
constexpr qint32 kCreatePrompt = 0x2000;
constexpr qint32 kNoReadOnlyReturn = 0x8000;
constexpr qint32 kExplorer = 0x80000;
constexpr qint32 kLongNames = 0x200000;

// Has no kFileMustExist, so this mask does not ask for an existing file; CDLG_DBOpen reports
// through exists whether there is one.
constexpr qint32 kDBOpenFlags = kNoReadOnlyReturn | kHideReadOnly;
constexpr qint32 kDBRenameFlags = kExplorer | kNoReadOnlyReturn | kPathMustExist | kHideReadOnly | kOverwritePrompt;
constexpr qint32 kDBSelectFlags = kNoReadOnlyReturn | kFileMustExist | kHideReadOnly;
constexpr qint32 kFileSaveFlags = kNoReadOnlyReturn | kCreatePrompt | kFileMustExist | kHideReadOnly | kOverwritePrompt;
constexpr qint32 kFileOpenFlags = kLongNames | kExplorer | kFileMustExist | kPathMustExist;

// A chosen file title of this length or shorter counts as no choice.
constexpr int kShortestRefusedTitle = 4;

const QString kDBExt = QStringLiteral("CLD");
const QString kDBFilter = QStringLiteral("Vosta Labels|*.") + kDBExt;
// Passed as the initial file name when opening or selecting, where no particular file is proposed.
const QString kDBPattern = QStringLiteral("*.") + kDBExt;

// The request with the options its common-dialog flags name.
FileDialogRequest withFlags(FileDialogRequest request, qint32 flags)
{
    // kHideReadOnly, kExplorer and kLongNames have no option here, so setting them changes nothing
    // in the request.
    request.overwritePrompt = flags & kOverwritePrompt;
    // A file that must exist needs an existing folder too: kDBSelectFlags lacks kPathMustExist but
    // still turns this option on.
    request.pathMustExist = flags & (kPathMustExist | kFileMustExist);
    request.fileMustExist = flags & kFileMustExist;
    request.createPrompt = flags & kCreatePrompt;
    request.noReadOnlyReturn = flags & kNoReadOnlyReturn;
    return request;
}

// Shows the dialog and hands back the chosen file; false when it was cancelled or the chosen
// title is too short.  `filterIndex` (when given) takes the filter entry the user ended with.
bool chooseFile(const FileDialogRequest& request, QString& path, QString& fileName, qint16& exists,
                qint16* filterIndex = nullptr)
{
    const std::optional<FileDialogChoice> choice = ShowFileDialogChoice(request);
    // With a limit of 4, a bare ".CLD" is refused and "a.CLD", at 5 characters, is accepted.
    // Leaving here keeps all the caller's variables as they were.
    if (!choice || choice->chosenName.size() <= kShortestRefusedTitle)
        return false;
    path = choice->path;
    fileName = QFileInfo(choice->path).fileName();
    if (filterIndex)
        *filterIndex = qint16(choice->filterIndex);
    // The existence mark follows the Visual Basic convention of -1 for true and 0 for false.
    exists = XFileExists(path) ? -1 : 0;
    return true;
}

FileDialogRequest databaseDialog(bool save, qint32 flags, const QString& title, const QString& initialName)
{
    return withFlags({.save = save,
                      .title = title,
                      .filter = kDBFilter,
                      .filterIndex = 0,
                      .initialDir = gLastDir,
                      .fileName = initialName,
                      .defaultExt = kDBExt,
                      .replaceOtherExtension = true},
                     flags);
}

}  // namespace

bool CDLG_DBOpen(QString& path, QString& fileName, qint16& exists, const QString& title, qint16 allowCreate)
{
    try {
        // Any nonzero allowCreate adds the prompt: the mask goes from 0x8004 to 0xA004.
        const qint32 flags = kDBOpenFlags | (allowCreate ? kCreatePrompt : 0);
        return chooseFile(databaseDialog(false, flags, title, kDBPattern), path, fileName, exists);
    } catch (const std::exception&) {
        return false;
    }
}

bool CDLG_DBRename(const QString& currentName, QString& newPath, QString& newFileName, qint16& exists)
{
    try {
        const QString title = QStringLiteral("Select new name for ") + currentName;
        return chooseFile(databaseDialog(true, kDBRenameFlags, title, currentName), newPath, newFileName, exists);
    } catch (const std::exception&) {
        return false;
    }
}

bool CDLG_DBSelect(const QString& title, QString& path, QString& fileName, qint16& exists)
{
    try {
        return chooseFile(databaseDialog(false, kDBSelectFlags, title, kDBPattern), path, fileName, exists);
    } catch (const std::exception&) {
        return false;
    }
}

bool CDLG_Font(const QFont& in, QFont& out)
{
    try {
        FontDialogRequest request;
        request.font = in;
        request.minSize = kFontDialogMinSize;
        request.maxSize = kFontDialogMaxSize;
        request.scalableOnly = true;
        const std::optional<QFont> chosen = ShowFontDialog(request);
        if (!chosen)
            return false;
        // Only the attributes below are copied, so whatever else the caller set in out is kept. On
        // a cancelled dialog out is not touched at all.
        out.setFamily(chosen->family());
        // pointSizeF() is -1 for a font sized in pixels; out then keeps its own size.
        if (chosen->pointSizeF() > 0)
            out.setPointSizeF(chosen->pointSizeF());
        out.setBold(chosen->bold());
        out.setItalic(chosen->italic());
        out.setUnderline(chosen->underline());
        out.setStrikeOut(chosen->strikeOut());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool CDLG_FileSaveGen(const QString& title, QString& path, QString& fileName, qint16& exists, const QString& filter,
                      const QString& defaultExt, const QString& initialName, qint16& filterIndex, qint32 extraFlags)
{
    try {
        // The flags are added, not or-ed, so extraFlags must not repeat a bit of kFileSaveFlags
        // (0xB006). An extra 0x2 would give 0xB008, which drops both kOverwritePrompt and
        // kHideReadOnly. The sum is formed in 64 bits so that the range check sees the true value.
        const qint64 flags = qint64(kFileSaveFlags) + extraFlags;
        // The largest extra that passes is 0x7FFF4FF9. A negative one needs no check, because
        // adding the positive base cannot fall below the qint32 range.
        if (flags > std::numeric_limits<qint32>::max())
            throw VbError(vbErr::Overflow);
        const FileDialogRequest request{.save = true,
                                        .title = title,
                                        .filter = filter,
                                        .filterIndex = filterIndex,
                                        .initialDir = gLastDir,
                                        .fileName = initialName,
                                        .defaultExt = defaultExt,
                                        .replaceOtherExtension = true};
        // filterIndex goes in as the preselected entry and comes back as the one the user ended
        // with; it keeps its value when no file was chosen.
        return chooseFile(withFlags(request, qint32(flags)), path, fileName, exists, &filterIndex);
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("M_XCDialog CDLG_FileSaveGen"));
        return false;
    }
}

bool CDLG_FileOpenGen(const QString& title, QString& path, QString& fileName, qint16& exists, const QString& filter,
                      const QString& defaultExt, const QString& initialName)
{
    try {
        const FileDialogRequest request{.title = title,
                                        .filter = filter,
                                        .filterIndex = 0,
                                        .initialDir = gLastDir,
                                        .fileName = initialName,
                                        .defaultExt = defaultExt};
        // Unlike the save call, this one starts at filter index 0 and does not report which entry
        // the user ended with.
        return chooseFile(withFlags(request, kFileOpenFlags), path, fileName, exists);
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("M_XCDialog CDLG_FileOpenGen"));
        return false;
    }
}
