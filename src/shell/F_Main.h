#pragma once
#include <QLabel>
#include <QLocalServer>
#include <QLockFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>

#include "core/ChildCommands.h"
#include "core/M_XScreen.h"

class ChildWindow;
class F_Splash;
class PercentBar;

// The font of the toolbar strip: the layout renderer's substitute for a missing font.
extern QString gUIFontName;

// The calls on the core that the main window's commands make.  Tests put recorders in their
// place to see which call a command makes.
struct MainCoreCalls {
    std::function<bool(const QString&)> openDatabase;
    std::function<void(qint16, qint16)> showWindow;
    std::function<bool(qint16)> closeDatabase;
    std::function<bool(qint16)> saveDatabaseAs;
};

// The program's start window and MDI frame: menus and toolbar strip with their commands, status
// line, the hidden service controls, the single-instance check, the core's start-up on first
// activation, the close query that runs the shut-down, the timers, the automatic opening of
// databases after start-up and the opening of dropped database files.
class F_Main : public QMainWindow, public MainServices, public CommandSurface {
    Q_OBJECT
public:
    static constexpr int kToolbarButtons = 35;
    static constexpr int kRecentFiles = 10;

    F_Main();
    ~F_Main() override;

    // The load step: directories and the single-instance check.  False for a second instance,
    // which has shown its message, brought the running instance to the front and must end.
    bool Load();

    // Public members the other windows call.
    qint16 MenuClosed = 0;
    // The slot (as text) the view chooser opens a view of; windows set it before they call
    // MH_1Cmds_Click to open another view of their own slot.
    QString MH_1Tag;
    // Opens the view `kind` of the slot in MH_1Tag once the calling event has returned.
    void MH_1Cmds_Click(qint16 kind);
    // Runs toolbar button n as a click on it does.
    void SSCmdExternClick(int n) override;
    // Blinks the notes button (-1) or stops it (0).
    void XBlinker_fmain(qint16 on) override;
    // The edit button's picture for editing on (-1) or off (0).
    void ShowEdit(qint16 on) override;

    // Item `index` of a menu ("MF", "MR", "MH_1" ...), numbered as the menu's item array.
    QAction* menuItem(const QString& menu, int index) const override;
    // The action of each command, owned by this window: the menu item, its shortcut and what the
    // toolbar button gives.
    QAction* commandAction(Command command) const override { return actions_[int(command)]; }
    QToolButton* commandButton(Command command) const override;
    // Gives a command as the user does through a menu item, its shortcut or (`fromToolbar`) its
    // toolbar button.
    void giveCommand(Command command, bool fromToolbar = false);
    // The active child window, or nullptr when none is open or it takes no commands.
    ChildWindow* activeChild() const override;
    // The Record menu caption timer of the menu state.
    QTimer* menuCaptionTimer() override { return &Tim_MenuUpdater; }

    MainCoreCalls core;

    bool started() const { return started_; }
    QMdiArea* mdiArea() const override { return mdi_; }
    QToolButton* toolbarButton(int index) const override { return Img_TBar[index]; }
    QWidget* toolbarStrip() const { return Pic_TBar; }
    QLabel* promptLabel() const { return Lbl_Prompt; }
    QWidget* percentBar() const;
    QMenu* topMenu(const QString& name) const override;
    // The picture (image list number) a toolbar button shows now.
    int toolbarPicture(int button) const { return pictures_[button]; }
    // The paper data control, reached only by member name; null when its library is missing.
    QObject* paperData() const { return CLPDat_Pages; }

    // MainServices
    void showPromptText(const QString& text) override;
    QString promptText() const override;
    void showPercent(int percent, quint32 fillColour) override;
    void stopPromptTimer() override;
    void paintPromptNow() override;
    void startPromptTimer(int milliseconds) override;
    QSize outerSizeTwips() const override;
    void setToolbarEnabled(bool enabled) override;
    void enableProductMenu() override;
    QWidget* mainWidget() override { return this; }
    qint16 popupHiddenMenu(const QString& name) override;
    void showDatabaseProperties(qint16 slot) override;
    void openSlotView(qint16 slot, qint16 kind) override;
    void closeNotepad() override;

    // The name under which the running instance listens for a second one.
    static QString instanceKey();

signals:
    // Start-up has ended, with its result.
    void startupFinished(bool ok);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildDesign();
    void keepMenuShortcuts(QMdiSubWindow* frame);
    void focusActivatedChild(QMdiSubWindow* frame);
    void buildToolbar();
    void buildStatusLine();
    void buildMenus();
    void buildTimers();
    void loadPaperData();
    bool claimSingleInstance();
    void announceDuplicate();
    void bringToFront();
    void firstActivation();
    void blink();
    void promptTimerFired();
    void setToolbarPicture(int button, int picture);
    void returnFocusAfterCommand();

    // The commands, by name (F_MainCommands.cpp).
    void buildCommandActions();
    void runCommand(Command command);
    bool runFileCommand(Command command);
    bool runImportCommand(Command command);
    bool runViewCommand(Command command);
    bool runToolsCommand(Command command);
    bool runWindowCommand(Command command);
    bool runHelpCommand(Command command);
    bool runLibraryCommand(Command command);
    bool runSlotViewCommand(Command command);
    void runToolbarButton(int n);
    void forwardToChild(Command command, bool beepWithoutChild);
    void chooseSlot(bool saveAs);
    void fillSlotChooser();
    void tileSubWindows(Qt::Orientation stacking);
    void arrangeIcons();
    void chooseView(qint16 slot);
    void openPendingView();
    void fillWindowList();

    // The menu hook: the menu bar is about to open.
    void initMenu();
    void autoLoad();
    void openDroppedFiles(const QStringList& files);

    QWidget* Pic_TBar = nullptr;
    QToolButton* Img_TBar[kToolbarButtons] = {};
    QWidget* SSPan_Prompt = nullptr;
    QLabel* Lbl_Prompt = nullptr;
    PercentBar* SSPan_PerCent = nullptr;
    QMdiArea* mdi_ = nullptr;
    QObject* CLPDat_Pages = nullptr;
    QList<QMenu*> menus_;
    QAction* actions_[kCommandCount] = {};
    int pictures_[kToolbarButtons] = {};

    QTimer tim_autoload;
    QTimer tim_blinker;
    QTimer Tim_MView;
    QTimer Tim_MenuUpdater;
    QTimer Tim_Prompt;
    QString blinkerTag_;
    qint16 pendingViewKind_ = 0;
    qint16 pendingViewSlot_ = 0;

    QPointer<F_Splash> splash_;
    std::unique_ptr<QLockFile> instanceLock_;
    QLocalServer instanceServer_;
    bool started_ = false;
    bool starting_ = false;
};

// The one main window while it exists.
F_Main* FMain();
