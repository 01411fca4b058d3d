#include "recwin/WindowActivation.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

#include "core/MainServices.h"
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

}  // namespace

void ActivationWatch(QWidget& window, std::function<void()> catchUp, ActivationFrom from)
{
    // What the window does on coming to the front (catching up with the changes of others) is the
    // user's bringing it there.
    const std::function<void()> activated = [&window, catchUp = std::move(catchUp)] {
        const UserActionUnlessRunning action("Show " + window.windowTitle());
        catchUp();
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
