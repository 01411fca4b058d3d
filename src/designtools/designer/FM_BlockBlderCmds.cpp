/*
 * Turns a toolbar index, a new-drawing menu item or a panel button index into one operation on
 * design_, which holds the drawing and the stores. The three click handlers catch and log
 * exceptions, so the commands they call can simply throw. Starting, copying or opening a drawing
 * first goes through settleChanges and stops when that returns false; placing or pasting a block
 * first asks for a free slot. Dialogs run modally inside a command, and cancelling one ends it.
 */
#include <QComboBox>
#include <QCursor>
#include <QDate>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolButton>

#include "core/data/M_ErrorLog.h"
#include "designtools/designer/FM_BlkEleInfo.h"
#include "designtools/designer/FM_BlockBlder.h"
#include "designtools/designer/M_BlockPrint.h"
#include "platform/prompts/Prompts.h"
#include "platform/ui/Twips.h"
#include "recwin/FM_LabFBrowse.h"

// The commands of the block designer: its toolbar, the new-drawing menu and the properties
// panel's buttons.

namespace {

constexpr int kDrawingNameLength = 60;
// Stored block sizes are the picture's pixels at 15 twips each, whatever the screen.
constexpr float kBlockTwipsPerPixel = 15;

QString NoRoomText() { return QStringLiteral("Only space for %1 items in each drawing").arg(kBlockSlots); }

}  // namespace

void FM_BlockBlder::Img_TBar_MouseUp(int index)
{
    // Hidden before each command; the cases that need the panel bring it back through showTabs.
    SSPan_Notes->hide();
    try {
        switch (index) {
        case 0:
            // The menu offers blank or copy, so it needs a copyable drawing on screen; otherwise a
            // blank drawing is started at once. popup returns without waiting, so a menu choice
            // arrives after this try block has ended, and MH1_Cmds_Click needs its own.
            if (!Pic_Page->isHidden() && design_.drawing().DrawingLoaded && design_.drawing().CanCopy)
                MH1->popup(QCursor::pos());
            else
                MH1_Cmds_Click(0);
            break;
        case 1:
            openDrawing();
            break;
        case 2:
            SaveDrawing(QString());
            break;
        case 3:
            showTabs({TabDrawing, TabPartsList});
            break;
        case 4:
            placeBlock();
            break;
        case 5:
            deleteElement();
            break;
        case 6:
            showTabs({TabHelp});
            break;
        case 7:
            showTabs({TabUserLabel, TabDesignNotes});
            // Placing the label again at the position it already has brings the tab just shown in
            // step with the current block. The call bypasses eventFilter and so the markChanged
            // that a mouse click runs there.
            if (const BlockElement* element = design_.currentElement())
                Lbl_PropUsrLabPos_Click(element->EUFP);
            break;
        case 8:
            deleteDrawing();
            break;
        case 9:
            showTabs({TabDrawingNotes});
            break;
        case 10:
            pasteElement();
            break;
        default:
            break;
        }
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("Img_TBar_MouseUp - fm_blockblder"));
    }
}

void FM_BlockBlder::MH1_Cmds_Click(int item)
{
    try {
        if (item == 0)
            newBlankDrawing();
        else
            copyDrawing();
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("Img_TBar_MouseUp - fm_blockblder"));
    }
}

// Saves the emptied drawing under a dated name, then loads it back by its key. The order matters:
// clearForNew must wait until the old changes are settled, and DrawingPC is read only after a save
// that succeeded.
void FM_BlockBlder::newBlankDrawing()
{
    if (!design_.settleChanges(QStringLiteral("Save"), [this] { return SaveDrawing(QString()); }))
        return;
    design_.clearForNew();
    // The prefix has 11 characters and the date 10, so the name takes 21 of the 60 allowed.
    const QString name = (QStringLiteral("New Entry: ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")))
                             .left(kDrawingNameLength);
    if (SaveDrawing(name))
        LoadDrawing(design_.drawing().DrawingPC);
}

void FM_BlockBlder::copyDrawing()
{
    if (!design_.settleChanges(QStringLiteral("Save"), [this] { return SaveDrawing(QString()); }))
        return;
    const QString answer = InputBox(QStringLiteral("Corvanta\u00ae \"Block Drawing\" Name"), QStringLiteral("New"));
    // An answer that is empty or only spaces ends the command without saving.
    if (answer.trimmed().isEmpty())
        return;
    SaveDrawing(answer.left(kDrawingNameLength));
}

void FM_BlockBlder::openDrawing()
{
    if (!design_.settleChanges(QStringLiteral("Save Changes"), [this] { return SaveDrawing(QString()); }))
        return;
    FM_LabFBrowse browser(this);
    browser.Idb = design_.stores().Db.get();
    // The list shows the names in MN; the G_TZZPC of the chosen row comes back in ONewPC as the
    // key to load.
    browser.ISQL = QStringLiteral("SELECT MN,G_TZZPC FROM BDM ORDER BY MN ASC");
    browser.ITitle = QStringLiteral("Available Block Drawings");
    browser.INumEntries = 500;
    browser.IFldName = QStringLiteral("MN");
    browser.IGetPC = true;
    browser.IPCFldName = QStringLiteral("G_TZZPC");
    browser.IShowOkButton = true;
    browser.exec();
    if (!browser.OCancel)
        LoadDrawing(browser.ONewPC);
}

void FM_BlockBlder::placeBlock()
{
    // Checked before the viewer opens, so that the user does not choose a block that has nowhere
    // to go. A negative slot means the drawing is full.
    const qint16 slot = design_.drawing().freeSlot();
    if (slot < 0) {
        MsgBox(NoRoomText(), vb::vbOKOnly, QStringLiteral("Add Element"));
        return;
    }
    FM_BlockView viewer(this);
    // The viewer gets this window as its host. NewBlockName, NewBlockPC and Img_NewBlock are read
    // once it has closed, and only if it was not cancelled.
    viewer.IRefForm = this;
    viewer.ISTplRs = design_.stores().SystemLibrary;
    viewer.IUTplRs = design_.stores().UserLibrary;
    showViewer(viewer);
    if (viewer.OCancel)
        return;
    // Scroll offsets are in zoomed units but blocks are stored unzoomed, so dividing puts the
    // block at the top left corner of the visible page: a scroll of 600 at zoom 0.5 gives 1200. A
    // picture 100 pixels wide is stored as 1500 twips.
    const float zoom = design_.zoom();
    design_.place(
        slot, NewBlockElement(NewBlockName, NewBlockPC, viewer.OUsrElem, Img_NewBlock, Pic_Page->PageScrollX() / zoom,
                              Pic_Page->PageScrollY() / zoom, Img_NewBlock.width() * kBlockTwipsPerPixel,
                              Img_NewBlock.height() * kBlockTwipsPerPixel));
}

void FM_BlockBlder::deleteElement()
{
    const BlockElement* element = design_.currentElement();
    if (!element)
        return;
    const QString question = "Delete Element:\r\n'" + element->EN + "'\r\n(" + element->EUN + ")";
    if (MsgBox(question, vb::vbYesNo | vb::vbQuestion, QStringLiteral("Delete")) != vb::vbYes)
        return;
    design_.deleteCurrent();
}

void FM_BlockBlder::deleteDrawing()
{
    const QString question = "Do you wish to\r\nDELETE THIS DRAWING:\r\n'" + txt_UsrBlockName->text() + "'";
    if (MsgBox(question, vb::vbYesNo | vb::vbExclamation, QStringLiteral("DELETE THIS DRAWING")) != vb::vbYes)
        return;
    // The page controls stay on screen when the deletion reports failure.
    if (design_.deleteDrawing())
        DwgControlsShow(false);
}

// Copies the current block into a free slot at the visible top left corner, dividing by the zoom
// as placeBlock does. Without a current block it does nothing.
void FM_BlockBlder::pasteElement()
{
    if (!design_.currentElement())
        return;
    const qint16 slot = design_.drawing().freeSlot();
    if (slot < 0) {
        MsgBox(NoRoomText(), vb::vbOKOnly, QStringLiteral("Copy and Paste Element"));
        return;
    }
    const float zoom = design_.zoom();
    design_.pasteCurrent(slot, Pic_Page->PageScrollX() / zoom, Pic_Page->PageScrollY() / zoom);
}

void FM_BlockBlder::cmd_Action_Click(int index)
{
    try {
        switch (index) {
        case 0:
            DrawingPrint();
            break;
        case 1:
            PartsListCreate();
            break;
        case 2:
            showElementInfo();
            break;
        case 3:
            // CurElement is passed on unchecked; UsrFontSet rejects a value outside the slots.
            UsrFontSet(design_.drawing().CurElement);
            break;
        case 4:
            SSPan_Notes->hide();
            design_.relayout();
            break;
        case 5:
            design_.shareWithAll(BlockDesign::Shared::Visibility);
            break;
        case 6:
            design_.shareWithAll(BlockDesign::Shared::Font);
            break;
        case 7:
            design_.shareWithAll(BlockDesign::Shared::Position);
            break;
        case 8:
            titleBlockFont();
            break;
        default:
            break;
        }
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("Cmd_PropAction_Click"));
    }
}

void FM_BlockBlder::showElementInfo()
{
    const BlockElement* element = design_.currentElement();
    if (!element)
        return;
    FM_BlkEleInfo info(this);
    // Single quotes in the name are doubled to keep the criterion one string literal: O'Ring
    // becomes 'O''Ring'.
    info.ISQL = "TPLEN = '" + QString(element->EN).replace('\'', QStringLiteral("''")) + "'";
    info.IElemFld = QStringLiteral("TPLEH");
    info.IElemName = element->EN;
    // UELE selects the library the block belongs to. The dialog gets a clone, not the object that
    // placeBlock hands to the viewer.
    info.IRs = (element->UELE ? design_.stores().UserLibrary : design_.stores().SystemLibrary)->Clone();
    info.exec();
}

void FM_BlockBlder::titleBlockFont()
{
    const BlockDrawing& drawing = design_.drawing();
    const std::optional<QFont> chosen = askFont(
        BlockFont(drawing.MTBFN, drawing.MTBFS, drawing.MTBFB, drawing.MTBFI, drawing.MTBFU, drawing.MTBFST, font()));
    if (chosen)
        design_.setTitleBlockFont(*chosen);
}

// Returns true only when a font was chosen and set; a slot out of range, a cancelled dialog and a
// failed one all give false.
bool FM_BlockBlder::UsrFontSet(qint16 slot)
{
    if (slot < 0 || slot >= kBlockSlots)
        return false;
    const BlockElement& e = design_.drawing().Elements[slot];
    const std::optional<QFont> chosen = askFont(BlockFont(e.EUFN, e.EUFS, e.EUFB, e.EUFI, e.EUFU, e.EUFST, font()));
    if (!chosen)
        return false;
    design_.setLabelFont(slot, *chosen);
    return true;
}

// Returns none after an exception as well as after a cancel, so callers keep the old font either
// way. Only scalable fonts are offered, because the text is later drawn at its size times the
// zoom.
std::optional<QFont> FM_BlockBlder::askFont(const QFont& font)
{
    try {
        FontDialogRequest request;
        request.font = font;
        request.minSize = 6;
        request.maxSize = 32;
        request.scalableOnly = true;
        return ShowFontDialog(request);
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("UsrFontSet"));
        return std::nullopt;
    }
}
