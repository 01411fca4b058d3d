#include "shell/F_Main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QCryptographicHash>
#include <QDir>
#include <QKeyEvent>
#include <QLibrary>
#include <QLocalSocket>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <functional>
#include <unistd.h>

#include "core/ChildFrame.h"
#include "core/data/M_ErrorLog.h"
#include "core/M_Help.h"
#include "core/M_MainMenu.h"
#include "core/M_SlotForms.h"
#include "core/data/M_SlotRecord.h"
#include "core/data/M_System.h"
#include "core/ReaderWaitBox.h"
#include "platform/ui/ChildCloseKey.h"
#include "platform/ui/MenuBarSelection.h"
#include "platform/ui/MenuStep.h"
#include "platform/prompts/Prompts.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Yields.h"
#include "platform/vb/LockFiles.h"
#include "platform/vb/VbConvert.h"
#include "session/M_Session.h"
#include "session/M_SlotWindows.h"
#include "shell/F_Props.h"
#include "shell/F_Splash.h"
#include "shell/MenuDesign.h"
#include "shell/ProgramIcon.h"
#include "shell/ToolbarDesign.h"
#include "shell/f_CVNotepad.h"

QString gUIFontName;

namespace {

F_Main* gMain = nullptr;

const char* const kCaption = "Vosta Labels - Vosta Rozura Rudodavi  Razora";
const char* const kRestoreRequest = "restore";

}  // namespace

// The percent bar of the status line: a panel filled to a percentage in a colour.
class PercentBar : public QWidget {
public:
    explicit PercentBar(QWidget* parent) : QWidget(parent) {}

    void setFill(int percent, quint32 colour)
    {
        percent_ = std::clamp(percent, 0, 100);
        colour_ = XColourToQColor(qint32(colour));
        update();
    }
    int percent() const { return percent_; }
    QColor fillColour() const { return colour_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        p.fillRect(QRect(0, 0, width() * percent_ / 100, height()), colour_);
        p.setPen(palette().color(QPalette::Dark));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        p.setPen(Qt::white);
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("%1%").arg(percent_));
    }

private:
    int percent_ = 0;
    QColor colour_;
};

namespace {

// A toolbar button: a press of any mouse button shows its pressed picture, and the release that
// lets go of the last button runs its command once when the pointer is over the button then,
// however the pointer wandered in between.
class ToolbarButton : public QToolButton {
public:
    ToolbarButton(QWidget* parent, std::function<void()> pressed, std::function<void(bool over)> released)
        : QToolButton(parent), pressed_(std::move(pressed)), released_(std::move(released))
    {
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        event->accept();
        if (std::exchange(held_, true))
            return;
        pressed_();
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        event->accept();
        if (!held_ || event->buttons() != Qt::NoButton)
            return;
        held_ = false;
        released_(rect().contains(event->position().toPoint()));
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override { mousePressEvent(event); }

private:
    std::function<void()> pressed_;
    std::function<void(bool)> released_;
    bool held_ = false;
};

// Every item of the menus, their submenus' items included.
QList<QAction*> MenuItemsOf(const QList<QAction*>& items)
{
    QList<QAction*> all;
    for (QAction* item : items) {
        all << item;
        if (item->menu())
            all += MenuItemsOf(item->menu()->actions());
    }
    return all;
}

// While a control of a child window has the focus, a key that an enabled item of the main
// window's menus carries runs that item, and so its forwarding to the child, instead of the
// control's own use of the key (a text box's copy, paste, select-all ...): the key does what the
// menu shows for it.  The key of a disabled item stays the control's.
class MenuKeysFirst : public QObject {
public:
    MenuKeysFirst(QMenuBar* bar, QMdiArea* area) : QObject(area), bar_(bar), area_(area)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ShortcutOverride)
            return false;
        const auto* control = qobject_cast<QWidget*>(watched);
        if (!control || !area_->isAncestorOf(control))
            return false;
        const QKeySequence key(static_cast<QKeyEvent*>(event)->keyCombination());
        const QList<QAction*> items = MenuItemsOf(bar_->actions());
        // Left unaccepted, the override lets the menu item's shortcut run.
        return std::any_of(items.begin(), items.end(), [&](const QAction* item) {
            return item->isEnabled() && item->isVisible() && item->shortcuts().contains(key);
        });
    }

private:
    QMenuBar* bar_;
    QMdiArea* area_;
};

}  // namespace

F_Main* FMain() { return gMain; }

F_Main::F_Main()
{
    gMain = this;
    setObjectName("F_Main");
    setWindowTitle(kCaption);
    // Every window of the program, the child windows' frames included, carries its icon.
    QApplication::setWindowIcon(ProgramIcon());
    setAcceptDrops(true);
    core = {NewDBOpen, DBShowWIn, DBClose, DBDatabaseSaveAs};
    buildDesign();
    buildTimers();
    KeepSelectionsAcrossTheMenuBar(this);
    XSetMainServices(this);
    SetCommandSurface(this);
    XReaderWaitInCancelBox(true);
}

F_Main::~F_Main()
{
    // The child widgets outlive this destructor, and the MDI area still reports activations
    // while it is taken down: none of their signals may reach the window any more.
    for (QObject* descendant : findChildren<QObject*>())
        disconnect(descendant, nullptr, this, nullptr);
    XReaderWaitInCancelBox(false);
    XSetMainServices(nullptr);
    if (XCommandSurface() == this)
        SetCommandSurface(nullptr);
    if (gMain == this)
        gMain = nullptr;
}

void F_Main::buildDesign()
{
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    buildToolbar();
    mdi_ = new QMdiArea(central);
    mdi_->setObjectName("MDIClient");
    mdi_->setBackground(palette().brush(QPalette::Dark));
    // A child window larger than the area can be scrolled into view.
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    buildStatusLine();
    column->addWidget(Pic_TBar);
    column->addWidget(mdi_, 1);
    column->addWidget(SSPan_Prompt);
    setCentralWidget(central);
    buildMenus();
    connect(mdi_, &QMdiArea::subWindowActivated, this, &F_Main::keepMenuShortcuts);
    connect(mdi_, &QMdiArea::subWindowActivated, this, &F_Main::focusActivatedChild);
    new MenuKeysFirst(menuBar(), mdi_);
}

// A child's frame offers Ctrl+W for closing it, which is "Paste Row" here: every key that an
// item of the main window's menus uses is taken from the frame's own menu, so that the item,
// not the frame, answers it.  The frame's Close keeps Ctrl+F4 on every platform.
void F_Main::keepMenuShortcuts(QMdiSubWindow* frame)
{
    if (!frame || !frame->systemMenu())
        return;
    QAction* closeItem = FrameCloseItem(*frame);
    QList<QKeySequence> menuKeys;
    for (const QAction* item : MenuItemsOf(menuBar()->actions()))
        menuKeys += item->shortcuts();
    for (QAction* frameItem : frame->systemMenu()->actions()) {
        QList<QKeySequence> keys = frameItem->shortcuts();
        if (keys.removeIf([&](const QKeySequence& key) { return menuKeys.contains(key); }) > 0)
            frameItem->setShortcuts(keys);
    }
    if (closeItem && !closeItem->shortcuts().contains(ChildCloseKey()))
        closeItem->setShortcuts(QList<QKeySequence>{ChildCloseKey()} + closeItem->shortcuts());
}

// The paper data control lives in its own library beside the program and is created through
// the one function the library exports.
void F_Main::loadPaperData()
{
    QLibrary library(SysAppFile("PaperStock5"));
    using Create = QObject* (*)(QObject*);
    const auto create = reinterpret_cast<Create>(library.resolve("CreateCLPaperData5"));
    if (!create)
        return;
    CLPDat_Pages = create(this);
    CLPDat_Pages->setObjectName("CLPDat_Pages");
}

// The buttons stand at their design positions; all but the first are hidden until a child
// window or an open database shows them.
void F_Main::buildToolbar()
{
    Pic_TBar = new QWidget(this);
    Pic_TBar->setObjectName("Pic_TBar");
    Pic_TBar->setFixedHeight(TwipsToPixelsY(330));
    // The strip takes the focus only when given it: a click on a button leaves the focus in the
    // active window, which a command that disables the strip would otherwise pass to the next
    // window.
    Pic_TBar->setFocusPolicy(Qt::TabFocus);
    const int size = TwipsToPixelsX(300);
    for (int i = 0; i < kToolbarButtons; ++i) {
        const ToolbarButtonDesign& design = kToolbarDesign[i];
        auto* button = new ToolbarButton(
            Pic_TBar, [this, i] { setToolbarPicture(i, ToolbarPressedPicture(i)); },
            [this, i](bool over) {
                if (over)
                    giveCommand(kToolbarDesign[i].command, true);
                else
                    setToolbarPicture(i, ToolbarNormalPicture(i));
            });
        button->setObjectName(QStringLiteral("Img_TBar(%1)").arg(i));
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(TwipsToPixelsX(design.leftTwips), TwipsToPixelsY(15), size, size);
        button->setIconSize(QSize(size - 4, size - 4));
        button->setToolTip(design.tip);
        button->setVisible(i == 0);
        Img_TBar[i] = button;
        setToolbarPicture(i, ToolbarNormalPicture(i));
    }
    Pic_TBar->hide();
}

void F_Main::buildStatusLine()
{
    SSPan_Prompt = new QWidget(this);
    SSPan_Prompt->setObjectName("SSPan_Prompt");
    SSPan_Prompt->setFixedHeight(TwipsToPixelsY(315));
    auto* row = new QHBoxLayout(SSPan_Prompt);
    row->setContentsMargins(TwipsToPixelsX(60), 0, TwipsToPixelsX(60), 0);
    Lbl_Prompt = new QLabel(SSPan_Prompt);
    Lbl_Prompt->setObjectName("Lbl_Prompt");
    Lbl_Prompt->setToolTip("Status Messages");
    SSPan_PerCent = new PercentBar(SSPan_Prompt);
    SSPan_PerCent->setObjectName("SSPan_PerCent");
    SSPan_PerCent->setFixedSize(TwipsToPixelsX(2400), TwipsToPixelsY(240));
    SSPan_PerCent->hide();
    row->addWidget(Lbl_Prompt, 1);
    row->addWidget(SSPan_PerCent);
}

void F_Main::buildMenus()
{
    for (const MenuDesign& design : kMenus) {
        auto* menu = new QMenu(design.caption, this);
        menu->setObjectName(design.name);
        if (design.onBar) {
            menuBar()->addMenu(menu);
            menu->menuAction()->setEnabled(false);
            connect(menu, &QMenu::aboutToShow, this, &F_Main::initMenu);
        }
        menus_ << menu;
    }
    buildCommandActions();
    for (const ChooserItems& chooser : kChooserItems) {
        QMenu* target = topMenu(chooser.menu);
        for (const ChooserItem& item : chooser.items) {
            const bool separator = QByteArray(item.caption) == "-";
            QAction* action = target->addAction(separator ? "" : item.caption);
            action->setSeparator(separator);
            action->setEnabled(item.enabled);
            action->setVisible(item.visible);
        }
    }
    // The generic popups carry placeholder items that every use overwrites.
    for (int i = 0; i < kListPopupItems; ++i)
        topMenu("MH5")->addAction(QStringLiteral("Item %1").arg(i));
    topMenu("MH6")->addSeparator();
    for (int i = 1; i <= kLongPopupItems; ++i)
        topMenu("MH6")->addAction(QString())->setVisible(false);

    for (const char* popup : {"MH_1", "MH_2", "MH3", "MH4", "MH5", "MH6"})
        connect(topMenu(popup), &QMenu::aboutToHide, this, [this] { MenuClosed = -1; });
    connect(topMenu("MWL"), &QMenu::aboutToShow, this, &F_Main::fillWindowList);
}

void F_Main::buildTimers()
{
    tim_autoload.setInterval(500);
    tim_autoload.setSingleShot(true);
    tim_blinker.setInterval(400);
    connect(&tim_blinker, &QTimer::timeout, this, &F_Main::blink);
    connect(&tim_autoload, &QTimer::timeout, this, &F_Main::autoLoad);
    Tim_MView.setInterval(1);
    Tim_MView.setSingleShot(true);
    connect(&Tim_MView, &QTimer::timeout, this, &F_Main::openPendingView);
    Tim_MenuUpdater.setInterval(20);
    Tim_MenuUpdater.setSingleShot(true);
    connect(&Tim_MenuUpdater, &QTimer::timeout, this, &MenuRecordCaptionApply);
    Tim_Prompt.setSingleShot(true);
    connect(&Tim_Prompt, &QTimer::timeout, this, &F_Main::promptTimerFired);
}

QMenu* F_Main::topMenu(const QString& name) const
{
    for (QMenu* menu : menus_)
        if (menu->objectName() == name)
            return menu;
    return nullptr;
}

QWidget* F_Main::percentBar() const { return SSPan_PerCent; }

QAction* F_Main::menuItem(const QString& menu, int index) const
{
    const QMenu* target = topMenu(menu);
    return target ? target->actions().value(index) : nullptr;
}

void F_Main::setToolbarPicture(int button, int picture)
{
    // The picture shown already is kept: the notes and edit buttons are set at every move of a
    // label window.
    if (pictures_[button] == picture && !Img_TBar[button]->icon().isNull())
        return;
    pictures_[button] = picture;
    Img_TBar[button]->setIcon(ToolbarPicture(picture));
}

// ---- load and single instance ----

QString F_Main::instanceKey()
{
    const QByteArray identity = QDir(SysGetAppDir()).canonicalPath().toUtf8() + QByteArray::number(getuid());
    return QStringLiteral("SorvatQZF2011-")
           + QString::fromLatin1(QCryptographicHash::hash(identity, QCryptographicHash::Sha1).toHex().left(16));
}

bool F_Main::Load()
{
    SysSetPaths();
    started_ = false;
    starting_ = false;
    if (!claimSingleInstance()) {
        announceDuplicate();
        return false;
    }
    loadPaperData();
    setWindowState(Qt::WindowMaximized);
    return true;
}

// The running instance holds a lock file and listens on a local socket; a second start finds
// the lock taken.  The lock dies with its process, so a crash leaves nothing stale; a lock whose
// holder cannot be read is left by a start that stopped and is taken.
bool F_Main::claimSingleInstance()
{
    QString runtimeDir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtimeDir.isEmpty())
        runtimeDir = QDir::tempPath();
    instanceLock_ = std::make_unique<QLockFile>(runtimeDir + "/" + instanceKey() + ".lock");
    instanceLock_->setStaleLockTime(0);
    if (!instanceLock_->tryLock(0) && !TakeLeftLock(*instanceLock_, false)) {
        instanceLock_.reset();
        return false;
    }
    QLocalServer::removeServer(instanceKey());
    connect(&instanceServer_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* peer = instanceServer_.nextPendingConnection()) {
            connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
                if (peer->readAll().startsWith(kRestoreRequest))
                    bringToFront();
            });
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        }
    });
    instanceServer_.listen(instanceKey());
    return true;
}

void F_Main::announceDuplicate()
{
    MsgBox("Database System is already running", vb::vbOKOnly, "Vosta Labels for Windows");
    SetAppTitle("... duplicate instance.");
    setWindowTitle("... duplicate instance.");
    QLocalSocket socket;
    socket.connectToServer(instanceKey());
    if (socket.waitForConnected(2000)) {
        socket.write(kRestoreRequest);
        socket.waitForBytesWritten(2000);
        socket.disconnectFromServer();
    }
}

void F_Main::bringToFront()
{
    showNormal();
    raise();
    activateWindow();
}

// ---- first activation: the core's start-up ----

void F_Main::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!started_ && !starting_)
        QTimer::singleShot(0, this, &F_Main::firstActivation);
}

void F_Main::firstActivation()
{
    if (started_ || starting_)
        return;
    starting_ = true;
    splash_ = new F_Splash(this);
    splash_->IsModal = 0;
    splash_->show();
    gUIFontName = Pic_TBar->font().family();
    qint16 savedPointer = 0;
    XHourglass(true, savedPointer);
    XPrompt(false, "Initialising");

    const bool ok = System_Init();

    XPromptTimeout(1);
    XHourglass(false, savedPointer);
    delete splash_;
    if (!ok) {
        emit startupFinished(false);
        close();
        return;
    }
    for (QMenu* menu : menus_)
        if (menu->objectName() != "CV")
            menu->menuAction()->setEnabled(true);
    Pic_TBar->show();
    started_ = true;
    tim_autoload.start();
    tim_blinker.start();
    emit startupFinished(true);
}

// ---- close query: the core's shut-down ----

void F_Main::closeEvent(QCloseEvent* event)
{
    HelpCloseAll();
    if (!started_) {
        event->accept();
        return;
    }
    qint16 anyWindowOpen = 0;
    DBAnyUserDBsOpen(anyWindowOpen);
    if (anyWindowOpen && MsgBox("Exit ok", vb::vbYesNo | vb::vbQuestion, "Close Database System") != vb::vbYes) {
        event->ignore();
        return;
    }
    // Only the print queue's explicit No keeps the program running; a failing check does not.
    bool cancel = false;
    System_InitDe(cancel);
    if (cancel) {
        event->ignore();
        return;
    }
    tim_autoload.stop();
    tim_blinker.stop();
    instanceServer_.close();
    event->accept();
}

// ---- status line ----

void F_Main::showPromptText(const QString& text)
{
    Lbl_Prompt->setText(text);
    Lbl_Prompt->show();
}

QString F_Main::promptText() const { return Lbl_Prompt->text(); }

void F_Main::showPercent(int percent, quint32 fillColour)
{
    SSPan_PerCent->show();
    SSPan_PerCent->setFill(percent, fillColour);
}

void F_Main::stopPromptTimer() { Tim_Prompt.stop(); }

void F_Main::startPromptTimer(int milliseconds) { Tim_Prompt.start(milliseconds); }

void F_Main::paintPromptNow() { SSPan_Prompt->repaint(); }

void F_Main::promptTimerFired()
{
    SSPan_PerCent->hide();
    Lbl_Prompt->hide();
    Tim_Prompt.stop();
}

QSize F_Main::outerSizeTwips() const
{
    const QSize outer = frameGeometry().size();
    return {int(PixelsToTwipsX(outer.width())), int(PixelsToTwipsY(outer.height()))};
}

void F_Main::setToolbarEnabled(bool enabled) { Pic_TBar->setEnabled(enabled); }

void F_Main::enableProductMenu() { topMenu("CV")->menuAction()->setEnabled(true); }

// ---- notes blinker and edit-mode picture ----

namespace {

// The notes button blinks; the edit button shows whether editing is on.
const int kNotesButton = ToolbarButtonOf(Command::ShowNotes);
const int kEditButton = ToolbarButtonOf(Command::AllowEdit);

}  // namespace

void F_Main::XBlinker_fmain(qint16 on)
{
    if (on == -1) {
        setToolbarPicture(kNotesButton, kHasNotesPicture);
        blinkerTag_ = "B";
        tim_blinker.start();
    } else if (on == 0) {
        tim_blinker.stop();
        setToolbarPicture(kNotesButton, ToolbarNormalPicture(kNotesButton));
    }
}

void F_Main::blink()
{
    if (blinkerTag_ == "A") {
        setToolbarPicture(kNotesButton, kHasNotesPicture);
        blinkerTag_ = "B";
    } else if (blinkerTag_ == "B") {
        setToolbarPicture(kNotesButton, ToolbarNormalPicture(kNotesButton));
        blinkerTag_ = "A";
    }
}

void F_Main::ShowEdit(qint16 on)
{
    if (on == -1)
        setToolbarPicture(kEditButton, kEditOnPicture);
    else if (on == 0)
        setToolbarPicture(kEditButton, kEditOffPicture);
}

// ---- menu hook ----

// The menu bar is about to open: the File menu's database and recent-file items, the slot
// chooser's captions, and the active child's menu state.
void F_Main::initMenu()
{
    const bool anyDatabase = std::any_of(gDBSlots.begin(), gDBSlots.begin() + kTempStoreSlot,
                                         [](const DBSlotInfo& slot) { return !slot.Path.isEmpty(); });
    commandAction(Command::CloseDatabase)->setEnabled(anyDatabase);
    commandAction(Command::SaveDatabaseAs)->setEnabled(anyDatabase && gBackupOnOpen);
    const bool canOpen = !commandButton(Command::CreateDatabase)->isHidden();
    commandAction(Command::NewDatabase)->setEnabled(canOpen);
    commandAction(Command::OpenDatabase)->setEnabled(canOpen);
    fillSlotChooser();
    for (int i = 0; i < kRecentFiles; ++i) {
        QAction* item = commandAction(Command(int(Command::Recent1) + i));
        item->setText(QStringLiteral("&%1. %2").arg(i + 1).arg(gMRU[i]));
        item->setEnabled(gMRU[i].size() >= 5);
        item->setVisible(!gMRU[i].isEmpty());
    }
    ChildWindow* child = activeChild();
    if (child && !mdi_->currentSubWindow()->isMinimized())
        child->SetMenuBar();
}

// The slot chooser's items: "&1. " and the path of slot 0, and so on; a free slot's item is
// disabled.
void F_Main::fillSlotChooser()
{
    for (int i = 0; i < kTempStoreSlot; ++i) {
        QAction* item = menuItem("MH_2", i);
        item->setText(QStringLiteral("&%1. %2").arg(i + 1).arg(gDBSlots[i].Path));
        item->setEnabled(item->text().size() >= 5);
    }
}

ChildWindow* F_Main::activeChild() const
{
    const QMdiSubWindow* frame = mdi_->currentSubWindow();
    return frame ? qobject_cast<ChildWindow*>(frame->widget()) : nullptr;
}

// ---- popup menus ----

// The item chosen while the menu shows, by a click, a key or its action triggered; a menu that is
// up already is not shown over itself.
qint16 F_Main::popupHiddenMenu(const QString& name)
{
    QMenu* menu = topMenu(name);
    if (PopupMenuUp(*menu))
        return -1;
    MenuClosed = 0;
    const QAction* chosen = ExecPopupMenu(*menu, QCursor::pos());
    MenuClosed = -1;
    return chosen ? qint16(menu->actions().indexOf(chosen)) : qint16(-1);
}

void F_Main::showDatabaseProperties(qint16 slot)
{
    F_Props properties(this);
    gSlotForms[slot].Properties = &properties;
    properties.IMyIndex = slot;
    properties.setWindowTitle(SlotCaptionText(slot));
    properties.exec();
    gSlotForms[slot].Properties = nullptr;
}

// Closes the notepad's window the way the user would, so that its text is saved.
void F_Main::closeNotepad()
{
    if (!gNotepadForm)
        return;
    QWidget* window = gNotepadForm->parentWidget() ? gNotepadForm->parentWidget() : gNotepadForm.data();
    window->close();
    gNotepadForm = nullptr;
}

// ---- window arrangement ----

// The open child windows that are not minimised, one below the other (Qt::Vertical: tiled
// horizontally, each as wide as the area) or side by side.
void F_Main::tileSubWindows(Qt::Orientation stacking)
{
    QList<QPointer<QMdiSubWindow>> frames;
    for (QMdiSubWindow* frame : mdi_->subWindowList())
        if (frame->isVisible() && !frame->isMinimized())
            frames << frame;
    if (frames.isEmpty())
        return;
    const QRect area = mdi_->viewport()->rect();
    const int count = int(frames.size());
    for (int i = 0; i < count; ++i) {
        if (frames[i] && frames[i]->isMaximized())
            frames[i]->showNormal();
        if (!frames[i])
            continue;
        QRect tile;
        if (stacking == Qt::Vertical) {
            const int top = area.height() * i / count, bottom = area.height() * (i + 1) / count;
            tile = QRect(0, top, area.width(), bottom - top);
        } else {
            const int left = area.width() * i / count, right = area.width() * (i + 1) / count;
            tile = QRect(left, 0, right - left, area.height());
        }
        // A frame with a fixed border keeps its size in its tile.
        if (frames[i]->windowFlags().testFlag(kFixedChildBorder))
            frames[i]->move(tile.topLeft());
        else
            frames[i]->setGeometry(tile);
    }
}

// Minimised child windows line up along the bottom of the area.
void F_Main::arrangeIcons()
{
    int left = 0;
    const int bottom = mdi_->viewport()->height();
    const QList<QMdiSubWindow*> listed = mdi_->subWindowList();
    for (const QPointer<QMdiSubWindow> frame : listed) {
        if (!frame || !frame->isMinimized())
            continue;
        frame->move(left, bottom - frame->height());
        if (frame)
            left += frame->width();
    }
}

// The Window menu's list of open child windows; the active one is checked.
void F_Main::fillWindowList()
{
    QMenu* list = topMenu("MWL");
    list->clear();
    int number = 0;
    for (QMdiSubWindow* frame : mdi_->subWindowList()) {
        QAction* item = list->addAction(QStringLiteral("&%1 %2").arg(++number).arg(frame->windowTitle()));
        item->setCheckable(true);
        item->setChecked(frame == mdi_->currentSubWindow());
        connect(item, &QAction::triggered, this, [this, frame = QPointer<QMdiSubWindow>(frame)] {
            if (frame)
                mdi_->setActiveSubWindow(frame);
        });
    }
}

// ---- slot and view choosers ----

// File > Close or Rename/SaveAs: pick one of the open user databases.
void F_Main::chooseSlot(bool saveAs)
{
    if (PopupMenuUp(*topMenu("MH_2")))
        return;
    fillSlotChooser();
    const qint16 slot = popupHiddenMenu("MH_2");
    if (slot < 0)
        return;
    if (saveAs)
        core.saveDatabaseAs(slot);
    else
        core.closeDatabase(slot);
}

// The views of a slot; the Temp Store offers neither save-as nor close.
void F_Main::chooseView(qint16 slot)
{
    if (PopupMenuUp(*topMenu("MH_1")))
        return;
    const bool userSlot = slot != kTempStoreSlot;
    for (int item : {0, 1, 4, 5, 6, 7, 8})
        menuItem("MH_1", item)->setEnabled(true);
    if (userSlot)
        menuItem("MH_1", kKindEquipment)->setEnabled(true);
    menuItem("MH_1", kKindSaveAs)->setEnabled(userSlot);
    menuItem("MH_1", kKindClose)->setEnabled(userSlot);
    MH_1Tag = QString::number(slot);
    const qint16 kind = popupHiddenMenu("MH_1");
    if (kind >= 0)
        MH_1Cmds_Click(kind);
}

void F_Main::MH_1Cmds_Click(qint16 kind)
{
    pendingViewKind_ = kind;
    pendingViewSlot_ = qint16(Val(MH_1Tag));
    Tim_MView.start(1);
}

void F_Main::openSlotView(qint16 slot, qint16 kind)
{
    MH_1Tag = QString::number(slot);
    MH_1Cmds_Click(kind);
}

void F_Main::openPendingView()
{
    Tim_MView.stop();
    if (pendingViewSlot_ >= 0 && pendingViewSlot_ <= 7 && pendingViewKind_ >= 0)
        core.showWindow(pendingViewSlot_, pendingViewKind_);
}

// ---- toolbar ----

// The keyboard focus goes back to the control of the active child window that last had it (the
// child itself when none did), or to the toolbar strip when no child window is open.
void F_Main::returnFocusAfterCommand()
{
    QMdiSubWindow* frame = mdi_->currentSubWindow();
    QWidget* child = frame ? frame->widget() : nullptr;
    if (!child) {
        Pic_TBar->setFocus();
        return;
    }
    QWidget* control = child->focusWidget();
    const bool usable = control && control->isVisible() && control->isEnabled();
    (usable ? control : child)->setFocus();
}

// A child that comes up because the one above it closed is made active without the keyboard's
// focus, which the closed frame took with it: the keys would reach no window until a click.  Once
// the close is through, the focus goes into the active child when nothing else has it.
void F_Main::focusActivatedChild(QMdiSubWindow* frame)
{
    if (!frame)
        return;
    QTimer::singleShot(0, this, [this, active = QPointer<QMdiSubWindow>(frame)] {
        if (active && active == mdi_->activeSubWindow() && isActiveWindow() && !QApplication::focusWidget())
            returnFocusAfterCommand();
    });
}

// ---- auto-load and dropped files ----

// The up to four databases of the settings, each once, stopping at the first that fails.
void F_Main::autoLoad()
{
    tim_autoload.stop();
    QStringList opened;
    for (int i = 1; i <= 4; ++i) {
        const QString path = gAutoLoadDB[i].trimmed();
        if (path.isEmpty() || opened.contains(path))
            continue;
        opened << path;
        if (!core.openDatabase(path))
            return;
    }
}

void F_Main::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void F_Main::dropEvent(QDropEvent* event)
{
    QStringList files;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    event->acceptProposedAction();
    openDroppedFiles(files);
}

// Dropped label databases open, each under the name as it was given; other files are ignored.
void F_Main::openDroppedFiles(const QStringList& files)
{
    for (const QString& file : files) {
        const QString path = file.trimmed();
        if (path.endsWith(".CLD", Qt::CaseInsensitive))
            core.openDatabase(path);
    }
}
