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
#include "core/M_XLBoxCBox.h"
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

constexpr int kZoomEntries = 16;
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
    XMarkBlkDeleted = [this](const QString& name) {
        ::XMarkBlkDeleted(Dwg, name);
        Pic_Page->viewport()->update();
    };
    showViewer = [](FM_BlockView& viewer) { viewer.exec(); };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(createToolbar());
    auto* middle = new QHBoxLayout;
    Pic_Page = new BlockPage(Dwg, this);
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
        ConnectAction(action, &QAction::triggered, this, [this, item] { MH1_Cmds_Click(item); });
    }

    connect(Pic_Page, &BlockPage::pressed, this, &FM_BlockBlder::pagePressed);
    connect(Pic_Page, &BlockPage::moved, this, &FM_BlockBlder::pageMoved);
    connect(Pic_Page, &BlockPage::released, this, &FM_BlockBlder::pageReleased);
    connectPanelEdits();
    DwgControlsShow(false);
    Img_TBar[0]->hide();
    Img_TBar[1]->hide();
    resize(TwipsToPixelsX(14400), TwipsToPixelsY(10800));
    XFormCentre(this);
}

FM_BlockBlder::~FM_BlockBlder() { Stores.Close(); }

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
    connect(Cmb_Zoom, &QComboBox::currentIndexChanged, this, &FM_BlockBlder::Cmb_Zoom_Click);
    connect(Cmb_Elements, &QComboBox::currentIndexChanged, this, &FM_BlockBlder::Cmb_Elements_Click);
    connect(txt_UsrBlockName, &QLineEdit::textChanged, this, [this](const QString& name) {
        if (PropsLoading)
            return;
        Dwg.MN = name;
        markChanged();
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
    if (Activated)
        return;
    if (!BlockStoresOpen(Stores, QStringLiteral("Form_Activate - fm_blockblder")))
        return;
    Img_TBar[1]->show();
    Img_TBar[0]->show();
    {
        const QSignalBlocker quiet(Cmb_Zoom);
        Cmb_Zoom->clear();
        for (int i = 1; i <= kZoomEntries; ++i)
            Cmb_Zoom->addItem(Format(double(i * 10), QStringLiteral("00")) + QStringLiteral("% Size"));
    }
    for (int slot = 0; slot < kBlockSlots; ++slot)
        Dwg.Elements[slot].InUse = false;
    txt_Notes[1]->setPlainText(AboutText());
    NewLastLib = -1;
    Activated = true;
    Cmb_Zoom->setCurrentIndex(kFullSizeEntry);
}

void FM_BlockBlder::Cmb_Zoom_Click()
{
    // The entry's own percentage: the 100 per cent entry draws the page at its full size.
    ZoomFactor = float(qMax(0, Cmb_Zoom->currentIndex()) + 1) / 10;
    const QSizeF page = PageSizeTwips(Dwg);
    PageWidth = float(page.width() * ZoomFactor);
    PageHeight = float(page.height() * ZoomFactor);
    BlockLayout(Dwg, ZoomFactor, font());
    if (Activated && !Cmb_Zoom->isHidden())
        placeSize();
}

void FM_BlockBlder::placeSize()
{
    if (!Activated)
        return;
    Pic_Page->zoom = ZoomFactor;
    Pic_Page->pageSize = QSizeF(PageWidth, PageHeight);
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    Pic_Page->setMaximumSize(TwipsToPixelsX(PageWidth) + 2 * bar, TwipsToPixelsY(PageHeight) + 2 * bar);
    Pic_Page->setMinimumSize(3 * bar, 3 * bar);
    Pic_Page->updateScrolling();
}

void FM_BlockBlder::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    placeSize();
}

void FM_BlockBlder::DwgControlsShow(bool visible)
{
    Img_TBar[2]->setVisible(visible && Dwg.CanEdit);
    Img_TBar[4]->setVisible(visible && Dwg.CanEdit);
    Img_TBar[9]->setVisible(visible && Dwg.CanEdit);
    Img_TBar[3]->setVisible(visible && Dwg.CanPrint);
    Img_TBar[8]->setVisible(visible && Dwg.CanDelete);
    Img_TBar[5]->hide();
    Img_TBar[7]->hide();
    Img_TBar[10]->hide();
    for (QWidget* control :
         {static_cast<QWidget*>(Cmb_Zoom), static_cast<QWidget*>(txt_UsrBlockName), static_cast<QWidget*>(Cmb_Elements),
          static_cast<QWidget*>(Pic_Page), static_cast<QWidget*>(Lbl_XY), static_cast<QWidget*>(SSChk_TitleBlock)})
        control->setVisible(visible);
}

bool FM_BlockBlder::LoadDrawing(qint32 pc)
{
    SSPan_Notes->hide();
    DwgControlsShow(false);
    const bool loaded = DwgDataLoad(Stores, Dwg, pc);
    showDrawingFields();
    fillElementList();
    if (Dwg.RowsLeftOut)
        MsgBox(QStringLiteral("This drawing holds more than %1 blocks: only the first %1 are shown, and the drawing "
                              "cannot be saved over its blocks.")
                   .arg(kBlockSlots),
               vb::vbExclamation, QStringLiteral("Open Drawing"));
    if (loaded) {
        DwgControlsShow(true);
        Cmb_Zoom_Click();
    }
    return loaded;
}

bool FM_BlockBlder::SaveDrawing(const QString& name)
{
    DwgControlsShow(false);
    const bool saved = DwgDataSave(Stores, Dwg, name);
    showDrawingFields();
    DwgControlsShow(true);
    return saved;
}

void FM_BlockBlder::showDrawingFields()
{
    const bool changed = Dwg.DataChanged;
    PropsLoading = true;
    txt_UsrBlockName->setText(Dwg.MN);
    txt_Notes[0]->setPlainText(Dwg.MC);
    for (size_t i = 0; i < Txt_Dwg.size(); ++i)
        Txt_Dwg[i]->setText(Dwg.PI[i]);
    SSChk_TitleBlock->setChecked(Dwg.MTB);
    PropsLoading = false;
    Dwg.DataChanged = changed;
}

void FM_BlockBlder::fillElementList()
{
    const QSignalBlocker quiet(Cmb_Elements);
    Cmb_Elements->clear();
    CurListIndex = -1;
    if (!Dwg.DrawingLoaded)
        return;
    Cmb_Elements->addItem(QString(), -1);
    for (qint16 slot = 0; slot < Dwg.ElementCount; ++slot)
        if (Dwg.Elements[slot].InUse)
            addElementEntry(slot);
    Cmb_Elements->setCurrentIndex(-1);
}

void FM_BlockBlder::addElementEntry(qint16 slot)
{
    // The list keeps its entries in the order of their texts, the blank entry first.
    const QString& name = Dwg.Elements[slot].EN;
    int at = 1;
    while (at < Cmb_Elements->count() && QString::localeAwareCompare(Cmb_Elements->itemText(at), name) <= 0)
        ++at;
    const QSignalBlocker quiet(Cmb_Elements);
    const int current = Cmb_Elements->currentIndex();
    Cmb_Elements->insertItem(at, name, slot);
    Cmb_Elements->setCurrentIndex(current >= at ? current + 1 : current);
    if (CurListIndex >= at)
        ++CurListIndex;
}

BlockElement* FM_BlockBlder::currentElement()
{
    return Dwg.CurElement >= 0 && Dwg.CurElement < kBlockSlots ? &Dwg.Elements[Dwg.CurElement] : nullptr;
}

// A change to the drawing is shown at once: its blocks and their labels are laid out again.
void FM_BlockBlder::markChanged()
{
    Dwg.DataChanged = true;
    BlockLayout(Dwg, ZoomFactor, font());
    Pic_Page->viewport()->update();
}

void FM_BlockBlder::Cmb_Elements_Click()
{
    CurListIndex = qint16(Cmb_Elements->currentIndex());
    if (CurListIndex > 0) {
        Dwg.CurElement = qint16(Cmb_Elements->itemData(CurListIndex).toInt());
        if (MouseSelecting)
            DragState = 2;
        Img_TBar[5]->setVisible(Dwg.CanEdit);
        Img_TBar[10]->setVisible(Dwg.CanEdit);
        SSTab_Note_Help->setEnabled(Dwg.CanEdit);
        Img_TBar[7]->show();
        const BlockElement& element = Dwg.Elements[Dwg.CurElement];
        PropsLoading = true;
        Txt_Props[0]->setText(element.EN);
        Txt_Props[1]->setText(element.EUN);
        Txt_Props2->setPlainText(element.EUDN);
        SSChk_PropVis->setChecked(element.EUNV);
        PropsLoading = false;
    } else {
        Img_TBar[5]->hide();
        Img_TBar[7]->hide();
        Img_TBar[10]->hide();
        const int tab = SSTab_Note_Help->currentIndex();
        if (!SSPan_Notes->isHidden() && (tab == TabUserLabel || tab == TabDesignNotes))
            SSPan_Notes->hide();
        DragState = 0;
        Dwg.CurElement = -1;
    }
    Pic_Page->viewport()->update();
}

void FM_BlockBlder::pagePressed(Qt::MouseButton button, QPointF at)
{
    if (button == Qt::RightButton) {
        if (DragState == 0 && !Img_TBar[7]->isHidden())
            Img_TBar_MouseUp(7);
        return;
    }
    if (button != Qt::LeftButton)
        return;
    DragX = float(at.x());
    DragY = float(at.y());
    // The block drawn on top is the one hit: the highest slot that holds the point.
    qint32 hit = -1;
    for (int slot = kBlockSlots - 1; slot >= 0 && hit < 0; --slot) {
        const BlockElement& e = Dwg.Elements[slot];
        if (e.InUse && e.ScaledLeft <= DragX && DragX <= e.ScaledLeft + e.ScaledWidth && e.ScaledTop <= DragY
            && DragY <= e.ScaledTop + e.ScaledHeight)
            hit = slot;
    }
    const int entry = qMax<int>(0, XCBoxIndexOfItemData(Cmb_Elements, hit));
    MouseSelecting = true;
    if (Cmb_Elements->currentIndex() == entry)
        Cmb_Elements_Click();
    else
        Cmb_Elements->setCurrentIndex(entry);
    MouseSelecting = false;
}

void FM_BlockBlder::pageMoved(QPointF at)
{
    Lbl_XY->setText(QStringLiteral("X: ") + Format(double(XTwipsToMM(float(at.x() / ZoomFactor))), "0.0")
                    + QStringLiteral("   Y: ") + Format(double(XTwipsToMM(float(at.y() / ZoomFactor))), "0.0")
                    + QStringLiteral(" (mm)"));
    BlockElement* element = currentElement();
    if (DragState == 0 || !Dwg.CanEdit || !element)
        return;
    DragState = 1;
    markChanged();
    element->EL += float((at.x() - DragX) / ZoomFactor);
    element->ScaledLeft = element->EL * ZoomFactor;
    DragX = float(at.x());
    element->ET += float((at.y() - DragY) / ZoomFactor);
    element->ScaledTop = element->ET * ZoomFactor;
    DragY = float(at.y());
    Pic_Page->viewport()->update();
}

void FM_BlockBlder::pageReleased()
{
    if (DragState == 0)
        return;
    const bool moved = DragState == 1;
    DragState = 0;
    if (moved)
        Cmb_Zoom_Click();
}

void FM_BlockBlder::reject()
{
    if (HandleDataChanged(Dwg, QStringLiteral("Save before Exiting Corvanta\u00ae"),
                          [this] { return SaveDrawing(QString()); }))
        QDialog::reject();
}

void BlockBuilderShowModal(QWidget* owner)
{
    FM_BlockBlder window(owner);
    window.setWindowState(Qt::WindowMaximized);
    window.exec();
}
