#include "platform/ui/Yields.h"

#include "platform/ui/ChildCloseKey.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QShortcut>
#include <QThread>
#include <QTimer>
#include <vector>

namespace {

constexpr char kTakesInputProperty[] = "takesInputWhileYielding";
constexpr int kCloseRetryMs = 10;

// What was up when a yield began: a modal window or popup shown since then is the command's own.
// The depth of event loops then is that of the loop the command was started from.
struct YieldFrame {
    QPointer<QWidget> modal;
    QPointer<QWidget> popup;
    int loopLevel = 0;
};

// A close that waits for the running command, and the depth of event loops it waits to come back
// to.
struct WaitingClose {
    QPointer<QWidget> widget;
    int loopLevel = 0;
};

bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::InputMethod:
        return true;
    default:
        return false;
    }
}

// The widget an event to `receiver` acts on: the widget itself, or the widget a shortcut or an
// action belongs to.
QWidget* targetOf(QObject* receiver)
{
    if (auto* widget = qobject_cast<QWidget*>(receiver))
        return widget;
    if (auto* action = qobject_cast<QAction*>(receiver)) {
        for (QObject* owner : action->associatedObjects())
            if (auto* widget = qobject_cast<QWidget*>(owner))
                return widget;
    }
    if (qobject_cast<QAction*>(receiver) || qobject_cast<QShortcut*>(receiver)) {
        for (QObject* owner = receiver->parent(); owner; owner = owner->parent())
            if (auto* widget = qobject_cast<QWidget*>(owner))
                return widget;
    }
    return nullptr;
}

// True when `widget` lies in `window` or in a window opened from it (a popup of a box in it).
bool within(const QWidget* widget, const QWidget* window)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w == window)
            return true;
    return false;
}

bool takesInputAlways(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w->property(kTakesInputProperty).toBool())
            return true;
    return false;
}

// The frame of an MDI child window that a key would close through the frame's own menu.  A key
// in a dialog is the dialog's: the frame of the window it stands over is not looked for.
QMdiSubWindow* frameClosedByKey(QWidget* target, const QKeyEvent& key)
{
    QMdiSubWindow* frame = nullptr;
    for (QWidget* w = target; w && !frame; w = w->isWindow() ? nullptr : w->parentWidget())
        frame = qobject_cast<QMdiSubWindow*>(w);
    const QAction* closeItem = frame ? FrameCloseItem(*frame) : nullptr;
    return closeItem && closeItem->shortcuts().contains(QKeySequence(key.keyCombination())) ? frame : nullptr;
}

// A window a close can take away under a command: a main, child or dialog window, or an MDI
// child's frame or the window in it.  Popups, tooltips and the controls in a window are not.
bool isWindowOrFrame(const QWidget* widget)
{
    if (qobject_cast<const QMdiSubWindow*>(widget) || qobject_cast<const QMdiSubWindow*>(widget->parentWidget()))
        return true;
    const Qt::WindowType type = widget->windowType();
    return widget->isWindow() && type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen;
}

class YieldGate : public QObject {
public:
    YieldGate() : QObject(qApp)
    {
        qApp->installEventFilter(this);
        retry_.setInterval(kCloseRetryMs);
        connect(&retry_, &QTimer::timeout, this, &YieldGate::closeWaiting);
    }

    std::vector<YieldFrame> frames;
    std::function<void(QWidget*)> notice;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::Close)
            return frames.empty() ? false : closeAsked(receiver, event);
        if (type == QEvent::Timer)
            return clickHeld(receiver);
        // Keys and clicks the program sends itself are no user's input; a shortcut always is.
        const bool own = !event->spontaneous() && type != QEvent::ShortcutOverride && type != QEvent::Shortcut;
        if (!isInput(type) || own)
            return false;
        QWidget* target = targetOf(receiver);
        if (!target || takesInput(target))
            return false;
        if (type == QEvent::ShortcutOverride && !frames.empty())
            if (QMdiSubWindow* frame = frameClosedByKey(target, *static_cast<QKeyEvent*>(event)))
                wait(frame);
        // A key taken here goes no further: not to a parent, and no shortcut runs on it.
        if (type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride)
            event->accept();
        return true;
    }

private:
    // Outside a yield every window takes input but those a modal window blocks; inside one only
    // the Cancel box and what the yielding command opened since it began.
    bool takesInput(const QWidget* target) const
    {
        QWidget* modal = QApplication::activeModalWidget();
        QWidget* popup = QApplication::activePopupWidget();
        if ((frames.empty() && !modal) || takesInputAlways(target))
            return true;
        if (popup && within(target, popup) && (frames.empty() || popup != frames.back().popup))
            return true;
        if (frames.empty())
            return !modal || within(target, modal);
        return modal && modal != frames.back().modal && within(target, modal);
    }

    // A button's access key clicks it a moment later, from a timer of the button's: a box or a
    // command that came up meanwhile would have the click start a command under it.  The click
    // waits, its timer firing again, until the button takes input once more.
    bool clickHeld(QObject* receiver) const
    {
        auto* button = qobject_cast<QAbstractButton*>(receiver);
        return button && !takesInput(button);
    }

    bool closeAsked(QObject* receiver, QEvent* event)
    {
        auto* widget = qobject_cast<QWidget*>(receiver);
        if (!widget || !isWindowOrFrame(widget) || takesInput(widget))
            return false;
        event->ignore();
        wait(widget);
        return true;
    }

    void wait(QWidget* widget)
    {
        for (const WaitingClose& waiting : waiting_)
            if (waiting.widget == widget)
                return;
        waiting_.push_back({widget, frames.front().loopLevel});
        retry_.start();
        if (notice)
            notice(widget);
    }

    // The waiting closes are carried out once no command yields and the loop the command was
    // started from runs again; a close that a modal window blocks waits for it.
    void closeWaiting()
    {
        if (!frames.empty())
            return;
        const int level = QThread::currentThread()->loopLevel();
        QWidget* modal = QApplication::activeModalWidget();
        std::vector<WaitingClose> later;
        std::vector<QPointer<QWidget>> now;
        for (const WaitingClose& waiting : waiting_) {
            if (!waiting.widget)
                continue;
            if (level > waiting.loopLevel || (modal && !within(waiting.widget, modal)))
                later.push_back(waiting);
            else
                now.push_back(waiting.widget);
        }
        waiting_ = later;
        if (waiting_.empty())
            retry_.stop();
        for (const QPointer<QWidget>& widget : now)
            if (widget)
                widget->close();
    }

    std::vector<WaitingClose> waiting_;
    QTimer retry_;
};

YieldGate& gate()
{
    static QPointer<YieldGate> instance;
    if (!instance)
        instance = new YieldGate();
    return *instance;
}

}  // namespace

YieldScope::YieldScope()
{
    gate().frames.push_back(
        {QApplication::activeModalWidget(), QApplication::activePopupWidget(), QThread::currentThread()->loopLevel()});
}

YieldScope::~YieldScope() { gate().frames.pop_back(); }

int ExecModal(QDialog& dialog)
{
    const YieldScope asking;
    return dialog.exec();
}

bool Yielding() { return !gate().frames.empty(); }

void AllowInputWhileYielding(QWidget* widget)
{
    gate();
    widget->setProperty(kTakesInputProperty, true);
}

void SetCloseWaitNotice(std::function<void(QWidget*)> notice) { gate().notice = std::move(notice); }
