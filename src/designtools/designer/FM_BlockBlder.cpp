/*
 * Builds the designer window around a BlockDesign and keeps the two in step. Edits in the controls
 * call design_, and its signals come back to the show methods, which refresh the controls. During
 * a refresh loading_ or a QSignalBlocker keeps the new values from being taken for user edits. The
 * first show opens the stores, and the drawing's controls stay hidden until LoadDrawing succeeds.
 * Closing passes through reject, which can keep the window open.
 */
#include "designtools/designer/FM_BlockBlder.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>

#include "core/data/M_ErrorLog.h"
#include "core/M_XScreen.h"
#include "designtools/designer/M_BlockPaint.h"
#include "designtools/designer/M_BlockPrint.h"
#include "platform/prompts/Prompts.h"
#include "platform/ui/Twips.h"
#include "platform/vb/VbFormat.h"
#include "platform/ui/ControlAction.h"

namespace {

struct ToolbarImage {
    const char* tooltip;
    QStyle::StandardPixmap icon;
};

// The position in this table is the button's index in Img_TBar and the number given to
// Img_TBar_MouseUp. DwgControlsShow and showCurrentElement address buttons by these numbers, so a
// moved row would show or hide the wrong one.
const ToolbarImage kToolbar[11] = {
    {"Create New \"Blocks Drawing\"", QStyle::SP_FileIcon},
    {"Open Existing \"Blocks Drawing\"", QStyle::SP_DialogOpenButton},
    {"Save", QStyle::SP_DialogSaveButton},
    {"Print", QStyle::SP_FileDialogDetailedView},
    {"Get/View \"Block\" from \"Blocks Library\"", QStyle::SP_FileDialogContentsView},
    {"Delete \"Block\" from Drawing", QStyle::SP_DialogDiscardButton},
    {"Help", QStyle::SP_MessageBoxQuestion},
    {"Properties", QStyle::SP_FileDialogInfoView},
    {"Delete Current Drawing", QStyle::SP_TrashIcon},
    {"Enter/View Notes about this Block Drawing", QStyle::SP_FileDialogListView},
    {"Copy current Element and Paste into Drawing", QStyle::SP_FileDialogNewFolder},
};

// The list runs from 10 to 160 per cent in steps of 10.
constexpr int kZoomEntries = 16;
// Entry 9 is full size, since (9 + 1) * 10 = 100 per cent.
constexpr int kFullSizeEntry = 9;

}  // namespace

FM_BlockBlder::FM_BlockBlder(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FM_BlockBlder"));
    setWindowTitle(QStringLiteral("Corvanta\u00ae \"Block Designer\""));
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(grey);
    setAutoFillBackground(true);
    design_.setWindowFont(font());
    XMarkBlkDeleted = [this](const QString& name) { design_.markBlockDeleted(name); };
    showViewer = [](FM_BlockView& viewer) { viewer.exec(); };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(createToolbar());
    auto* middle = new QHBoxLayout;
    // The page keeps a reference to the drawing inside design_, so it paints the current state
    // without being handed a new drawing after a load.
    Pic_Page = new BlockPage(design_.drawing(), this);
    // The page takes the room it needs up to the room there is, at the top left.
    middle->addWidget(Pic_Page, 1);
    middle->addStretch(0);
    middle->addWidget(createPropertiesPanel());
    layout->addLayout(middle, 1);
    auto* prompt = new QFrame(this);
    prompt->setObjectName(QStringLiteral("SSPan_Prompt"));
    prompt->setFrameShape(QFrame::Panel);
    prompt->setFrameShadow(QFrame::Sunken);
    prompt->setFixedHeight(TwipsToPixelsY(330));
    auto* promptLayout = new QHBoxLayout(prompt);
    promptLayout->setContentsMargins(4, 0, 4, 0);
    Lbl_XY = new QLabel(QStringLiteral("X: Y:"), prompt);
    Lbl_XY->setObjectName(QStringLiteral("Lbl_XY"));
    Lbl_XY->setToolTip(QStringLiteral("Current X, Y Positions"));
    promptLayout->addWidget(Lbl_XY);
    layout->addWidget(prompt);

    MH1 = new QMenu(this);
    MH1->setObjectName(QStringLiteral("MH1"));
    const QString items[] = {QStringLiteral("&Open New Blank Corvanta\u00ae \"Block Drawing\""),
                             QStringLiteral("Create &Copy of Current Corvanta\u00ae Block Drawing")};
    for (int item = 0; item < 2; ++item) {
        QAction* action = MH1->addAction(items[item]);
        action->setObjectName(QStringLiteral("MH1_Cmds(%1)").arg(item));
        // item is captured by value, so each action keeps its own number after the loop has ended.
        ConnectAction(action, &QAction::triggered, this, [this, item] { MH1_Cmds_Click(item); });
    }

    connect(Pic_Page, &BlockPage::pressed, this, &FM_BlockBlder::pagePressed);
    connect(Pic_Page, &BlockPage::moved, this, &FM_BlockBlder::pageMoved);
    connect(Pic_Page, &BlockPage::released, this, &FM_BlockBlder::pageReleased);
    connectPanelEdits();
    // Connects to the page's viewport, so it has to come after Pic_Page is created.
    observeDesign();
    DwgControlsShow(false);
    // DwgControlsShow leaves the buttons for a new and an existing drawing alone, so they are
    // hidden here; Form_Activate shows them once the stores are open.
    Img_TBar[0]->hide();
    Img_TBar[1]->hide();
    resize(TwipsToPixelsX(14400), TwipsToPixelsY(10800));
    XFormCentre(this);
}

FM_BlockBlder::~FM_BlockBlder() = default;

QWidget* FM_BlockBlder::createToolbar()
{
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("SSPan_TBar"));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setFixedHeight(TwipsToPixelsY(765));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(4, 2, 4, 2);
    for (int i = 0; i < 11; ++i) {
        auto* image = new QToolButton(panel);
        image->setObjectName(QStringLiteral("Img_TBar(%1)").arg(i));
        image->setToolTip(QString::fromUtf8(kToolbar[i].tooltip));
        image->setIcon(style()->standardIcon(kToolbar[i].icon));
        image->setIconSize(QSize(28, 28));
        image->setAutoRaise(true);
        ConnectAction(image, &QToolButton::clicked, this, [this, i] { Img_TBar_MouseUp(i); });
        row->addWidget(image);
        Img_TBar[i] = image;
    }
    txt_UsrBlockName = new QLineEdit(panel);
    txt_UsrBlockName->setObjectName(QStringLiteral("txt_UsrBlockName"));
    txt_UsrBlockName->setMaxLength(40);
    txt_UsrBlockName->setToolTip(QStringLiteral("Name of Block Drawing"));
    txt_UsrBlockName->setMinimumWidth(240);
    Cmb_Elements = new QComboBox(panel);
    Cmb_Elements->setObjectName(QStringLiteral("Cmb_Elements"));
    Cmb_Elements->setToolTip(QStringLiteral("Select \"Block\""));
    Cmb_Elements->setMinimumWidth(200);
    Cmb_Zoom = new QComboBox(panel);
    Cmb_Zoom->setObjectName(QStringLiteral("Cmb_Zoom"));
    Cmb_Zoom->setToolTip(QStringLiteral("Zoom Page"));
    row->addSpacing(8);
    row->addWidget(txt_UsrBlockName);
    row->addWidget(Cmb_Elements);
    row->addWidget(Cmb_Zoom);
    row->addStretch(1);
    connect(Cmb_Zoom, &QComboBox::currentIndexChanged, &design_, &BlockDesign::setZoomEntry);
    connect(Cmb_Elements, &QComboBox::currentIndexChanged, &design_, &BlockDesign::selectEntry);
    // textChanged is also emitted when the program sets the text. Without the loading_ test,
    // filling in a loaded drawing's name would mark it as changed.
    connect(txt_UsrBlockName, &QLineEdit::textChanged, this, [this](const QString& name) {
        if (!loading_)
            design_.setName(name);
    });
    return panel;
}

void FM_BlockBlder::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Form_Activate();
}

void FM_BlockBlder::Form_Activate()
{
    // Runs at each show, but activate returns true only for the call that opens the stores, so the
    // rest is done once. If opening fails, the first two buttons stay hidden.
    if (!design_.activate(QStringLiteral("Form_Activate - fm_blockblder")))
        return;
    Img_TBar[1]->show();
    Img_TBar[0]->show();
    {
        // Clearing and filling the list changes its current index, and each change would set a
        // zoom and lay the page out. The block ends before the full size entry is chosen below,
        // because that change must reach setZoomEntry.
        const QSignalBlocker quiet(Cmb_Zoom);
        Cmb_Zoom->clear();
        for (int i = 1; i <= kZoomEntries; ++i)
            Cmb_Zoom->addItem(Format(double(i * 10), QStringLiteral("00")) + QStringLiteral("% Size"));
    }
    txt_Notes[1]->setPlainText(AboutText());
    NewLastLib = -1;
    Cmb_Zoom->setCurrentIndex(kFullSizeEntry);
}

void FM_BlockBlder::placeSize()
{
    // Resizing can happen before the stores are open, when no page size has been worked out yet.
    if (!design_.activated())
        return;
    const QSizeF page = design_.pageSize();
    Pic_Page->zoom = design_.zoom();
    Pic_Page->pageSize = page;
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The page widget may grow to the page's pixels plus two bar widths: at 15 twips per pixel and
    // a bar of 16, a page 12000 twips wide gets at most 800 + 32 = 832 pixels. Extra window room
    // then stays beside the page.
    Pic_Page->setMaximumSize(TwipsToPixelsX(float(page.width())) + 2 * bar,
                             TwipsToPixelsY(float(page.height())) + 2 * bar);
    Pic_Page->setMinimumSize(3 * bar, 3 * bar);
    // Comes last, as the scroll ranges are worked out from the pageSize set above.
    Pic_Page->updateScrolling();
}

void FM_BlockBlder::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    placeSize();
}

void FM_BlockBlder::DwgControlsShow(bool visible)
{
    const BlockDrawing& drawing = design_.drawing();
    // Each button needs both a shown drawing and the matching right of that drawing, so the rights
    // must be loaded before this is called with true.
    Img_TBar[2]->setVisible(visible && drawing.CanEdit);
    Img_TBar[4]->setVisible(visible && drawing.CanEdit);
    Img_TBar[9]->setVisible(visible && drawing.CanEdit);
    Img_TBar[3]->setVisible(visible && drawing.CanPrint);
    Img_TBar[8]->setVisible(visible && drawing.CanDelete);
    // These three act on a chosen block, so they are hidden whatever visible says;
    // showCurrentElement brings them back when a block is selected.
    Img_TBar[5]->hide();
    Img_TBar[7]->hide();
    Img_TBar[10]->hide();
    // The casts give the braced list one element type, which the loop needs to deduce it from
    // different widget classes.
    for (QWidget* control :
         {static_cast<QWidget*>(Cmb_Zoom), static_cast<QWidget*>(txt_UsrBlockName), static_cast<QWidget*>(Cmb_Elements),
          static_cast<QWidget*>(Pic_Page), static_cast<QWidget*>(Lbl_XY), static_cast<QWidget*>(SSChk_TitleBlock)})
        control->setVisible(visible);
}

bool FM_BlockBlder::LoadDrawing(qint32 pc)
{
    SSPan_Notes->hide();
    // Hidden before loading, so after a failed load the controls for a drawing stay out of reach.
    DwgControlsShow(false);
    const bool loaded = design_.load(pc);
    // Tested apart from the result of the load. Both %1 markers are filled by the single arg call.
    if (design_.drawing().RowsLeftOut)
        MsgBox(QStringLiteral("This drawing holds more than %1 blocks: only the first %1 are shown, and the drawing "
                              "cannot be saved over its blocks.")
                   .arg(kBlockSlots),
               vb::vbExclamation, QStringLiteral("Open Drawing"));
    if (loaded) {
        // The controls must be shown before relayout: the layoutChanged handler ignores the signal
        // while Cmb_Zoom is hidden, and the page would keep its old size.
        DwgControlsShow(true);
        design_.relayout();
    }
    return loaded;
}

bool FM_BlockBlder::SaveDrawing(const QString& name)
{
    DwgControlsShow(false);
    const bool saved = design_.save(name);
    // Shown again whether or not the save succeeded, so the user can go on with the drawing.
    DwgControlsShow(true);
    return saved;
}

void FM_BlockBlder::observeDesign()
{
    // qOverload picks the update without parameters. Qt merges repeated update requests into one
    // paint, so several drawingChanged signals in a row cost little.
    connect(&design_, &BlockDesign::drawingChanged, Pic_Page->viewport(), qOverload<>(&QWidget::update));
    connect(&design_, &BlockDesign::fieldsChanged, this, &FM_BlockBlder::showDrawingFields);
    connect(&design_, &BlockDesign::entriesChanged, this, &FM_BlockBlder::showElementList);
    connect(&design_, &BlockDesign::currentChanged, this, &FM_BlockBlder::showCurrentElement);
    connect(&design_, &BlockDesign::labelPlaced, this, &FM_BlockBlder::showLabelPosition);
    // A new zoom or layout resizes and repaints the page while a drawing is shown.
    connect(&design_, &BlockDesign::layoutChanged, this, [this] {
        // isHidden tells whether the control itself was hidden, not whether it is on screen, so
        // the test also works while the window is not yet visible.
        if (design_.activated() && !Cmb_Zoom->isHidden())
            placeSize();
    });
}

void FM_BlockBlder::showDrawingFields()
{
    const BlockDrawing& drawing = design_.drawing();
    // The setters below fire the same change signals as typing does; the flag marks them as coming
    // from the program until all fields are filled.
    loading_ = true;
    txt_UsrBlockName->setText(drawing.MN);
    txt_Notes[0]->setPlainText(drawing.MC);
    for (size_t i = 0; i < Txt_Dwg.size(); ++i)
        Txt_Dwg[i]->setText(drawing.PI[i]);
    SSChk_TitleBlock->setChecked(drawing.MTB);
    loading_ = false;
}

void FM_BlockBlder::showElementList()
{
    // Clearing the list would otherwise report index -1 to selectEntry and drop the chosen block
    // during the rebuild.
    const QSignalBlocker quiet(Cmb_Elements);
    Cmb_Elements->clear();
    // One item is added per entry, blank one included, so a combo index equals an entry index and
    // can go straight to selectEntry. The slot travels along as the item's data.
    for (const qint16 slot : design_.entries())
        Cmb_Elements->addItem(slot < 0 ? QString() : design_.drawing().Elements[slot].EN, slot);
    Cmb_Elements->setCurrentIndex(design_.currentEntry());
}

void FM_BlockBlder::showCurrentElement()
{
    {
        // The selection already stands in design_; the blocker stops the list from sending it back
        // through selectEntry.
        const QSignalBlocker quiet(Cmb_Elements);
        Cmb_Elements->setCurrentIndex(design_.currentEntry());
    }
    const BlockDrawing& drawing = design_.drawing();
    // Entry 0 is the blank one, so both a valid slot and an entry above 0 are needed before the
    // block's fields and buttons are shown.
    if (const BlockElement* element = design_.currentElement(); element && design_.currentEntry() > 0) {
        Img_TBar[5]->setVisible(drawing.CanEdit);
        Img_TBar[10]->setVisible(drawing.CanEdit);
        SSTab_Note_Help->setEnabled(drawing.CanEdit);
        Img_TBar[7]->show();
        loading_ = true;
        Txt_Props[0]->setText(element->EN);
        Txt_Props[1]->setText(element->EUN);
        Txt_Props2->setPlainText(element->EUDN);
        SSChk_PropVis->setChecked(element->EUNV);
        loading_ = false;
    } else {
        Img_TBar[5]->hide();
        Img_TBar[7]->hide();
        Img_TBar[10]->hide();
        const int tab = SSTab_Note_Help->currentIndex();
        // Only the two tabs that describe a chosen block close the panel; with another tab open it
        // stays when the selection is cleared.
        if (!SSPan_Notes->isHidden() && (tab == TabUserLabel || tab == TabDesignNotes))
            SSPan_Notes->hide();
    }
    Pic_Page->viewport()->update();
}

void FM_BlockBlder::pagePressed(Qt::MouseButton button, QPointF at)
{
    if (button == Qt::RightButton) {
        // A right click opens the properties of the block already chosen, as button 7 is visible
        // only then, and does not select the one under the mouse. It is ignored during a drag.
        if (design_.dragState() == 0 && !Img_TBar[7]->isHidden())
            Img_TBar_MouseUp(7);
        return;
    }
    if (button == Qt::LeftButton)
        design_.press(at);
}

void FM_BlockBlder::pageMoved(QPointF at)
{
    const float zoom = design_.zoom();
    // Dividing by the zoom gives full-size twips: at zoom 0.5 a position of 720 becomes 1440, one
    // inch, shown as 25.4 mm.
    Lbl_XY->setText(QStringLiteral("X: ") + Format(double(XTwipsToMM(float(at.x() / zoom))), "0.0")
                    + QStringLiteral("   Y: ") + Format(double(XTwipsToMM(float(at.y() / zoom))), "0.0")
                    + QStringLiteral(" (mm)"));
    // Called for each move, dragging or not; moveTo itself returns without a change unless a drag
    // is armed and the drawing may be edited.
    design_.moveTo(at);
}

void FM_BlockBlder::pageReleased() { design_.release(); }

void FM_BlockBlder::reject()
{
    // Escape and the close button of a QDialog both end in reject, so unsaved changes are settled
    // on either way out. If settleChanges returns false, the base reject is skipped and the window
    // stays open.
    if (design_.settleChanges(QStringLiteral("Save before Exiting Corvanta\u00ae"),
                              [this] { return SaveDrawing(QString()); }))
        QDialog::reject();
}

void BlockBuilderShowModal(QWidget* owner)
{
    // The window lives on the stack: exec returns after it closes, and its destruction takes
    // design_ along, which closes the stores.
    FM_BlockBlder window(owner);
    window.setWindowState(Qt::WindowMaximized);
    window.exec();
}
