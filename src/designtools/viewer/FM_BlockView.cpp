/*
 * Lets the user browse two block libraries, pick a block for the drawing and maintain the user
 * library. The tab chosen decides which recordset RebuildList copies into the list and hands to
 * Dat_BlockSel; selecting a name moves that recordset to its row, and the bound picture, name and
 * notes follow. Results go back through IRefForm and the O members, so the caller sets IRefForm
 * and both recordsets before showing the window. Loading, deleting and transforming end in
 * LibraryChanged, which requeries the user library and rebuilds the list. NewBlockPC carries the
 * key to select across such a rebuild.
 */
#include "designtools/viewer/FM_BlockView.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include "core/data/M_ErrorLog.h"
#include "core/M_XScreen.h"
#include "designtools/blocks/M_BlockStore.h"
#include "designtools/viewer/FM_BlockViewUtil.h"
#include "platform/ui/DataControl.h"
#include "platform/prompts/Prompts.h"
#include "platform/ui/TabPages.h"
#include "platform/ui/Twips.h"
#include "platform/vb/VbFormat.h"
#include "platform/ui/ControlAction.h"

namespace {

// The tab index is used to switch to the user library, while the key stored as tab data is what
// UserLibraryShown compares.
constexpr int kUserTab = 0;
const QString kUserKey = QStringLiteral("A");
const QString kSystemKey = QStringLiteral("B");
// These values index Img_TBar and follow the order of the pictures and tips in createToolbar; they
// also select the case in Img_TBar_MouseUp.
constexpr int kToolLoad = 0;
constexpr int kToolProperties = 1;
constexpr int kToolDelete = 2;
constexpr int kToolHelp = 3;
constexpr int kToolTransform = 4;
// The indexes follow the order in which createProperties adds the two pages.
constexpr int kPropertiesTab = 0;
constexpr int kHelpTab = 1;
// The longest name a new block keeps.
constexpr int kBlockNameLength = 60;
// The run-time's error of a file that holds no picture it can read.
constexpr qint32 kInvalidPicture = 481;

const QString kHelpText = QStringLiteral(
    "Corvanta® Block Viewer.\r\n\r\n- Select a Block to add to the Current Drawing.\r\n"
    "- Load a New Bitmap (.BMP) into the User Block Library.\r\n"
    "- Delete Exsting Blocks from the User Block Library.\r\n");

QString FindCriteria(qint32 key) { return QStringLiteral("G_TZZPC = %1").arg(key); }

}  // namespace

FM_BlockView::FM_BlockView(QWidget* owner) : QDialog(owner)
{
    setObjectName("FM_BlockView");
    setWindowTitle("Corvanta® \"Block\" Viewer");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    createControls();
    resize(TwipsToPixelsX(9000), TwipsToPixelsY(6600));
    XFormCentre(this);
}

FM_BlockView::~FM_BlockView() = default;

void FM_BlockView::createControls()
{
    createToolbar();
    TabStp_Libs = new QTabBar(this);
    TabStp_Libs->setObjectName("TabStp_Libs");
    TabStp_Libs->addTab("User Library");
    TabStp_Libs->setTabData(0, kUserKey);
    TabStp_Libs->addTab("System Library");
    TabStp_Libs->setTabData(1, kSystemKey);
    TabStp_Libs->setShape(QTabBar::RoundedNorth);
    // Connected after the tabs are added: the first addTab already changes the current tab, and
    // the handler needs the list and infoField_, which do not exist yet at that point.
    ConnectAction(TabStp_Libs, &QTabBar::currentChanged, this, [this] { TabStp_Libs_Click(); });

    Lst_BlockSel = new QListWidget(this);
    Lst_BlockSel->setObjectName("Lst_BlockSel");
    Lst_BlockSel->setToolTip("Available Corvanta® \"Blocks\"");
    Lst_BlockSel->setSortingEnabled(true);
    ConnectAction(Lst_BlockSel, &QListWidget::itemSelectionChanged, this, [this] { Lst_BlockSel_Click(); });
    // A double click reaches TakeBlock without the button, so TakeBlock itself checks whether the
    // button is enabled.
    connect(Lst_BlockSel, &QListWidget::itemDoubleClicked, this, &FM_BlockView::TakeBlock);

    Cmd_Action0 = new QPushButton("Add Item to Drawing", this);
    Cmd_Action0->setObjectName("Cmd_Action(0)");
    Cmd_Action0->setToolTip("Select this \"Block\"");
    Cmd_Action0->setEnabled(false);
    ConnectAction(Cmd_Action0, &QPushButton::clicked, this, [this] { Cmd_Action_Click(0); });

    Pic_Block = new QLabel(this);
    Pic_Block->setObjectName("Pic_Block");
    Pic_Block->setToolTip("Corvanta® \"Blocks\" Item");
    Pic_Block->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Pic_Block->installEventFilter(this);
    Pic_Block->hide();

    Dat_BlockSel = new DataControl(this);
    Dat_BlockSel->setObjectName("Dat_BlockSel");
    Dat_BlockSel->hide();
    connect(Dat_BlockSel, &DataControl::Error, this, &FM_BlockView::Dat_BlockSel_Error);
    createProperties();

    // The 8 pixels are the toolbar layout's margins of 4 above and below; resizeEvent computes the
    // same height again.
    const int toolbarHeight = Img_TBar[0]->height() + 8;
    TabStp_Libs->move(4, toolbarHeight + 4);
    Lst_BlockSel->move(8, TabStp_Libs->y() + TabStp_Libs->sizeHint().height() + 4);
    // The list is at least 8 pixels narrower than the tabs need, because resizeEvent makes the tab
    // bar 8 wider than the list: tabs needing 240 pixels get a list of 232 or more and so a bar of
    // at least 240.
    Lst_BlockSel->resize(std::max(TwipsToPixelsX(2800), TabStp_Libs->sizeHint().width() - 8), 100);
    Cmd_Action0->resize(Lst_BlockSel->width(), Cmd_Action0->sizeHint().height());
    Pic_Block->move(Lst_BlockSel->x() + Lst_BlockSel->width() + 16, TabStp_Libs->y());
    // The panel shares the picture's corner and covers it while shown, which is why
    // ShowPropertiesTab raises it.
    SSPan_Props->move(Pic_Block->pos());
}

void FM_BlockView::createToolbar()
{
    auto* toolbar = new QWidget(this);
    toolbar->setObjectName("SSPan_TBar");
    const QStyle::StandardPixmap pictures[] = {QStyle::SP_DialogOpenButton, QStyle::SP_FileDialogDetailedView,
                                               QStyle::SP_TrashIcon, QStyle::SP_MessageBoxQuestion,
                                               QStyle::SP_BrowserReload};
    const char* const tips[] = {"Load New \"Block Drawing\"", "Set Block Properties", "Delete Current Block", "Help",
                                "Create Rotated Version of  Current Block"};
    // The images close up when some of them are hidden.
    auto* row = new QHBoxLayout(toolbar);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(2);
    for (int i = 0; i < 5; ++i) {
        auto* image = new QToolButton(toolbar);
        image->setObjectName(QStringLiteral("Img_TBar(%1)").arg(i));
        image->setIcon(style()->standardIcon(pictures[i]));
        image->setToolTip(tips[i]);
        image->setAutoRaise(true);
        image->adjustSize();
        row->addWidget(image);
        // The index is captured by value, so each button keeps its own number after the loop has
        // moved on.
        ConnectAction(image, &QToolButton::clicked, this, [this, i] { Img_TBar_MouseUp(i); });
        Img_TBar[size_t(i)] = image;
    }
    row->addStretch();
    // The fixed width of 4000 pixels runs past the window's edge, so resizeEvent does not have to
    // widen the toolbar.
    toolbar->setGeometry(0, 0, 4000, Img_TBar[0]->height() + 8);
}

void FM_BlockView::createProperties()
{
    SSPan_Props = new QWidget(this);
    SSPan_Props->setObjectName("SSPan_Props");
    SSPan_Props->setAutoFillBackground(true);
    SSTab_Props = new QTabWidget(SSPan_Props);
    SSTab_Props->setObjectName("SSTab_Props");

    auto* properties = new QWidget;
    txt_UsrBlockName = new QLineEdit(properties);
    txt_UsrBlockName->setObjectName("txt_UsrBlockName");
    txt_UsrBlockName->setToolTip("Name of Block Drawing");
    txt_UsrBlockName->setReadOnly(true);
    txt_UsrBlockName->setMaxLength(40);
    Txt_BlockInfo = new QPlainTextEdit(properties);
    Txt_BlockInfo->setObjectName("Txt_BlockInfo");
    Txt_BlockInfo->setToolTip("General Information about the Selected Corvanta® \"Blocks\" Item");
    Txt_BlockInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The filter sees key presses before the editor does, which lets InfoKeyPassed ask before the
    // first change.
    Txt_BlockInfo->installEventFilter(this);
    txt_UsrBlockName->setGeometry(4, 4, 300, txt_UsrBlockName->sizeHint().height());
    Txt_BlockInfo->setGeometry(4, txt_UsrBlockName->height() + 8, 300, 120);
    SSTab_Props->addTab(properties, "Properties");

    txt_help = new QPlainTextEdit;
    txt_help->setObjectName("txt_help");
    txt_help->setReadOnly(true);
    txt_help->setPlainText(QString(kHelpText).replace("\r\n", "\n"));
    SSTab_Props->addTab(txt_help, "Help");
    SSTab_Props->setGeometry(0, 0, 316, 190);

    Cmd_Action1 = new QPushButton("&Hide", SSPan_Props);
    Cmd_Action1->setObjectName("Cmd_Action(1)");
    Cmd_Action1->setToolTip("Close");
    Cmd_Action1->adjustSize();
    Cmd_Action1->move(316 - Cmd_Action1->width(), 194);
    ConnectAction(Cmd_Action1, &QPushButton::clicked, this, [this] { Cmd_Action_Click(1); });
    SSPan_Props->resize(316, 194 + Cmd_Action1->height());
    SSPan_Props->hide();

    // Once bound, these controls show the current row of whatever recordset Dat_BlockSel holds.
    // The notes' binding is kept because its DataChanged tells whether there is an edit to write
    // back.
    Dat_BlockSel->bind(Pic_Block, "TPLED");
    Dat_BlockSel->bind(txt_UsrBlockName, "TPLEN");
    infoField_ = Dat_BlockSel->bind(Txt_BlockInfo, "TPLEH");
}

void FM_BlockView::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Form_Activate();
}

// The first activation that finds the libraries fills the list.
void FM_BlockView::Form_Activate()
{
    // The flag is set only at the end, so a showing without usable recordsets leaves it false and
    // the next showing tries again.
    if (activated_)
        return;
    try {
        OCancel = true;
        OChanges = false;
        if (!ISTplRs || ISTplRs->BOF() || ISTplRs->EOF_() || !IUTplRs || !IRefForm)
            return;
        // NewLastLib counts from 1 and tabs from 0, so 2 asks for tab 1. Changing the tab rebuilds
        // the list through TabStp_Libs_Click; when the tab is already right no signal comes, and
        // RebuildList has to be called directly.
        if (IRefForm->NewLastLib != -1 && IRefForm->NewLastLib - 1 != TabStp_Libs->currentIndex())
            TabStp_Libs->setCurrentIndex(IRefForm->NewLastLib - 1);
        else
            RebuildList();
        activated_ = true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "Form_Activate - fm_blockview");
    }
}

bool FM_BlockView::UserLibraryShown() const { return TabStp_Libs->tabData(TabStp_Libs->currentIndex()) == kUserKey; }

void FM_BlockView::TabStp_Libs_Click()
{
    try {
        // The edit must be written first, because RebuildList gives Dat_BlockSel another recordset
        // and the row being edited is no longer at hand.
        KeepEditedInfo();
        RebuildList();
    } catch (const std::exception& error) {
        ELogTrapped(error, "TabStp_Libs_Click - fm_blockview");
    }
}

void FM_BlockView::RebuildList()
{
    if (!IUTplRs || !ISTplRs || !IRefForm)
        return;
    // Switching the controls off first also disables the add button, so TakeBlock refuses to run
    // while the list has no valid selection.
    BlockControlsShow(false);
    SSPan_Props->hide();
    // Signals stay blocked while the list is emptied and filled, or Lst_BlockSel_Click could run
    // against the recordset of the library shown before.
    Lst_BlockSel->blockSignals(true);
    Lst_BlockSel->clear();
    const bool user = UserLibraryShown();
    const dao::RecordsetPtr library = user ? IUTplRs : ISTplRs;
    // Tells the caller which library a taken block's key belongs to.
    OUsrElem = user;
    Txt_BlockInfo->setReadOnly(!user);

    // Walking a clone leaves the current row of the caller's recordset where it is.
    const dao::RecordsetPtr rows = library->Clone();
    // BOF and EOF together mean an empty recordset, on which MoveFirst would raise an error.
    if (!(rows->BOF() && rows->EOF_()))
        rows->MoveFirst();
    for (; !rows->EOF_(); rows->MoveNext()) {
        auto* item = new QListWidgetItem(rows->Fields("TPLEN").Value().toString());
        // The list sorts itself by name, so a row number says nothing about the record; the key
        // travels with the item instead.
        item->setData(Qt::UserRole, rows->Fields("G_TZZPC").Value().toInt());
        Lst_BlockSel->addItem(item);
    }
    Lst_BlockSel->blockSignals(false);
    // The data control gets a clone of its own, so the searches in FindBlock do not move the
    // library recordset either.
    Dat_BlockSel->setRecordset(library->Clone());
    if (Lst_BlockSel->count() == 0)
        return;
    QListWidgetItem* chosen = nullptr;
    for (int i = 0; i < Lst_BlockSel->count() && !chosen; ++i) {
        if (Lst_BlockSel->item(i)->data(Qt::UserRole).toInt() == IRefForm->NewBlockPC)
            chosen = Lst_BlockSel->item(i);
    }
    // Making the item current also selects it, and that signal runs Lst_BlockSel_Click to show the
    // block. Without a match, such as for a key of -1, the handler is called directly and leaves
    // the block controls off.
    if (chosen)
        Lst_BlockSel->setCurrentItem(chosen);
    else
        Lst_BlockSel_Click();
    IRefForm->NewLastLib = qint16(TabStp_Libs->currentIndex() + 1);
}

bool FM_BlockView::FindBlock(qint32 key)
{
    const dao::RecordsetPtr rows = Dat_BlockSel->Recordset();
    // FindFirst needs at least one row, so a missing or empty recordset is answered as not found.
    if (!rows || (rows->BOF() && rows->EOF_()))
        return false;
    // The search moves the data control's own recordset, which is how the bound picture, name and
    // notes change to the block.
    rows->FindFirst(FindCriteria(key));
    return !rows->NoMatch();
}

void FM_BlockView::Lst_BlockSel_Click()
{
    try {
        QListWidgetItem* item = Lst_BlockSel->currentItem();
        // An item can be current without being selected, and its row may be gone; the controls
        // come on only when the item is selected and its row is found.
        const bool shown = item && item->isSelected() && FindBlock(item->data(Qt::UserRole).toInt());
        BlockControlsShow(shown);
    } catch (const std::exception& error) {
        ELogTrapped(error, "Lst_BlockSel_Click - fm_blockview");
        BlockControlsShow(false);
    }
}

void FM_BlockView::BlockControlsShow(bool on)
{
    // The enabled state of this button doubles as the sign that a block is shown, and TakeBlock
    // relies on it.
    Cmd_Action0->setEnabled(on);
    Img_TBar[kToolProperties]->setVisible(on);
    Img_TBar[kToolTransform]->setVisible(on);
    Pic_Block->setVisible(on);
    // Deleting needs both a shown block and the user library, while loading needs only the user
    // library, so Load stays available when that library is empty.
    Img_TBar[kToolDelete]->setVisible(on && UserLibraryShown());
    Img_TBar[kToolLoad]->setVisible(UserLibraryShown());
}

void FM_BlockView::TakeBlock()
{
    // The button is enabled only while a selected item has its row, so past this check the current
    // item is not null.
    if (!Cmd_Action0->isEnabled() || !IRefForm)
        return;
    QListWidgetItem* item = Lst_BlockSel->currentItem();
    IRefForm->Img_NewBlock = Pic_Block->pixmap().toImage();
    IRefForm->NewBlockName = item->text();
    IRefForm->NewBlockPC = item->data(Qt::UserRole).toInt();
    // Set before accept, so that the caller finds the result marked as taken when the window has
    // closed.
    OCancel = false;
    accept();
}

void FM_BlockView::Cmd_Action_Click(int index)
{
    try {
        if (index == 0)
            TakeBlock();
        else
            SSPan_Props->hide();
    } catch (const std::exception& error) {
        ELogTrapped(error, "Cmd_Action_Click - fm_blockview");
    }
}

void FM_BlockView::ShowPropertiesTab(int tab)
{
    // The other page is hidden, so the panel shows either the properties or the help and the user
    // cannot switch between them.
    SetTabShown(*SSTab_Props, tab == kHelpTab ? kPropertiesTab : kHelpTab, false);
    SetTabShown(*SSTab_Props, tab, true);
    SSTab_Props->setCurrentIndex(tab);
    SSPan_Props->show();
    SSPan_Props->raise();
}

void FM_BlockView::Img_TBar_MouseUp(int index)
{
    try {
        switch (index) {
        case kToolLoad:
            LoadBitmapCommand();
            break;
        case kToolProperties:
            ShowPropertiesTab(kPropertiesTab);
            break;
        case kToolDelete:
            DeleteBlock();
            break;
        case kToolHelp:
            ShowPropertiesTab(kHelpTab);
            break;
        case kToolTransform:
            TransformedCopy();
            break;
        default:
            break;
        }
    } catch (const std::exception& error) {
        ELogTrapped(error, "Img_TBar_MouseUp - fm_blockview");
        // Clearing the key keeps a later rebuild from selecting a block left over from before the
        // failed command. Errors inside LoadBitMapFile are caught there and do not reach this
        // point.
        if (IRefForm)
            IRefForm->NewBlockPC = -1;
    }
}

void FM_BlockView::LoadBitmapCommand()
{
    FileDialogRequest request;
    request.title = "Load Bitmap into Corvanta® Blocks Library";
    request.fileName = "*.BMP";
    request.defaultExt = "BMP";
    request.filter = "Bitmap Files (*.BMP)|*.BMP";
    request.initialDir = IRefForm->NewLastDir;
    request.fileMustExist = true;
    const std::optional<QString> picked = ShowFileDialog(request);
    if (!picked) {
        IRefForm->NewBlockPC = -1;
        return;
    }
    const QFileInfo file(picked->trimmed());
    // Five characters is the shortest name with a stem: "a.BMP" passes, while ".BMP" has four and
    // is turned down although its suffix fits.
    if (file.fileName().trimmed().size() < 5 || file.suffix().compare("BMP", Qt::CaseInsensitive) != 0)
        return;
    if (file.exists()) {
        IRefForm->NewLastDir = file.absolutePath();
        // LoadBitMapFile takes its input from this member, which TransformedCopy sets as well.
        bitmapPath_ = file.absoluteFilePath();
        LoadBitMapFile();
    }
}

bool FM_BlockView::LoadBitMapFile()
{
    try {
        const QFileInfo file(bitmapPath_);
        // A file of exactly 32768 bytes is still taken; the size is tested before the user is
        // asked for a name.
        if (file.size() > kMaxBitmapBytes) {
            MsgBox(QStringLiteral("Maximum File Size = %1\r\n").arg(kMaxBitmapBytes), vb::vbExclamation,
                   "File too large");
            return false;
        }
        const QString answer = InputBox("Name to be used in Drawings", "New Corvanta® Block Name",
                                        "New Block: " + VbGeneralDate(QDateTime::currentDateTime()));
        // The answer is trimmed before it is cut to 60 characters, and one that is blank ends the
        // command without touching the library.
        blockName_ = answer.trimmed().left(kBlockNameLength);
        if (blockName_.isEmpty())
            return false;
        // The picture is read before any row is added, so an unreadable file leaves the library as
        // it was.
        const QImage picture = BlockPictureFromFile(bitmapPath_);
        if (picture.isNull())
            throw VbError(kInvalidPicture, QStringLiteral("Invalid picture"));
        // Changing the tab runs RebuildList, which puts the user library into Dat_BlockSel. This
        // must come before its recordset is fetched below, so that the copy of a system block is
        // stored as a user block.
        if (!UserLibraryShown())
            TabStp_Libs->setCurrentIndex(kUserTab);

        // The block is stored whole in one new row, so that a failure leaves no nameless block.
        const dao::RecordsetPtr rows = Dat_BlockSel->Recordset();
        rows->AddNew();
        rows->Fields("TPLEN").setValue(blockName_);
        rows->Fields("TPLEH").setValue("New Block:\r\n" + bitmapPath_);
        rows->Fields("TPLEF").setValue(bitmapPath_);
        rows->Fields("TPLED").setValue(BlockPictureBytes(picture));
        rows->Update();
        // Update does not make the added row current. Moving to LastModified does, so the key read
        // next is the new block's.
        rows->setBookmark(rows->LastModified());
        // RebuildList, called through LibraryChanged, looks for this key and selects the new
        // block.
        IRefForm->NewBlockPC = rows->Fields("G_TZZPC").Value().toInt();
        LibraryChanged();
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "LoadBitMapFile - fm_blockview");
        return false;
    }
}

void FM_BlockView::LibraryChanged()
{
    // The list is filled from a clone of this recordset, so the requery has to come before the
    // rebuild for the change to show.
    IUTplRs->Requery();
    RebuildList();
    OChanges = true;
}

void FM_BlockView::DeleteBlock()
{
    if (MsgBox("Do you wish to\r\nDelete this Block", vb::vbOKCancel | vb::vbQuestion, "Delete Corvanta® Block")
        != vb::vbOK)
        return;
    QListWidgetItem* item = Lst_BlockSel->currentItem();
    // The search puts the recordset on the selected block again, so that Delete removes that row
    // and no other.
    if (item && FindBlock(item->data(Qt::UserRole).toInt())) {
        const dao::RecordsetPtr rows = Dat_BlockSel->Recordset();
        // The host is told before the deletion, while the row's name can still be read. An unset
        // callback is skipped.
        if (IRefForm->XMarkBlkDeleted)
            IRefForm->XMarkBlkDeleted(rows->Fields("TPLEN").Value().toString());
        rows->Delete();
    }
    LibraryChanged();
}

void FM_BlockView::TransformedCopy()
{
    FM_BlockViewUtil transform(this);
    transform.IPicture = Pic_Block->pixmap().toImage();
    transform.exec();
    // Without a saved copy there is no file to load, and the library stays unchanged.
    if (transform.OCancel)
        return;
    // The saved copy goes the way of a loaded bitmap, with the same size limit, name question and
    // switch to the user library.
    bitmapPath_ = transform.OFullFileName;
    LoadBitMapFile();
}

// The information of a user block is edited only after the user agreed to.
bool FM_BlockView::InfoKeyPassed()
{
    if (Txt_BlockInfo->isReadOnly())
        return false;
    // The question comes only before the first change; once the text differs, further keys pass
    // without asking.
    if (infoField_->DataChanged())
        return true;
    return MsgBox("Modify Information", vb::vbOKCancel | vb::vbQuestion, "Block Notes") == vb::vbOK;
}

bool FM_BlockView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Txt_BlockInfo && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Keys that can change the text are those that carry text, Delete and the paste shortcut.
        // Arrow keys and the like pass without a question.
        const bool types = !key->text().isEmpty() || key->key() == Qt::Key_Delete || key->matches(QKeySequence::Paste);
        // Returning true swallows the key, so a refused edit leaves the text as it was.
        if (types && !InfoKeyPassed())
            return true;
    } else if (watched == Pic_Block && event->type() == QEvent::MouseButtonDblClick) {
        TakeBlock();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void FM_BlockView::Dat_BlockSel_Error(const VbError& error, int& response)
{
    ELogTrapped(error, "Dat_BlockSel_Error - fm_blockview");
    // This response tells the data control to carry on without a message of its own, since the
    // error has been logged here.
    response = vb::vbDataErrContinue;
    BlockControlsShow(false);
}

// The information text typed for the block shown is written to it, as choosing another block
// does.
void FM_BlockView::KeepEditedInfo()
{
    if (infoField_->DataChanged())
        Dat_BlockSel->UpdateRecord();
}

// An edited information text is written to its block as the window closes.
void FM_BlockView::done(int result)
{
    // QDialog comes through here on accept, reject and closing, so the edit is kept in each case.
    // A failed write is logged and the window still closes.
    try {
        KeepEditedInfo();
    } catch (const std::exception& error) {
        ELogTrapped(error, "Form_Unload - fm_blockview");
    }
    QDialog::done(result);
}

void FM_BlockView::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const int gap = TwipsToPixelsX(80);
    // The picture fills the window to the right and downwards less the gap, but never shrinks
    // below 200 twips either way.
    Pic_Block->resize(std::max(width() - Pic_Block->x() - gap, TwipsToPixelsX(200)),
                      std::max(height() - Pic_Block->y() - gap, TwipsToPixelsY(200)));
    const int toolbarHeight = Img_TBar[0]->height() + 8;
    // The library area has the same margin below as between toolbar and tab bar: with a toolbar of
    // 32 pixels and the bar at 36, a window 440 high gives 440 - 32 - 8 = 400.
    const int tabHeight =
        std::max(height() - toolbarHeight - 2 * (TabStp_Libs->y() - toolbarHeight), TwipsToPixelsY(200));
    TabStp_Libs->resize(Lst_BlockSel->width() + 8, TabStp_Libs->sizeHint().height());
    // The add button is placed from the bottom of that area, and the list then takes the room
    // between the tab bar and the button, with 100 twips left free above the button.
    const int buttonTop =
        std::max(TabStp_Libs->y() + tabHeight - Cmd_Action0->height() - TwipsToPixelsY(100), TabStp_Libs->y());
    Cmd_Action0->move(Lst_BlockSel->x(), buttonTop);
    Lst_BlockSel->resize(Lst_BlockSel->width(),
                         std::max(buttonTop - Lst_BlockSel->y() - TwipsToPixelsY(100), TwipsToPixelsY(100)));
}
