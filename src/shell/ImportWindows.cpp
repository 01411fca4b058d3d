#include "shell/ImportWindows.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include "core/MainServices.h"
#include "core/ChildFrame.h"
#include "import/F_ImportCLDF.h"
#include "import/F_ImportDBases.h"

namespace {

QPointer<F_ImportDBases> gImportForm;
QPointer<F_ImportCLDF> gImportCLDFForm;

// Sizes the frame to its window's wish, as far as the area's room allows, and centres it there.
void centreIn(QMdiSubWindow* frame, const QSize& room)
{
    frame->resize(frame->sizeHint().boundedTo(room));
    frame->move((room.width() - frame->width()) / 2, (room.height() - frame->height()) / 2);
}

enum class Frame { Sizable, Fixed };

// A fixed frame keeps its size and offers neither minimise nor maximise.
void fixFrame(QMdiSubWindow* frame)
{
    frame->setWindowFlags(Qt::SubWindow | kFixedChildBorder | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint);
}

// Shows `window` in its frame of the main window's area, made the first time, and focuses it.
template <typename Window>
void ShowChild(QPointer<Window>& window, Frame kind)
{
    MainServices* main = XMainWindow();
    if (!window) {
        window = new Window;
        if (main && main->mdiArea()) {
            QMdiSubWindow* frame = main->mdiArea()->addSubWindow(window);
            frame->setAttribute(Qt::WA_DeleteOnClose);
            centreIn(frame, main->mdiArea()->viewport()->size());
            if (kind == Frame::Fixed)
                fixFrame(frame);
        } else {
            window->setAttribute(Qt::WA_DeleteOnClose);
        }
    }
    XShowChildFrame(window->parentWidget() ? window->parentWidget() : window.data());
    window->setFocus();
}

}  // namespace

void ImportDBasesShow() { ShowChild(gImportForm, Frame::Sizable); }

void ImportCLDFShow() { ShowChild(gImportCLDFForm, Frame::Fixed); }
