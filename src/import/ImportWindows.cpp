/*
 * Opens the two import windows, at most one of each at a time: both calls go through ShowChild,
 * which builds the window when its pointer is empty and otherwise brings the existing one forward.
 */
#include "import/ImportWindows.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include "core/M_XScreen.h"
#include "core/MainServices.h"
#include "import/F_ImportCLDF.h"
#include "import/F_ImportDBases.h"

namespace {

// A QPointer turns null when its window is destroyed, so after a close the next call builds a new
// one.
QPointer<F_ImportDBases> gImportForm;
QPointer<F_ImportCLDF> gImportCLDFForm;

// Shows `window` in its frame of the main window's area, made the first time, and focuses it.
template <typename Window>
void ShowChild(QPointer<Window>& window)
{
    MainServices* main = XMainWindow();
    if (!window) {
        window = new Window;
        if (main && main->mdiArea()) {
            QMdiSubWindow* frame = main->mdiArea()->addSubWindow(window);
            frame->setAttribute(Qt::WA_DeleteOnClose);
            frame->resize(window->sizeHint());
            frame->show();
            XFormCentre(frame);
        } else {
            window->setAttribute(Qt::WA_DeleteOnClose);
        }
    }
    // addSubWindow makes the frame the window's parent; with no main window area the window itself
    // is shown.
    QWidget* frame = window->parentWidget() ? window->parentWidget() : window.data();
    if (frame->isMinimized())
        frame->showNormal();
    else
        frame->show();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(frame); sub && main && main->mdiArea())
        main->mdiArea()->setActiveSubWindow(sub);
    window->setFocus();
}

}  // namespace

void ImportDBasesShow() { ShowChild(gImportForm); }

void ImportCLDFShow() { ShowChild(gImportCLDFForm); }
