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
#include <memory>

#include "core/M_XScreen.h"

class F_Splash;
class PercentBar;

// The font of the toolbar strip: the layout renderer's substitute for a missing font.
extern QString gUIFontName;

// The program's start window and MDI frame: toolbar strip, status line, the hidden service
// controls, the single-instance check, the core's start-up on first activation, the close query
// that runs the shut-down, and the timers.
class F_Main : public QMainWindow, public MainServices {
    Q_OBJECT
public:
    static constexpr int kToolbarButtons = 35;

    F_Main();
    ~F_Main() override;

    // The load step: directories and the single-instance check.  False for a second instance,
    // which has shown its message, brought the running instance to the front and must end.
    bool Load();

    // Public members the other windows call.
    qint16 MenuClosed = 0;
    qint16 MenuItem = -1;
    // Runs toolbar button n as a click on it does.
    void SSCmdExternClick(int n);
    void XBlinker_fmain(qint16 on);
    void ShowEdit(qint16 on);

    bool started() const { return started_; }
    QMdiArea* mdiArea() const { return mdi_; }
    QToolButton* toolbarButton(int index) const { return Img_TBar[index]; }
    QWidget* toolbarStrip() const { return Pic_TBar; }
    QLabel* promptLabel() const { return Lbl_Prompt; }
    QWidget* percentBar() const;
    QMenu* topMenu(const QString& name) const;
    // The paper data control, reached only by member name; null when its library is missing.
    QObject* paperData() const { return CLPDat_Pages; }

    // MainServices
    void showPromptText(const QString& text) override;
    void showPercent(int percent, quint32 fillColour) override;
    void stopPromptTimer() override;
    void startPromptTimer(int milliseconds) override;
    QSize outerSizeTwips() const override;
    void setToolbarEnabled(bool enabled) override;
    void enableProductMenu() override;

    // The name under which the running instance listens for a second one.
    static QString instanceKey();

signals:
    // Start-up has ended, with its result.
    void startupFinished(bool ok);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildDesign();
    void buildToolbar();
    void buildStatusLine();
    void buildMenus();
    void buildTimers();
    void buildServiceControls();
    void loadPaperData();
    bool claimSingleInstance();
    void announceDuplicate();
    void bringToFront();
    void firstActivation();
    void blink();
    void promptTimerFired();
    void setToolbarPicture(int button, const QIcon& picture);

    QWidget* Pic_TBar = nullptr;
    QToolButton* Img_TBar[kToolbarButtons] = {};
    QWidget* SSPan_Prompt = nullptr;
    QLabel* Lbl_Prompt = nullptr;
    PercentBar* SSPan_PerCent = nullptr;
    QMdiArea* mdi_ = nullptr;
    QObject* CLPDat_Pages = nullptr;
    QList<QMenu*> menus_;

    QTimer tim_autoload;
    QTimer tim_blinker;
    QTimer Tim_MView;
    QTimer Tim_MenuUpdater;
    QTimer Tim_Prompt;
    QString blinkerTag_;

    QPointer<F_Splash> splash_;
    std::unique_ptr<QLockFile> instanceLock_;
    QLocalServer instanceServer_;
    bool started_ = false;
    bool starting_ = false;
};

// The one main window while it exists.
F_Main* FMain();
