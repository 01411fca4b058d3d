/*
 * Prints the equipment grid or writes it to an HTML or CSV file. The command opens the properties
 * dialog in print mode, then acts on the rows, header, footer and command number it answers with.
 * Both ways build a GridList from the window's grid with EQ_ScheduleList; printing passes it to a
 * preview, exporting asks for a file and a confirmation first.
 */
#include "equipment/EquipmentSchedule.h"

#include <QFileInfo>

#include "core/ChildCommands.h"
#include "core/data/M_ErrorLog.h"
#include "core/data/M_SlotRecord.h"
#include "core/M_XScreen.h"
#include "equipment/f_Equipment.h"
#include "equipment/fm_EqProp.h"
#include "platform/ui/DBGrid.h"
#include "platform/prompts/Prompts.h"
#include "platform/ui/Yields.h"

// The Equipment window's print command: the schedule of its grid printed or exported as the list
// properties dialog chooses.

namespace {

// These three must equal the command numbers that fm_EqProp leaves in OPrtExpCmd, which are not
// its button numbers.
constexpr qint32 kPrint = 0;
constexpr qint32 kHtmlExport = 1;
constexpr qint32 kCsvExport = 2;
// A chosen file whose name is shorter than this is not written.
constexpr int kShortestFileName = 5;

struct ExportFormat {
    const char* extension;
    // Pairs of a caption and a pattern, separated by bars.
    const char* filter;
};
const ExportFormat kHtml{"HTM", "HTML Files (*.HTM)|*.HTM|All Files (*.*)|*.*"};
const ExportFormat kCsv{"CSV", "Comma Separated Variable (*.CSV)|*.CSV|All Files (*.*)|*.*"};

void printSchedule(f_Equipment& window, const fm_EqProp& answer)
{
    GridList list = EQ_ScheduleList(*window.tdbg_Equip, answer.ORecSel, answer.OHdrStr, answer.OFootStr);
    list.Title = QStringLiteral("Zepora - Equipment List");
    GridListPreview(list, &window);
}

void exportSchedule(f_Equipment& window, const fm_EqProp& answer, const ExportFormat& format)
{
    const DBSlotInfo& slot = gDBSlots[window.IMyIndex];
    FileDialogRequest request;
    request.save = true;
    request.filter = QString::fromLatin1(format.filter);
    request.defaultExt = QString::fromLatin1(format.extension);
    // A slot named Studio proposes "Studio Equipment.CSV", in the folder taken from the slot's
    // path.
    request.fileName = slot.Name + " Equipment." + format.extension;
    request.initialDir = QFileInfo(slot.Path).absolutePath();
    request.pathMustExist = true;
    request.createPrompt = true;
    request.noReadOnlyReturn = true;
    request.replaceOtherExtension = true;
    const std::optional<QString> path = ShowFileDialog(request);
    // Counts the extension as well: "A.CSV" has 5 characters and passes, ".CSV" has 4 and is
    // refused.
    if (!path || QFileInfo(*path).fileName().size() < kShortestFileName)
        return;
    if (MsgBox("Exporting Equipment Schedule to \r\n" + *path + "\r\n", vb::vbOKCancel | vb::vbQuestion,
               QStringLiteral("Export"))
        != vb::vbOK)
        return;
    XPrompt(false, QStringLiteral("Exporting"));
    // An export takes the chosen rows but no page header or footer, which belong to the printout.
    GridList list = EQ_ScheduleList(*window.tdbg_Equip, answer.ORecSel, QString(), QString());
    list.Title = slot.Name + " Equipment";
    // Compares addresses, not text. That works because the format is passed by reference and is
    // either kHtml or kCsv itself; another format would need its own test here.
    if (format.extension == kHtml.extension)
        GridListWriteHtml(list, *path);
    else
        GridListWriteCsv(list, *path);
    XPrompt(true, QStringLiteral("Exporting complete"));
    window.SetMenuBar();
}

}  // namespace

void EQCmd_PrintExport(f_Equipment& window)
{
    try {
        if (window.model().current().pc < 1)
            return;
        fm_EqProp answer(&window);
        // Both inputs must be set before the dialog is shown, since its first show event reads
        // them to choose the page and the slot.
        answer.IRefForm = &window;
        answer.IPrintMode = true;
        ExecModal(answer);
        if (answer.OCancel)
            return;
        switch (answer.OPrtExpCmd) {
        case kPrint:
            printSchedule(window, answer);
            window.SetMenuBar();
            break;
        case kHtmlExport:
            exportSchedule(window, answer, kHtml);
            break;
        case kCsvExport:
            exportSchedule(window, answer, kCsv);
            break;
        default:
            window.SetMenuBar();
            break;
        }
    } catch (const std::exception& error) {
        ELogTrapped(error, CommandSource("f_equipment", Command::PrintLabels));
    }
}
