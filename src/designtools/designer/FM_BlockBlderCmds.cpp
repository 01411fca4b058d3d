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
    SSPan_Notes->hide();
    try {
        switch (index) {
        case 0:
            if (!Pic_Page->isHidden() && Dwg.DrawingLoaded && Dwg.CanCopy)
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
            if (const BlockElement* element = currentElement())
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

void FM_BlockBlder::newBlankDrawing()
{
    if (!HandleDataChanged(Dwg, QStringLiteral("Save"), [this] { return SaveDrawing(QString()); }))
        return;
    Dwg.clearForNew();
    showDrawingFields();
    const QString name = (QStringLiteral("New Entry: ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")))
                             .left(kDrawingNameLength);
    if (SaveDrawing(name))
        LoadDrawing(Dwg.DrawingPC);
}

void FM_BlockBlder::copyDrawing()
{
    if (!HandleDataChanged(Dwg, QStringLiteral("Save"), [this] { return SaveDrawing(QString()); }))
        return;
    const QString answer = InputBox(QStringLiteral("Corvanta\u00ae \"Block Drawing\" Name"), QStringLiteral("New"));
    if (answer.trimmed().isEmpty())
        return;
    SaveDrawing(answer.left(kDrawingNameLength));
}

void FM_BlockBlder::openDrawing()
{
    if (!HandleDataChanged(Dwg, QStringLiteral("Save Changes"), [this] { return SaveDrawing(QString()); }))
        return;
    FM_LabFBrowse browser(this);
    browser.Idb = Stores.Db.get();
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
    const qint16 slot = Dwg.freeSlot();
    if (slot < 0) {
        MsgBox(NoRoomText(), vb::vbOKOnly, QStringLiteral("Add Element"));
        return;
    }
    FM_BlockView viewer(this);
    viewer.IRefForm = this;
    viewer.ISTplRs = Stores.SystemLibrary;
    viewer.IUTplRs = Stores.UserLibrary;
    showViewer(viewer);
    if (viewer.OCancel)
        return;
    markChanged();
    Dwg.Elements[slot] =
        NewBlockElement(NewBlockName, NewBlockPC, viewer.OUsrElem, Img_NewBlock, Pic_Page->PageScrollX() / ZoomFactor,
                        Pic_Page->PageScrollY() / ZoomFactor, Img_NewBlock.width() * kBlockTwipsPerPixel,
                        Img_NewBlock.height() * kBlockTwipsPerPixel);
    addElementEntry(slot);
    Cmb_Zoom_Click();
}

void FM_BlockBlder::deleteElement()
{
    BlockElement* element = currentElement();
    if (!element)
        return;
    const QString question = "Delete Element:\r\n'" + element->EN + "'\r\n(" + element->EUN + ")";
    if (MsgBox(question, vb::vbYesNo | vb::vbQuestion, QStringLiteral("Delete")) != vb::vbYes)
        return;
    element->InUse = false;
    if (CurListIndex > 0) {
        const QSignalBlocker quiet(Cmb_Elements);
        Cmb_Elements->removeItem(CurListIndex);
    }
    Img_TBar[5]->hide();
    Cmb_Elements->setCurrentIndex(0);
    Cmb_Elements_Click();
    markChanged();
}

void FM_BlockBlder::deleteDrawing()
{
    const QString question = "Do you wish to\r\nDELETE THIS DRAWING:\r\n'" + txt_UsrBlockName->text() + "'";
    if (MsgBox(question, vb::vbYesNo | vb::vbExclamation, QStringLiteral("DELETE THIS DRAWING")) != vb::vbYes)
        return;
    if (PageDelete(Stores, Dwg)) {
        // The drawing is gone from the store: nothing of it is offered for saving any more.
        Dwg.DataChanged = false;
        DwgControlsShow(false);
    }
}

void FM_BlockBlder::pasteElement()
{
    const BlockElement* element = currentElement();
    if (!element)
        return;
    const qint16 slot = Dwg.freeSlot();
    if (slot < 0) {
        MsgBox(NoRoomText(), vb::vbOKOnly, QStringLiteral("Copy and Paste Element"));
        return;
    }
    BlockElement& copy = Dwg.Elements[slot];
    copy = *element;
    copy.EL = Pic_Page->PageScrollX() / ZoomFactor;
    copy.ET = Pic_Page->PageScrollY() / ZoomFactor;
    addElementEntry(slot);
    markChanged();
    Cmb_Zoom_Click();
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
            if (UsrFontSet(Dwg.CurElement))
                markChanged();
            break;
        case 4:
            SSPan_Notes->hide();
            Cmb_Zoom_Click();
            break;
        case 5:
        case 6:
        case 7:
            setAllBlocks(index);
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
    const BlockElement* element = currentElement();
    if (!element)
        return;
    FM_BlkEleInfo info(this);
    info.ISQL = "TPLEN = '" + QString(element->EN).replace('\'', QStringLiteral("''")) + "'";
    info.IElemFld = QStringLiteral("TPLEH");
    info.IElemName = element->EN;
    info.IRs = (element->UELE ? Stores.UserLibrary : Stores.SystemLibrary)->Clone();
    info.exec();
}

void FM_BlockBlder::setAllBlocks(int button)
{
    const BlockElement* current = currentElement();
    if (!current)
        return;
    const BlockElement source = *current;
    for (int slot = 0; slot < kBlockSlots; ++slot) {
        BlockElement& e = Dwg.Elements[slot];
        if (button == 5) {
            e.EUNV = source.EUNV;
        } else if (button == 6) {
            e.EUFN = source.EUFN;
            e.EUFS = source.EUFS;
            e.EUFB = source.EUFB;
            e.EUFI = source.EUFI;
            e.EUFU = source.EUFU;
            e.EUFST = source.EUFST;
        } else {
            e.EUFP = source.EUFP;
        }
    }
    markChanged();
}

void FM_BlockBlder::titleBlockFont()
{
    BlockElement& scratch = Dwg.Elements[kScratchSlot];
    scratch.EUFN = Dwg.MTBFN;
    scratch.EUFB = Dwg.MTBFB;
    scratch.EUFI = Dwg.MTBFI;
    scratch.EUFS = Dwg.MTBFS;
    scratch.EUFST = Dwg.MTBFST;
    scratch.EUFU = Dwg.MTBFU;
    if (!UsrFontSet(kScratchSlot))
        return;
    Dwg.MTBFN = scratch.EUFN;
    Dwg.MTBFB = scratch.EUFB;
    Dwg.MTBFI = scratch.EUFI;
    Dwg.MTBFS = scratch.EUFS;
    Dwg.MTBFST = scratch.EUFST;
    Dwg.MTBFU = scratch.EUFU;
    markChanged();
    Pic_Page->viewport()->update();
}

bool FM_BlockBlder::UsrFontSet(qint16 slot)
{
    if (slot < 0 || slot > kScratchSlot)
        return false;
    try {
        BlockElement& e = Dwg.Elements[slot];
        FontDialogRequest request;
        request.font = BlockFont(e.EUFN, e.EUFS, e.EUFB, e.EUFI, e.EUFU, e.EUFST, font());
        request.minSize = 6;
        request.maxSize = 32;
        request.scalableOnly = true;
        const std::optional<QFont> chosen = ShowFontDialog(request);
        if (!chosen)
            return false;
        e.EUFN = chosen->family();
        e.EUFB = chosen->bold();
        e.EUFI = chosen->italic();
        e.EUFS = float(chosen->pointSizeF());
        e.EUFST = chosen->strikeOut();
        e.EUFU = chosen->underline();
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("UsrFontSet"));
        return false;
    }
}
