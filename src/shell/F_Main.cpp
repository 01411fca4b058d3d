#include "shell/F_Main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCryptographicHash>
#include <QDir>
#include <QLibrary>
#include <QLocalSocket>
#include <QMenuBar>
#include <QPainter>
#include <QStandardPaths>
#include <QStyle>
#include <QVBoxLayout>
#include <unistd.h>

#include "core/M_SlotRecord.h"
#include "core/M_Help.h"
#include "core/M_System.h"
#include "platform/barcode/BarcodeControl.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/Twips.h"
#include "shell/F_Splash.h"

QString gUIFontName;

namespace {

F_Main* gMain = nullptr;

const char* const kCaption = "Vosta Labels - Vosta Rozura Rudodavi  Razora";
const char* const kRestoreRequest = "restore";

struct MenuDesign {
    const char* name;
    const char* caption;
    bool onBar;
};

const MenuDesign kMenus[] = {
    {"MF", "&File", true},          {"ME_", "&Edit", true},       {"MV", "&View", true},
    {"MR", "&Record", true},        {"MI", "Fi&nd/Goto", true},   {"MC", "&Columns", true},
    {"MDE_", "R&ows/Cells", true},  {"MT", "&Tools", true},       {"CV", "Corvanta\u00AE", true},
    {"MW", "&Window", true},        {"MHLP", "&Help", true},      {"MH_1", "Hidden 1", false},
    {"MH_2", "Hidden 2", false},    {"MH3", "Hidden 3", false},   {"MH4", "Hidden 4", false},
    {"MH5", "Hidden 5", false},     {"MH6", "Hidden6", false},
};

}  // namespace

// The percent bar of the status line: a panel filled to a percentage in a colour.
class PercentBar : public QWidget {
public:
    explicit PercentBar(QWidget* parent) : QWidget(parent) {}

    void setFill(int percent, quint32 colour)
    {
        percent_ = std::clamp(percent, 0, 100);
        colour_ = QColor(int(colour & 255), int((colour >> 8) & 255), int((colour >> 16) & 255));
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

F_Main* FMain() { return gMain; }

F_Main::F_Main()
{
    gMain = this;
    setObjectName("F_Main");
    setWindowTitle(kCaption);
    buildDesign();
    buildTimers();
    XSetMainServices(this);
}

F_Main::~F_Main()
{
    XSetMainServices(nullptr);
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
    buildStatusLine();
    column->addWidget(Pic_TBar);
    column->addWidget(mdi_, 1);
    column->addWidget(SSPan_Prompt);
    setCentralWidget(central);
    buildMenus();
    buildServiceControls();
}

// The hidden controls other units reach through the main window.
void F_Main::buildServiceControls()
{
    auto* barcode = new BarcodeControl(this);
    barcode->setObjectName("Bcd_Main");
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

void F_Main::buildToolbar()
{
    Pic_TBar = new QWidget(this);
    Pic_TBar->setObjectName("Pic_TBar");
    Pic_TBar->setFixedHeight(TwipsToPixelsY(330));
    const int size = TwipsToPixelsX(300);
    for (int i = 0; i < kToolbarButtons; ++i) {
        auto* button = new QToolButton(Pic_TBar);
        button->setObjectName(QStringLiteral("Img_TBar(%1)").arg(i));
        button->setAutoRaise(true);
        button->setGeometry(TwipsToPixelsX(15) + i * size, TwipsToPixelsY(15), size, size);
        button->setIconSize(QSize(size - 4, size - 4));
        button->setVisible(i == 0);
        Img_TBar[i] = button;
    }
    setToolbarPicture(0, style()->standardIcon(QStyle::SP_DialogOpenButton));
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
        }
        menus_ << menu;
    }
}

void F_Main::buildTimers()
{
    tim_autoload.setInterval(500);
    tim_autoload.setSingleShot(true);
    tim_blinker.setInterval(400);
    connect(&tim_blinker, &QTimer::timeout, this, &F_Main::blink);
    Tim_MView.setInterval(1);
    Tim_MView.setSingleShot(true);
    Tim_MenuUpdater.setInterval(20);
    Tim_MenuUpdater.setSingleShot(true);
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

void F_Main::setToolbarPicture(int button, const QIcon& picture) { Img_TBar[button]->setIcon(picture); }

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
// the lock taken.  The lock dies with its process, so a crash leaves nothing stale.
bool F_Main::claimSingleInstance()
{
    QString runtimeDir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtimeDir.isEmpty())
        runtimeDir = QDir::tempPath();
    instanceLock_ = std::make_unique<QLockFile>(runtimeDir + "/" + instanceKey() + ".lock");
    instanceLock_->setStaleLockTime(0);
    if (!instanceLock_->tryLock(0)) {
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
    if (anyWindowOpen
        && MsgBox("Exit ok", vb::vbYesNo | vb::vbQuestion, "Close Database System") != vb::vbYes) {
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

void F_Main::showPercent(int percent, quint32 fillColour)
{
    SSPan_PerCent->show();
    SSPan_PerCent->setFill(percent, fillColour);
}

void F_Main::stopPromptTimer() { Tim_Prompt.stop(); }

void F_Main::startPromptTimer(int milliseconds) { Tim_Prompt.start(milliseconds); }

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

void F_Main::XBlinker_fmain(qint16 on)
{
    if (on == -1) {
        setToolbarPicture(32, style()->standardIcon(QStyle::SP_MessageBoxInformation));
        blinkerTag_ = "B";
        tim_blinker.start();
    } else if (on == 0) {
        tim_blinker.stop();
        setToolbarPicture(32, style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    }
}

void F_Main::blink()
{
    if (blinkerTag_ == "A") {
        setToolbarPicture(32, style()->standardIcon(QStyle::SP_MessageBoxInformation));
        blinkerTag_ = "B";
    } else if (blinkerTag_ == "B") {
        setToolbarPicture(32, style()->standardIcon(QStyle::SP_FileDialogDetailedView));
        blinkerTag_ = "A";
    }
}

void F_Main::ShowEdit(qint16 on)
{
    if (on == -1)
        setToolbarPicture(3, style()->standardIcon(QStyle::SP_DialogSaveButton));
    else if (on == 0)
        setToolbarPicture(3, style()->standardIcon(QStyle::SP_FileIcon));
}

void F_Main::SSCmdExternClick(int n) { (void)n; }
