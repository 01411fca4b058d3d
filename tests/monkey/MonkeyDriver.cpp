#include "monkey/MonkeyDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <algorithm>
#include <QClipboard>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <QWindow>
#include <memory>

#include "shell/F_Main.h"

namespace {

// The kinds of window a user opens, each as the captions clicked in turn (a menu of the menu bar,
// then items of the menus that show; a caption matches an item that begins with it, its
// accelerator marks left out) and what the user does next in the window opened: the buttons
// pressed and the file chosen that open the window or box of the kind.
struct WindowKind {
    QStringList captions;
    std::vector<MonkeyAction> then = {};
};

MonkeyAction press(const QString& name, const QString& tab = {}) { return {"press", "input", {name, tab}}; }
MonkeyAction pick(const QString& name) { return {"pick", "MonkeyChoice", {name}}; }
MonkeyAction item(const QString& caption) { return {"item", "popup", {caption}}; }
MonkeyAction waitFor(int ms) { return {"wait", "-", {QString::number(ms)}}; }
MonkeyAction key(Qt::Key key) { return {"key", "input", {QString::number(key), "0", ""}}; }
MonkeyAction menu(const QString& caption) { return {"menu", "main", {caption}}; }
MonkeyAction tool(int button) { return {"tool", "main", {QString::number(button)}}; }

// The main window's toolbar buttons that add a record and allow changes.
constexpr int kAddButton = 4;
constexpr int kAllowChangesButton = 3;

const std::vector<WindowKind> kWindowKinds = {
    {{"View", "1.", "Single Vosta Label"}},
    {{"View", "1.", "Multiple Vosta Labels"}},
    {{"View", "1.", "Signals"}},
    {{"View", "1.", "Equipment"}},
    {{"View", "1.", "Zepora"}},
    {{"View", "1.", "Notes"}},
    {{"View", "1.", "Wiring"}},
    {{"View", "1.", "Label Layouts"}},
    {{"View", "1.", "Database Properties"}},
    {{"View", "1.", "SaveAs"}},
    {{"View", "Temp Store", "Multiple Vosta Labels"}},
    {{"View", "Temp Store", "Single Vosta Label"}},
    {{"View", "Cable and Connector Library", "Cable Library"}},
    {{"View", "Cable and Connector Library", "Connector Library"}},
    {{"View", "Cable and Connector Library", "Preset: Cable Technical Data"}},
    {{"View", "Cable and Connector Library", "Preset: Connector Pin Data"}},
    {{"View", "Cable and Connector Library", "Preset: Wiring Signals"}},
    {{"View", "Label Print Queue"}},
    {{"File", "Print Vosta Labels"}},
    {{"File", "Print Report/Export"}},
    {{"File", "Database Import/Convert", "Import Text"}},
    {{"File", "Database Import/Convert", "Convert Vosta Labels Windows"}},
    {{"File", "Database Import/Convert", "Convert Vosta Labels DOS"}},
    {{"File", "Database Admin"}},
    {{"File", "New Database"}},
    {{"File", "Open Database"}},
    {{"File", "Close Database"}},
    {{"File", "Rename/SaveAs"}},
    {{"Record", "Search & Replace"}},
    {{"Record", "Sort Vosta Labels"}},
    {{"Record", "Select ..."}},
    // The same items of a label window's record menu, which takes the window's caption; changes
    // allowed first, as replacing asks.
    {{"View", "1.", "Multiple Vosta Labels"},
     {waitFor(300), tool(kAllowChangesButton), menu("VostaLabel"), item("Search & Replace")}},
    {{"View", "1.", "Multiple Vosta Labels"}, {waitFor(300), menu("VostaLabel"), item("Sort Vosta Labels")}},
    {{"View", "1.", "Single Vosta Label"}, {waitFor(300), menu("VostaLabel"), item("Select ...")}},
    // The label stock of the shown label, chosen by its box's button.
    {{"View", "1.", "Single Vosta Label"}, {waitFor(300), tool(kAllowChangesButton), press("Cmd_Action(23)")}},
    {{"Find/Goto", "Find..."}},
    {{"Find/Goto", "Jump to Vosta Label"}},
    {{"Columns", "Set Column Font"}},
    {{"Columns", "Set Column Options"}},
    {{"Tools", "Set Unique Options"}},
    {{"Tools", "Set Inc/Dec Options"}},
    {{"Tools", "Options/Setup"}},
    {{"Corvanta", "Corvanta\u00AE Decibel Calculator"}},
    {{"Corvanta", "Corvanta\u00AE Block Designer"}},
    {{"Corvanta", "Corvanta\u00AE Notes"}},
    {{"Window", "Cascade"}},
    {{"Window", "Tile Horizontal"}},
    {{"Window", "Tile Vertical"}},
    {{"Window", "Arrange Icons"}},
    {{"Help", "About"}},
    {{"Help", "Contents and Search"}},
    {{"Corvanta", "Corvanta\u00AE Block Designer"}, {press("Img_TBar(0)"), press("Img_TBar(4)")}},
    {{"Tools", "Options/Setup"}, {press("C1Tab_setup", "View, Signal & Equipment Defaults"), press("cmd_EqColour")}},
    {{"File", "Database Import/Convert"},
     {key(Qt::Key_Right), item("Import Text"), waitFor(300), press("Cmd_DBOpen"), pick("Cables.txt")}},
    {{"View", "1.", "Label Layouts"},
     {waitFor(300), tool(kAddButton), waitFor(300), tool(kAllowChangesButton), press("Cmd_Actions(0)")}},
    // The font of a layout's element, then its colour.
    {{"View", "1.", "Label Layouts"},
     {waitFor(300), tool(kAddButton), waitFor(300), tool(kAllowChangesButton), press("Lbl_0_Fields(9)"),
      press("Cmd_option"), waitFor(300), key(Qt::Key_Return)}},
    // A block placed on a new drawing, chosen in the list of the drawing's blocks, and its
    // library information.
    {{"Corvanta", "Corvanta\u00AE Block Designer"},
     {press("Img_TBar(0)"), press("Img_TBar(4)"), press("TabStp_Libs", "System Library"), press("Lst_BlockSel"),
      key(Qt::Key_Down), press("Cmd_Action(0)"), press("Cmb_Elements"), key(Qt::Key_Down), key(Qt::Key_Return),
      press("Img_TBar(7)"), press("cmd_Action(2)")}},
    // A cable connected to the equipment in the middle of the schematic, once its drawing is
    // built and changes are allowed.
    {{"View", "1.", "Zepora"},
     {waitFor(1500), tool(kAllowChangesButton), press("VSFG_Schem"), press("cmd_opt"),
      item("Select existing or Add new Cable to connect")}},
};

const QString kTypedCharacters = QStringLiteral(
    "abcdefghijklmnopqrstuvwxyzABCDEFXYZ0123456789      \u00E9\u00E8\u00E0\u00FC\u00F6\u00F1\u00E7\u00C9\u00C5"
    "\u00DF.,;:-_/\\'\"!?*#&%()[]{}<>=+@$~|^`");

struct KeyChoice {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

const std::vector<KeyChoice> kPlainKeys = {
    {Qt::Key_Tab, {}},
    {Qt::Key_Backtab, Qt::ShiftModifier},
    {Qt::Key_Return, {}},
    {Qt::Key_Enter, Qt::KeypadModifier},
    {Qt::Key_Escape, {}},
    {Qt::Key_Up, {}},
    {Qt::Key_Down, {}},
    {Qt::Key_Left, {}},
    {Qt::Key_Right, {}},
    {Qt::Key_Home, {}},
    {Qt::Key_End, {}},
    {Qt::Key_PageUp, {}},
    {Qt::Key_PageDown, {}},
    {Qt::Key_Delete, {}},
    {Qt::Key_Backspace, {}},
    {Qt::Key_Insert, {}},
    {Qt::Key_Space, {}},
    {Qt::Key_Up, Qt::ShiftModifier},
    {Qt::Key_Down, Qt::ShiftModifier},
    {Qt::Key_Left, Qt::ShiftModifier},
    {Qt::Key_Right, Qt::ShiftModifier},
    {Qt::Key_Up, Qt::ControlModifier},
    {Qt::Key_Down, Qt::ControlModifier},
    {Qt::Key_Home, Qt::ControlModifier},
    {Qt::Key_End, Qt::ControlModifier},
    {Qt::Key_Delete, Qt::ShiftModifier},
    {Qt::Key_Insert, Qt::ShiftModifier},
    {Qt::Key_F4, Qt::ControlModifier},
    {Qt::Key_F6, Qt::ControlModifier},
    {Qt::Key_Tab, Qt::ControlModifier},
};

// A caption without its accelerator marks ("&&" stands for "&").
QString plain(QString caption)
{
    caption.replace("&&", "\x01");
    caption.remove('&');
    caption.replace('\x01', '&');
    return caption.trimmed();
}

// Values are written as they are but for the characters that end a value or a line.
QString encode(QString text)
{
    return text.replace('%', "%25").replace('\t', "%09").replace('\n', "%0A").replace('\r', "%0D");
}
QString decode(QString text)
{
    return text.replace("%0D", "\r").replace("%0A", "\n").replace("%09", "\t").replace("%25", "%");
}

// A window of the program as the log names it: its class, its name, and its place among the
// shown windows of that class and name.
QString windowName(QWidget* window)
{
    const QString base = QString::fromLatin1(window->metaObject()->className()) + ':' + window->objectName();
    int index = 0;
    for (QWidget* other : QApplication::topLevelWidgets()) {
        if (other == window)
            break;
        if (other->isVisible()
            && QString::fromLatin1(other->metaObject()->className()) + ':' + other->objectName() == base)
            ++index;
    }
    return base + '#' + QString::number(index);
}

QWidget* findWindow(const QString& name)
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && windowName(window) == name)
            return window;
    return nullptr;
}

QString widgetName(QWidget* widget)
{
    if (!widget)
        return QStringLiteral("-");
    return windowName(widget->window()) + '/' + QString::fromLatin1(widget->metaObject()->className()) + ':'
           + widget->objectName();
}

// The window of the program that takes input: the menu showing, else the modal box, else the
// active window, else the main window.
QWidget* inputWindow(F_Main& main)
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup;
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return &main;
}

// Where a key goes: the focus widget of the window that takes input.
QWidget* keyTarget(F_Main& main)
{
    QWidget* window = inputWindow(main);
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus->window() == window)
        return focus;
    return window;
}

QAction* itemCaptioned(const QList<QAction*>& items, const QString& caption)
{
    for (QAction* item : items)
        if (item->isVisible() && !item->isSeparator() && plain(item->text()).startsWith(caption))
            return item;
    return nullptr;
}

// A key pressed and released on `target`, which the press may close or delete.
void sendKey(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    QPointer<QWidget> alive(target);
    QTest::sendKeyEvent(QTest::Press, target, key, text, modifiers);
    if (alive)
        QTest::sendKeyEvent(QTest::Release, target, key, text, modifiers);
}

// A click (or double-click) at `point` of `window`, on the widget found there, which each step
// may close or delete.
void sendClick(QWidget* window, QPoint point, Qt::MouseButton button, int count)
{
    QWidget* at = window->childAt(point);
    QPointer<QWidget> target(at ? at : window);
    const QPoint local = target->mapFrom(window, point);
    QTest::mousePress(target, button, {}, local);
    if (target)
        QTest::mouseRelease(target, button, {}, local);
    if (count < 2 || !target)
        return;
    QTest::mouseDClick(target, button, {}, local);
    if (target)
        QTest::mouseRelease(target, button, {}, local);
}

// The wheel turned by `delta` eighths of a degree over `point` of `window`, as the screen sends it.
void sendWheel(QWidget* window, QPoint point, int delta)
{
    QWidget* at = window->childAt(point);
    QWidget* target = at ? at : window;
    const QPoint local = target->mapFrom(window, point);
    QWheelEvent wheel(local, target->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QApplication::instance()->notify(target, &wheel);
}

// The left button pressed at `from` of `window`, moved with it held to `to` in a few steps and
// released there, through the window as the screen sends them.  A drag of the toolkit's own (of a
// selected text) runs a loop until the button is released: the release then comes from that loop.
void sendDrag(QWidget* window, QPoint from, QPoint to)
{
    const QPointer<QWindow> handle(window->windowHandle());
    if (!handle)
        return;
    auto released = std::make_shared<bool>(false);
    const auto release = [handle, to, released] {
        if (*released || !handle)
            return;
        *released = true;
        QTest::mouseRelease(handle.data(), Qt::LeftButton, {}, to);
    };
    QTest::mousePress(handle.data(), Qt::LeftButton, {}, from);
    QTimer::singleShot(0, handle.data(), release);
    constexpr int kSteps = 4;
    for (int step = 1; step <= kSteps && handle && !*released; ++step)
        QTest::mouseMove(handle.data(), from + (to - from) * step / kSteps);
    release();
}

// Where the widgets of `window` are looked for: in the main window its active child window.
QWidget* searchScope(QWidget* window)
{
    if (auto* main = qobject_cast<F_Main*>(window); main && main->mdiArea()->activeSubWindow())
        return main->mdiArea()->activeSubWindow();
    return window;
}

// The shown widget named `name` in `window`, in the main window in its active child window.
QWidget* shownWidget(QWidget* window, const QString& name)
{
    for (QWidget* widget : searchScope(window)->findChildren<QWidget*>(name))
        if (widget->isVisible() && widget->isEnabled())
            return widget;
    return nullptr;
}

// A tool button's name: its own, or that of the toolbar action it shows.
QString buttonName(const QToolButton& button)
{
    if (!button.objectName().isEmpty() || !button.defaultAction())
        return button.objectName();
    return button.defaultAction()->objectName();
}

// The shown and enabled tool buttons that carry a menu, in `window` or its active child window.
QList<QToolButton*> menuButtons(QWidget* window)
{
    QList<QToolButton*> buttons;
    for (QToolButton* button : searchScope(window)->findChildren<QToolButton*>())
        if (button->menu() && button->isVisible() && button->isEnabled() && !buttonName(*button).isEmpty())
            buttons << button;
    return buttons;
}

// A click on the middle of `widget`, or of its tab captioned `tab` when it shows tabs.
void pressWidget(QWidget* widget, const QString& tab)
{
    QTabBar* tabs = qobject_cast<QTabBar*>(widget);
    if (auto* pages = qobject_cast<QTabWidget*>(widget))
        tabs = pages->tabBar();
    if (tabs && !tab.isEmpty()) {
        for (int index = 0; index < tabs->count(); ++index)
            if (plain(tabs->tabText(index)) == tab)
                sendClick(tabs, tabs->tabRect(index).center(), Qt::LeftButton, 1);
        return;
    }
    sendClick(widget, widget->rect().center(), Qt::LeftButton, 1);
}

}  // namespace

QString MonkeyAction::line() const
{
    QStringList parts{kind, encode(target)};
    for (const QString& value : values)
        parts << encode(value);
    return parts.join('\t');
}

MonkeyAction MonkeyAction::fromLine(const QString& line)
{
    QStringList parts = line.split('\t');
    MonkeyAction action;
    action.kind = parts.value(0);
    action.target = decode(parts.value(1));
    for (int i = 2; i < parts.size(); ++i)
        action.values << decode(parts[i]);
    return action;
}

MonkeyDriver::MonkeyDriver(F_Main& main, quint32 seed, int actions, int intervalMs, const QString& logPath)
    : main_(main),
      rng_(seed),
      actions_(actions),
      intervalMs_(intervalMs),
      kindsOpened_(kWindowKinds.size(), 0),
      log_(logPath)
{
    log_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered);
}

void MonkeyDriver::start(const std::vector<MonkeyAction>& opening)
{
    planned_.assign(opening.begin(), opening.end());
    QTimer::singleShot(intervalMs_, this, &MonkeyDriver::tick);
}

void MonkeyDriver::replay(const std::vector<MonkeyAction>& logged)
{
    replaying_ = true;
    actions_ = int(logged.size());
    start(logged);
}

// The next tick is set before this one's input is sent: the input may open a menu or a modal
// box whose own event loop then runs the ticks that follow.
void MonkeyDriver::tick()
{
    // Boxes the start-up shows are answered as the program starts, before any input is counted.
    if (!main_.started()) {
        QTimer::singleShot(intervalMs_, this, &MonkeyDriver::tick);
        if (QApplication::activeModalWidget())
            sendKey(keyTarget(main_), Qt::Key_Return, {}, "\r");
        return;
    }
    if (done_ >= actions_) {
        windDown();
        return;
    }
    MonkeyAction action;
    if (!planned_.empty()) {
        action = planned_.front();
        planned_.pop_front();
    } else if (replaying_) {
        QTimer::singleShot(intervalMs_, this, &MonkeyDriver::tick);
        return;
    } else {
        action = choose();
    }
    // A wait holds back the input that follows it.
    const int delay = action.kind == "wait" ? action.values.value(0).toInt() : 0;
    QTimer::singleShot(intervalMs_ + delay, this, &MonkeyDriver::tick);
    ++done_;
    noteWindows();
    write(action);
    if (!QApplication::activePopupWidget() && QStringList{"click", "tool", "drop", "press"}.contains(action.kind))
        lastClick_ = action;
    perform(action);
}

// A window is named by its class, a plain dialog made in place by its name too.
void MonkeyDriver::noteWindows()
{
    const auto kindOf = [](QWidget* window) {
        const QString kind = QString::fromLatin1(window->metaObject()->className());
        return kind == "QDialog" && !window->objectName().isEmpty() ? kind + ':' + window->objectName() : kind;
    };
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible())
            windowsSeen_ << kindOf(window);
    for (QMdiSubWindow* frame : main_.mdiArea()->subWindowList())
        if (frame->widget())
            windowsSeen_ << kindOf(frame->widget());
}

QStringList MonkeyDriver::windowsSeen() const
{
    QStringList seen(windowsSeen_.begin(), windowsSeen_.end());
    seen.sort();
    return seen;
}

// After the last input: menus and boxes are dismissed (Escape, and Enter where Escape does not
// close them) and the main window is closed as the user closes it, its questions answered alike.
void MonkeyDriver::windDown()
{
    constexpr int kTicks = 400;
    if (!main_.isVisible() || ++windDownTicks_ > kTicks) {
        emit finished(!main_.isVisible());
        return;
    }
    QTimer::singleShot(intervalMs_, this, &MonkeyDriver::windDown);
    MonkeyAction action;
    if (QWidget* popup = QApplication::activePopupWidget())
        action = {"key", widgetName(popup), {QString::number(Qt::Key_Escape), "0", ""}};
    else if (QApplication::activeModalWidget())
        action = {"key",
                  widgetName(keyTarget(main_)),
                  {QString::number(windDownTicks_ % 3 == 0 ? Qt::Key_Return : Qt::Key_Escape), "0", ""}};
    else if (windDownTicks_ % 10 == 1)
        action = {"close", windowName(&main_), {}};
    else
        return;
    write(action);
    perform(action);
}

MonkeyAction MonkeyDriver::choose()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return choosePopupInput(popup);
    if (QWidget* modal = QApplication::activeModalWidget())
        return chooseModalInput(modal);
    const int pick = roll(100);
    if (pick < 15)
        return {"type", widgetName(keyTarget(main_)), {randomText(12)}};
    if (pick < 40)
        return chooseKey();
    if (pick < 60) {
        QWidget* window = inputWindow(main_);
        const QList<QWidget*> windows = QApplication::topLevelWidgets();
        QWidget* other = windows.value(roll(int(windows.size())));
        if (pick < 51)
            return chooseClick(other && other->isVisible() && roll(4) == 0 ? other : window);
        return pick < 56 ? choosePointer(window) : chooseAccessKey(window);
    }
    if (pick < 68)
        return chooseMenu();
    if (pick < 72)
        return {"tool", windowName(&main_), {QString::number(roll(F_Main::kToolbarButtons))}};
    if (pick < 74)
        return chooseMenuButton(inputWindow(main_));
    if (pick < 86) {
        planWindowKind();
        if (!planned_.empty()) {
            const MonkeyAction first = planned_.front();
            planned_.pop_front();
            return first;
        }
        return chooseMenu();
    }
    if (pick < 92)
        return chooseClose();
    if (pick < 97) {
        static const QStringList kClips = {"",      "Rack 9", "C1\tRack 1\tRack 2\nC2\tRack 3\tRack 4\n",
                                           "12345", "=1+1",   QString(600, 'x')};
        const int which = roll(int(kClips.size()) + 1);
        return {"clip", "-", {which < kClips.size() ? kClips[which] : randomText(40)}};
    }
    return {"wait", "-", {QString::number(50 + roll(400))}};
}

MonkeyAction MonkeyDriver::choosePopupInput(QWidget* popup)
{
    if (roll(8) == 0)
        return chooseBesidePopup();
    auto* menu = qobject_cast<QMenu*>(popup);
    const int pick = roll(10);
    if (menu && pick < 6) {
        QList<QAction*> items;
        for (QAction* item : menu->actions())
            if (item->isVisible() && !item->isSeparator() && plain(item->text()) != "Exit")
                items << item;
        if (!items.isEmpty())
            return {"item", widgetName(popup), {plain(items[roll(int(items.size()))]->text())}};
    }
    static const Qt::Key kKeys[] = {Qt::Key_Down, Qt::Key_Up,     Qt::Key_Right,
                                    Qt::Key_Left, Qt::Key_Return, Qt::Key_Escape};
    return {"key", widgetName(popup), {QString::number(kKeys[roll(6)]), "0", ""}};
}

// Input beside the menu that is up: the click or button that showed it again, a right click in the
// window under it, a close (of the box or child window under it, of another window, of the
// program), a toolbar or menu button.
MonkeyAction MonkeyDriver::chooseBesidePopup()
{
    QWidget* under = QApplication::activeModalWidget();
    if (!under)
        under = QApplication::activeWindow() && QApplication::activeWindow() != QApplication::activePopupWidget()
                    ? QApplication::activeWindow()
                    : &main_;
    const int pick = roll(10);
    if (pick < 3 && !lastClick_.kind.isEmpty())
        return lastClick_;
    if (pick < 5) {
        MonkeyAction click = chooseClick(under);
        click.values[2] = QString::number(Qt::RightButton);
        click.values[3] = "1";
        return click;
    }
    if (pick < 8)
        return pick == 7 && roll(3) == 0 ? MonkeyAction{"close", windowName(&main_), {}} : chooseClose();
    if (pick < 9)
        return {"tool", windowName(&main_), {QString::number(roll(F_Main::kToolbarButtons))}};
    return chooseMenuButton(under);
}

MonkeyAction MonkeyDriver::chooseModalInput(QWidget* modal)
{
    const int pick = roll(100);
    if (pick < 15)
        return {"type", widgetName(keyTarget(main_)), {randomText(10)}};
    if (pick < 25)
        return {
            "key", widgetName(keyTarget(main_)), {QString::number(roll(2) ? Qt::Key_Return : Qt::Key_Escape), "0", ""}};
    if (pick < 50)
        return chooseKey();
    if (pick < 80)
        return chooseClick(modal);
    if (pick < 86)
        return choosePointer(modal);
    if (pick < 92)
        return chooseAccessKey(modal);
    if (pick < 96)
        return chooseClose();
    return {"wait", "-", {QString::number(50 + roll(300))}};
}

// A key of the editing keys, a function key, or a Ctrl or Alt combination; the main window's
// shortcuts take theirs.
MonkeyAction MonkeyDriver::chooseKey()
{
    KeyChoice choice;
    const int pick = roll(10);
    if (pick < 6) {
        choice = kPlainKeys[roll(int(kPlainKeys.size()))];
    } else if (pick < 8) {
        static const Qt::KeyboardModifiers kModifiers[] = {{}, Qt::ShiftModifier, Qt::ControlModifier};
        choice = {Qt::Key(Qt::Key_F1 + roll(12)), kModifiers[roll(3)]};
    } else {
        const bool alt = roll(3) == 0;
        choice = {Qt::Key(Qt::Key_A + roll(26)), alt ? Qt::AltModifier : Qt::ControlModifier};
        if (!alt && roll(5) == 0)
            choice.modifiers |= Qt::ShiftModifier;
    }
    return {"key",
            widgetName(keyTarget(main_)),
            {QString::number(choice.key), QString::number(choice.modifiers.toInt()), ""}};
}

// A click at a point of a widget shown in `window`: mostly the left button, a double-click or the
// right button now and then.
MonkeyAction MonkeyDriver::chooseClick(QWidget* window)
{
    const QPoint point = randomPoint(window);
    const int pick = roll(10);
    const Qt::MouseButton button = pick < 2 ? Qt::RightButton : Qt::LeftButton;
    const int count = pick >= 2 && pick < 4 ? 2 : 1;
    return {"click",
            windowName(window),
            {QString::number(point.x()), QString::number(point.y()), QString::number(button), QString::number(count)}};
}

// A point of `window` on one of the widgets shown in it.
QPoint MonkeyDriver::randomPoint(QWidget* window)
{
    QList<QWidget*> shown;
    for (QWidget* widget : window->findChildren<QWidget*>())
        if (widget->isVisible() && widget->width() > 2 && widget->height() > 2)
            shown << widget;
    QWidget* widget = shown.isEmpty() ? window : shown[roll(int(shown.size()))];
    const QPoint inWidget(roll(widget->width()), roll(widget->height()));
    return widget == window ? inWidget : widget->mapTo(window, inWidget);
}

// The wheel turned a notch or a few either way, or a drag between two points of `window`.
MonkeyAction MonkeyDriver::choosePointer(QWidget* window)
{
    const QPoint point = randomPoint(window);
    if (roll(2) == 0)
        return {"wheel",
                windowName(window),
                {QString::number(point.x()), QString::number(point.y()),
                 QString::number((roll(2) ? 120 : -120) * (1 + roll(3)))}};
    const QPoint to = roll(2) ? point + QPoint(roll(121) - 60, roll(121) - 60) : randomPoint(window);
    return {"drag",
            windowName(window),
            {QString::number(point.x()), QString::number(point.y()), QString::number(to.x()), QString::number(to.y())}};
}

// The access key of a button shown in `window`, followed at once by a click on another of its
// buttons (or anywhere in it), which arrives while the key's delayed click is pending.
MonkeyAction MonkeyDriver::chooseAccessKey(QWidget* window)
{
    QList<QAbstractButton*> buttons;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (button->isVisible() && button->isEnabled())
            buttons << button;
    QList<QAbstractButton*> keyed;
    for (QAbstractButton* button : buttons)
        if (!QKeySequence::mnemonic(button->text()).isEmpty())
            keyed << button;
    if (keyed.isEmpty())
        return chooseClick(window);
    const QKeyCombination key = QKeySequence::mnemonic(keyed[roll(int(keyed.size()))]->text())[0];
    QAbstractButton* other = buttons[roll(int(buttons.size()))];
    const QPoint point = roll(4) ? other->mapTo(window, other->rect().center()) : randomPoint(window);
    return {"access",
            windowName(window),
            {QString::number(key.key()), QString::number(point.x()), QString::number(point.y())}};
}

// The menu arrow of a tool button that carries a menu, in `window` or in the active child window;
// a toolbar button of the main window when there is none.
MonkeyAction MonkeyDriver::chooseMenuButton(QWidget* window)
{
    const QList<QToolButton*> buttons = menuButtons(window);
    if (buttons.isEmpty())
        return {"tool", windowName(&main_), {QString::number(roll(F_Main::kToolbarButtons))}};
    return {"drop", windowName(window), {buttonName(*buttons[roll(int(buttons.size()))])}};
}

MonkeyAction MonkeyDriver::chooseClose()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return {"close", windowName(modal), {}};
    if (roll(3) > 0 && main_.mdiArea()->activeSubWindow())
        return {"close", "mdi", {}};
    QList<QWidget*> others;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window != &main_)
            others << window;
    if (others.isEmpty())
        return {"close", "mdi", {}};
    return {"close", windowName(others[roll(int(others.size()))]), {}};
}

MonkeyAction MonkeyDriver::chooseMenu()
{
    QList<QAction*> menus;
    for (QAction* menu : main_.menuBar()->actions())
        if (menu->isVisible())
            menus << menu;
    return {"menu", windowName(&main_), {plain(menus.value(roll(int(menus.size())))->text())}};
}

// The captions that open a kind of window, the kind opened least often so far chosen first.
void MonkeyDriver::planWindowKind()
{
    const int least = *std::min_element(kindsOpened_.begin(), kindsOpened_.end());
    std::vector<size_t> candidates;
    for (size_t kind = 0; kind < kWindowKinds.size(); ++kind)
        if (kindsOpened_[kind] == least || roll(4) == 0)
            candidates.push_back(kind);
    const size_t kind = candidates[roll(int(candidates.size()))];
    ++kindsOpened_[kind];
    const QStringList& captions = kWindowKinds[kind].captions;
    planned_.push_back({"menu", windowName(&main_), {captions[0]}});
    for (int step = 1; step < captions.size(); ++step)
        planned_.push_back({"item", "popup", {captions[step]}});
    planned_.insert(planned_.end(), kWindowKinds[kind].then.begin(), kWindowKinds[kind].then.end());
}

QString MonkeyDriver::randomText(int maxLength)
{
    QString text;
    for (int length = 1 + roll(maxLength); length > 0; --length)
        text += kTypedCharacters[roll(int(kTypedCharacters.size()))];
    return text;
}

void MonkeyDriver::write(const MonkeyAction& action) { log_.write((action.line() + '\n').toUtf8()); }

void MonkeyDriver::perform(const MonkeyAction& action)
{
    const QStringList& v = action.values;
    if (action.kind == "key") {
        const auto key = Qt::Key(v.value(0).toInt());
        const auto modifiers = Qt::KeyboardModifiers::fromInt(v.value(1).toInt());
        QString text = v.value(2);
        if (text.isEmpty() && modifiers == Qt::NoModifier && key == Qt::Key_Space)
            text = " ";
        sendKey(keyTarget(main_), key, modifiers, text);
    } else if (action.kind == "type") {
        for (const QChar c : v.value(0)) {
            const auto key = Qt::Key(c.toUpper().unicode() < 256 ? int(c.toUpper().unicode()) : int(Qt::Key_unknown));
            sendKey(keyTarget(main_), key, {}, QString(c));
        }
    } else if (action.kind == "click") {
        if (QWidget* window = findWindow(action.target))
            sendClick(window, {v.value(0).toInt(), v.value(1).toInt()}, Qt::MouseButton(v.value(2).toInt()),
                      v.value(3).toInt());
    } else if (action.kind == "wheel") {
        if (QWidget* window = findWindow(action.target))
            sendWheel(window, {v.value(0).toInt(), v.value(1).toInt()}, v.value(2).toInt());
    } else if (action.kind == "drag") {
        if (QWidget* window = findWindow(action.target))
            sendDrag(window, {v.value(0).toInt(), v.value(1).toInt()}, {v.value(2).toInt(), v.value(3).toInt()});
    } else if (action.kind == "access") {
        sendKey(keyTarget(main_), Qt::Key(v.value(0).toInt()), Qt::AltModifier, {});
        if (QWidget* window = findWindow(action.target))
            sendClick(window, {v.value(1).toInt(), v.value(2).toInt()}, Qt::LeftButton, 1);
    } else if (action.kind == "menu") {
        if (QAction* menu = itemCaptioned(main_.menuBar()->actions(), v.value(0))) {
            sendClick(main_.menuBar(), main_.menuBar()->actionGeometry(menu).center(), Qt::LeftButton, 1);
            // The first click on the menu bar after a box opened from one of its menus has closed
            // opens no menu: the user clicks again.
            if (!QApplication::activePopupWidget() && !replaying_ && v.value(1) != "again")
                planned_.push_front({"menu", action.target, {v.value(0), "again"}});
        }
    } else if (action.kind == "item") {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (QAction* item = menu ? itemCaptioned(menu->actions(), v.value(0)) : nullptr)
            sendClick(menu, menu->actionGeometry(item).center(), Qt::LeftButton, 1);
        else if (!replaying_)
            planned_.clear();
    } else if (action.kind == "press") {
        if (QWidget* widget = shownWidget(inputWindow(main_), v.value(0)))
            pressWidget(widget, v.value(1));
        else if (!replaying_)
            planned_.clear();
    } else if (action.kind == "pick") {
        QWidget* modal = QApplication::activeModalWidget();
        auto* list = modal ? modal->findChild<QListWidget*>() : nullptr;
        const QList<QListWidgetItem*> found =
            list ? list->findItems(v.value(0), Qt::MatchExactly) : QList<QListWidgetItem*>();
        if (!found.isEmpty()) {
            list->setCurrentItem(found.first());
            sendKey(list, Qt::Key_Return, {}, "\r");
        }
    } else if (action.kind == "tool") {
        QToolButton* button = main_.toolbarButton(v.value(0).toInt());
        if (button && button->isVisible())
            sendClick(button, button->rect().center(), Qt::LeftButton, 1);
    } else if (action.kind == "drop") {
        if (QWidget* window = findWindow(action.target))
            for (QToolButton* button : menuButtons(window))
                if (buttonName(*button) == v.value(0)) {
                    sendClick(button, {button->width() - 4, button->height() / 2}, Qt::LeftButton, 1);
                    break;
                }
    } else if (action.kind == "close") {
        if (action.target == "mdi") {
            if (QMdiSubWindow* frame = main_.mdiArea()->activeSubWindow())
                frame->close();
        } else if (QWidget* window = findWindow(action.target)) {
            window->close();
        }
    } else if (action.kind == "clip") {
        QApplication::clipboard()->setText(v.value(0));
    }
}
