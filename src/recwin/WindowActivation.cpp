#include "recwin/WindowActivation.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

#include "core/MainServices.h"
#include "core/data/M_ErrorLog.h"
#include "core/data/SyncFileWatch.h"
#include "platform/prompts/UserAction.h"

namespace {

// Tells a window standing alone of its activation.
class StandaloneActivation : public QObject {
public:
    StandaloneActivation(QWidget& window, std::function<void()> activated)
        : QObject(&window), window_(window), activated_(std::move(activated))
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &window_ && event->type() == QEvent::ActivationChange && window_.isActiveWindow()
            && !window_.parentWidget())
            activated_();
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget& window_;
    std::function<void()> activated_;
};

// Looks at the window's file, counting another program's changes (SyncFileWatch).  A failure to
// ask the file is logged: the window catches up with what the counters tell.
void LookAtFile(SyncFileWatch& watch, const ActivationFile& file)
{
    try {
        watch.look(file.database(), file.slot);
    } catch (const std::exception& error) {
        ELogTrapped(error, "WindowActivation LookAtFile");
    }
}

}  // namespace

void ActivationWatch(QWidget& window, std::function<void()> catchUp, ActivationFrom from, ActivationFile file)
{
    // What the window does on coming to the front (catching up with the changes of others) is the
    // user's bringing it there.  The file is looked at again after the catch-up: the first one
    // opens the window's connection, and a change committed while it ran is counted for the next.
    const auto watch = std::make_shared<SyncFileWatch>();
    const std::function<void()> activated = [&window, catchUp = std::move(catchUp), file = std::move(file), watch] {
        const UserActionUnlessRunning action("Show " + window.windowTitle());
        const QPointer<QWidget> alive(&window);
        if (file.database)
            LookAtFile(*watch, file);
        catchUp();
        if (file.database && alive)
            LookAtFile(*watch, file);
    };
    if (from == ActivationFrom::FrameOrStandalone)
        new StandaloneActivation(window, activated);
    MainServices* main = XMainServices();
    QMdiArea* area = main ? main->mdiArea() : nullptr;
    if (!area)
        return;
    QWidget* target = &window;
    QObject::connect(area, &QMdiArea::subWindowActivated, &window, [target, activated](QMdiSubWindow* frame) {
        if (frame && frame->widget() == target)
            activated();
    });
}
