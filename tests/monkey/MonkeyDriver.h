#pragma once
#include <QFile>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <deque>
#include <random>

class F_Main;
class QWidget;

// One input of the random-input run, as its log line writes it: a kind, the window it went to
// (shown in the log, found again on a replay) and its values.
//   key    <focus> <key> <modifiers> <text>   a key pressed and released where the focus is
//   type   <focus> <text>                     characters typed where the focus is
//   click  <window> <x> <y> <button> <count>  a click (count 2: a double-click) at a point of a window
//   menu   <caption> [again]                  a menu of the menu bar opened by a click (again: the
//                                             click repeated, the first having opened no menu)
//   item   <caption>                          an item of the menu showing clicked
//   tool   <button>                           a toolbar button clicked
//   drop   <window> <name>                    the menu arrow of the tool button of that name in a
//                                             window clicked
//   press  <-> <name> <tab>                   a click on the middle of the shown widget of that name
//                                             in the window that takes input, or on its tab captioned
//                                             <tab>
//   pick   <name>                             a name chosen in the file dialog (MonkeyPrompts.h)
//   close  <window>                           the top window's close box: the modal box, the active
//                                             child window's frame, or another window of the program
//   wheel  <window> <x> <y> <delta>           the mouse wheel turned over a point of a window
//   drag   <window> <x> <y> <x2> <y2>         the left button pressed at a point, the mouse moved to
//                                             another with it held, and released there
//   access <window> <key> <x> <y>             a button's access key (Alt and a letter) pressed, and
//                                             at once, within the delay of the click the key gives,
//                                             a click at a point of the window
//   clip   <text>                             the clipboard given a text
//   wait   <ms>                               nothing for a while before the next input
struct MonkeyAction {
    QString kind;
    QString target;
    QStringList values;

    QString line() const;
    static MonkeyAction fromLine(const QString& line);
};

// Sends weighted random input to the program's windows through its menus, keys and mouse, one
// input a tick, each written to the log before it is sent, so that a run that ends the program
// leaves the inputs that led there.  A tick is a timer of its own, so input goes on while a
// command yields, a menu or a modal box runs an event loop; while a popup menu is up, input goes
// beside it now and then (a close, the click that showed it again, a toolbar or menu button), as
// it may reach a window under the menu.  It opens each kind of window in turn
// as a user does, through its menu items and then the buttons of the window opened, the kind
// opened least often first.
class MonkeyDriver : public QObject {
    Q_OBJECT
public:
    MonkeyDriver(F_Main& main, quint32 seed, int actions, int intervalMs, const QString& logPath);

    // Runs the given inputs first (to open the sample database), then random ones.
    void start(const std::vector<MonkeyAction>& opening);
    // Runs the inputs of a log instead of random ones.
    void replay(const std::vector<MonkeyAction>& logged);
    int done() const { return done_; }
    // The classes of the windows (top-level and child windows) shown during the run.
    QStringList windowsSeen() const;

signals:
    // Every input was sent and the program's windows were closed (or would not close).
    void finished(bool mainClosed);

private:
    void tick();
    void windDown();
    MonkeyAction choose();
    MonkeyAction choosePopupInput(QWidget* popup);
    MonkeyAction chooseBesidePopup();
    MonkeyAction chooseMenuButton(QWidget* window);
    MonkeyAction chooseModalInput(QWidget* modal);
    MonkeyAction chooseKey();
    MonkeyAction chooseClick(QWidget* window);
    MonkeyAction choosePointer(QWidget* window);
    MonkeyAction chooseAccessKey(QWidget* window);
    QPoint randomPoint(QWidget* window);
    MonkeyAction chooseClose();
    MonkeyAction chooseMenu();
    void planWindowKind();
    void perform(const MonkeyAction& action);
    void write(const MonkeyAction& action);
    void noteWindows();
    int roll(int below) { return below > 0 ? int(rng_() % quint32(below)) : 0; }
    QString randomText(int maxLength);

    F_Main& main_;
    std::mt19937 rng_;
    int actions_;
    int intervalMs_;
    int done_ = 0;
    int windDownTicks_ = 0;
    bool replaying_ = false;
    std::deque<MonkeyAction> planned_;
    // The last click or button that no menu was up for: the one that may have shown the menu up now.
    MonkeyAction lastClick_;
    std::vector<int> kindsOpened_;
    QSet<QString> windowsSeen_;
    QFile log_;
};
