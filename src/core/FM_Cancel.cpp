/*
 * Puts up a small Cancel box for a running operation and lets that operation ask whether Cancel
 * was pressed. XCancelBoxShow makes the box or reuses the one in the caller's pointer, a press
 * marks Tag, XCancelBoxCancelled reads the mark and XCancelBoxUnload takes the box down. A press
 * arrives only while the running loop lets events be processed. The constructor sets the hourglass
 * and disables the toolbar; unload undoes both, or the destructor if unload never ran.
 */
#include "core/FM_Cancel.h"

#include <QApplication>

#include "core/M_XScreen.h"
#include "platform/prompts/Prompts.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Yields.h"

namespace {

void setToolbarEnabled(bool enabled)
{
    if (MainServices* line = XMainServices())
        line->setToolbarEnabled(enabled);
}

}  // namespace

FM_Cancel::FM_Cancel(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName("FM_Cancel");
    AllowInputWhileYielding(this);
    setWindowTitle("Vosta Labels");
    setFixedSize(TwipsToPixelsX(2580), TwipsToPixelsY(1245));
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(grey);

    Lbl_Prompt = new QLabel(this);
    Lbl_Prompt->setObjectName("Lbl_Prompt");
    Lbl_Prompt->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Lbl_Prompt->setWordWrap(true);
    Lbl_Prompt->setGeometry(TwipsToPixelsX(90), TwipsToPixelsY(90), TwipsToPixelsX(2385), TwipsToPixelsY(600));

    Cmd_Cancel = new QPushButton("Cancel", this);
    Cmd_Cancel->setObjectName("Cmd_Cancel");
    Cmd_Cancel->setToolTip("Cancel Current Operation");
    Cmd_Cancel->setDefault(true);
    Cmd_Cancel->setGeometry(TwipsToPixelsX(480), TwipsToPixelsY(750), TwipsToPixelsX(1545), TwipsToPixelsY(345));
    connect(Cmd_Cancel, &QPushButton::clicked, this, &FM_Cancel::cancelPressed);
    connect(qApp, &QApplication::focusChanged, this, &FM_Cancel::keepFocus);

    XHourglass(true, loadPointer_);
    setToolbarEnabled(false);
}

FM_Cancel::~FM_Cancel()
{
    // Reached without unload when, for example, the owner window is destroyed and takes the box
    // with it.
    if (!unloaded_) {
        qint16 unused = 0;
        XHourglass(false, unused);
        setToolbarEnabled(true);
    }
}

void FM_Cancel::setPrompt(const QString& caption) { Lbl_Prompt->setText(caption); }

void FM_Cancel::unload()
{
    // Set so that the destructor, which runs later through deleteLater, does not restore the
    // pointer and toolbar a second time.
    unloaded_ = true;
    qint16 unused = 0;
    XHourglass(false, unused);
    setToolbarEnabled(true);
    // Hidden at once, because deleteLater destroys the box only when control is back in the event
    // loop.
    hide();
    deleteLater();
}

void FM_Cancel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Centring and focus belong to the first showing only, so a box shown again stays where the
    // user moved it.
    if (activated_)
        return;
    XFormCentre(this);
    Cmd_Cancel->setFocus();
    activated_ = true;
}

void FM_Cancel::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    XPointerArrow(true, mousePointer_);
}

void FM_Cancel::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    // Still -1 when no enter event came first, and then there is no arrow to take back.
    if (mousePointer_ >= 0) {
        qint16 unused = 0;
        XPointerArrow(false, unused);
    }
}

void FM_Cancel::cancelPressed()
{
    Beep();
    DoEvents();
    Tag = QStringLiteral("C");
    DoEvents();
}

// While the box is up, the keyboard focus stays on Cancel so that Enter and Space reach it.
void FM_Cancel::keepFocus(QWidget* old, QWidget* now)
{
    // Only a move from Cancel to somewhere outside the box is answered. `now` is null when no
    // widget of the program gains the focus, and Cancel asks for it then too.
    if (!isVisible() || old != Cmd_Cancel || (now && isAncestorOf(now)))
        return;
    Cmd_Cancel->setFocus();
}

void XCancelBoxShow(const QString& caption, QPointer<FM_Cancel>& box)
{
    if (!box)
        box = new FM_Cancel(QApplication::activeModalWidget());
    box->setPrompt(caption);
    // Clears a "C" left from an earlier run, or a reused box would count as cancelled from the
    // start.
    box->Tag = QStringLiteral(" ");
    box->show();
}

void XCancelBoxUnload(QPointer<FM_Cancel>& box)
{
    if (!box)
        return;
    box->unload();
    // The box still exists until its deferred deletion, so the pointer is cleared by hand; the
    // next XCancelBoxShow then makes a new box.
    box = nullptr;
}

bool XCancelBoxCancelled(const QPointer<FM_Cancel>& box) { return box && box->Tag == QStringLiteral("C"); }
