/*
 * Places the library's windows in the main window's MDI area and builds the layout and help strip
 * they share. LibraryWindowShow adds a frame on the first call and afterwards just raises the
 * window.
 */
#include "librarywin/editor/M_CCDBEditor.h"

#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "core/ChildFrame.h"
#include "core/M_Help.h"
#include "core/MainServices.h"
#include "platform/ui/Twips.h"

namespace {

// Brings a window of the main window's area to the front, restored when minimised.
void BringForward(QWidget& window)
{
    // Inside the area the parent is the MDI frame, which is what has to be raised; a window
    // without a parent is raised itself.
    XShowChildFrame(window.parentWidget() ? window.parentWidget() : &window);
    window.setFocus();
}

}  // namespace

void LibraryWindowShow(QWidget& window)
{
    MainServices* main = XMainServices();
    QMdiArea* area = main ? main->mdiArea() : nullptr;
    // A window that already has a parent has its frame, so it isn't added twice.
    if (area && !window.parentWidget()) {
        // A fixed border with no maximise button.
        QMdiSubWindow* frame = area->addSubWindow(
            &window, Qt::SubWindow | kFixedChildBorder | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                         | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
        frame->setAttribute(Qt::WA_DeleteOnClose);
        frame->setOption(QMdiSubWindow::RubberBandResize, false);
        frame->resize(frame->sizeHint());
    }
    BringForward(window);
}

QVBoxLayout* LibraryLayoutSetup(QWidget& window, qint16 topic, QToolButton*& help)
{
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->setSpacing(2);
    help = new QToolButton(&window);
    help->setObjectName("cmd_local(0)");
    help->setText("?");
    help->setToolTip("Help");
    help->setFixedHeight(TwipsToPixelsY(495) - 6);
    QObject::connect(help, &QToolButton::clicked, &window, [topic] { HelpShowTopic(topic); });
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), &window);
    // F1 answers while the focus is in this window or its children, so several open library
    // windows don't compete for the key.
    f1->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(f1, &QShortcut::activated, &window, [topic] { HelpShowTopic(topic); });
    layout->addWidget(help, 0, Qt::AlignLeft);
    return layout;
}
