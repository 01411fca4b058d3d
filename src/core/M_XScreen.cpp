/*
 * Holds the program's link to its main window and the screen helpers built around it: mouse
 * pointer, ruler, status line progress, window placement, colours, fonts and key filters.
 * XSetMainServices stores the one pointer that the timers, the placement code and the lock notice
 * use, and it installs or clears that notice along with it. Ruler and placement positions are
 * reckoned in twips and turned into pixels when a widget is moved. The key filters judge a typed
 * character by its Windows-1252 code and share one helper for it.
 */
#include "core/M_XScreen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QMdiSubWindow>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "core/data/M_ErrorLog.h"
#include "core/data/M_XStrings.h"
#include "platform/prompts/Prompts.h"
#include "platform/ui/Twips.h"
#include "platform/ui/TypedPaste.h"
#include "platform/ui/Yields.h"
#include "platform/ui/VbColour.h"
#include "platform/vb/Cp1252.h"
#include "platform/dao/Connection.h"

namespace {

// Not owned here, and null until XSetMainServices is called. SayLockWait uses it unchecked, which
// holds only because its notice is installed together with a non-null pointer.
MainServices* gMainServices = nullptr;

void SayLockWait(const QString& path);
qint16 gScreenPointer = 0;

constexpr qint16 kPointerDefault = 0;
constexpr qint16 kPointerArrow = 1;
constexpr qint16 kPointerHourglass = 11;
constexpr int kRulerTicks = 13;

QString rulerLineName(int index) { return QStringLiteral("Line_ruler(%1)").arg(index); }

// A rectangle in twips relative to the window's container.
QRectF geometryTwips(const QWidget* window)
{
    // A top-level window is measured with its frame, a child by its own rectangle within its
    // parent.
    const QRect r = window->isWindow() ? window->frameGeometry() : window->geometry();
    return {PixelsToTwipsX(r.x()), PixelsToTwipsY(r.y()), PixelsToTwipsX(r.width()), PixelsToTwipsY(r.height())};
}

// The window's size, or, before it was ever sized, the size it is given when it is shown.
QSize shownSize(const QWidget& window)
{
    if (window.testAttribute(Qt::WA_Resized) || window.isVisible())
        return window.frameGeometry().size();
    if (const QSize hint = window.sizeHint(); hint.isValid())
        return hint;
    const QRect children = window.childrenRect();
    // Without a valid size hint, the children's left and top margins are repeated on the right and
    // bottom: children at (10, 8) measuring 200 by 100 give 220 by 116.
    return children.size() + QSize(2 * children.x(), 2 * children.y());
}

void setGeometryTwips(QWidget* window, double left, double top, double width, double height)
{
    window->move(TwipsToPixelsX(left), TwipsToPixelsY(top));
    window->resize(TwipsToPixelsX(width), TwipsToPixelsY(height));
}

}  // namespace

void XSetMainServices(MainServices* line)
{
    gMainServices = line;
    XSetStatusLine(line);
    // A window closed while a command runs closes when it has ended; the status line says so.
    if (line)
        SetCloseWaitNotice([](QWidget*) { ShowPromptText(QStringLiteral("Closing when the current operation ends")); });
    // A null `line` installs an empty function, so no later lock wait reaches SayLockWait without
    // services.
    dao::SetLockWaitNotice(line ? SayLockWait : std::function<void(const QString&)>());
}
MainServices* XMainServices() { return gMainServices; }
// Also null while the services exist but have no main widget.
MainServices* XMainWindow() { return gMainServices && gMainServices->mainWidget() ? gMainServices : nullptr; }

void XFormCentre(QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize size = shownSize(*window);
    // The screen's origin is added so that the window stays on its own screen: on one that starts
    // at x 1920 and is 1920 wide, a window 800 wide goes to 1920 + 560 = 2480.
    window->move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}

qint16 XScreenMousePointer() { return gScreenPointer; }

void XSetScreenMousePointer(qint16 pointer)
{
    gScreenPointer = pointer;
    // Qt stacks override cursors, so the whole stack is emptied first, including cursors pushed
    // elsewhere. At most one remains afterwards; pointers other than hourglass and arrow leave
    // none, and the widgets show their own cursors.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    if (pointer == kPointerHourglass)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else if (pointer == kPointerArrow)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
}

namespace {

// Keeps the screen's pointer in `savedPointer` and shows `pointer` when `on`; the default pointer
// otherwise.
void pointerShown(bool on, qint16& savedPointer, qint16 pointer)
{
    if (on)
        savedPointer = gScreenPointer;
    XSetScreenMousePointer(on ? pointer : kPointerDefault);
}

}  // namespace

void XHourglass(bool on, qint16& savedPointer)
{
    pointerShown(on, savedPointer, kPointerHourglass);
    // Pending events run here, so a caller's windows and data may have changed when the call
    // returns.
    if (!on)
        DoEvents();
}

void XPointerArrow(bool on, qint16& savedPointer) { pointerShown(on, savedPointer, kPointerArrow); }

void XPointerDefault() { XSetScreenMousePointer(kPointerDefault); }

void XRulerLoad(QWidget* window)
{
    auto* panel = window->findChild<QWidget*>("SSPan_Ruler");
    auto* first = window->findChild<QFrame*>(rulerLineName(0));
    if (!panel || !first)
        return;
    // Tick 0 comes from the window itself and serves as the pattern for ticks 1 to 12. Lines that
    // already exist are skipped, so a second call adds none; new ones belong to the first line's
    // parent.
    for (int i = 1; i < kRulerTicks; ++i) {
        if (window->findChild<QFrame*>(rulerLineName(i)))
            continue;
        auto* line = new QFrame(first->parentWidget());
        line->setObjectName(rulerLineName(i));
        line->setFrameShape(QFrame::HLine);
        line->setPalette(first->palette());
    }
}

float XRulerTickY(QWidget* window, int tick)
{
    const auto* label = window->findChild<QLabel*>("Lbl_Ruler");
    const double labelTop = label ? PixelsToTwipsY(label->y()) : 50.0;
    const double labelHeight = label ? PixelsToTwipsY(label->height()) : 0.0;
    // Tick 0 lies 100 twips below the label: a label at 50 with a height of 200 gives 350. Without
    // a label the base is 150.
    const double base = std::nearbyint(labelHeight + labelTop + 100);
    return float(base + XMMToTwips(float(tick * 3.1415927)));
}

void XRulerDraw(QWidget* window, float left, float zeroLine)
{
    auto* panel = window->findChild<QWidget*>("SSPan_Ruler");
    // The label moves first because XRulerTickY derives every tick from its position.
    if (auto* label = window->findChild<QLabel*>("Lbl_Ruler"))
        label->move(label->x(), TwipsToPixelsY(50));
    for (int i = 0; i < kRulerTicks; ++i) {
        auto* line = window->findChild<QFrame*>(rulerLineName(i));
        if (!line)
            continue;
        const double endX = (i % 2 == 0) ? 300 : 150;
        line->setGeometry(0, TwipsToPixelsY(XRulerTickY(window, i)), TwipsToPixelsX(endX), 1);
        line->show();
    }
    if (panel) {
        // Places the panel so that tick 0 falls on `zeroLine`: with `zeroLine` at 1000 and tick 0
        // at 350, the panel's top is 650.
        panel->move(TwipsToPixelsX(left), TwipsToPixelsY(zeroLine - XRulerTickY(window, 0)));
        panel->show();
    }
}

namespace {

// A statement waits for a file another window or program is writing to: the status line says so at
// once, painted though the wait lets no event through, and clears a while after.  Only the status
// line is painted: another window's paint could read the file the statement waits on.
void SayLockWait(const QString& path)
{
    constexpr int kShownMs = 5000;
    ShowPromptText("Waiting for " + QFileInfo(path).fileName() + ": in use by another window or program");
    gMainServices->startPromptTimer(kShownMs);
    gMainServices->paintPromptNow();
}

}  // namespace

void XPromptProgress(const QString& text)
{
    constexpr qint64 kYieldMs = 100;
    static QElapsedTimer sinceYield;
    ShowPromptText(text);
    // The first call yields, later ones only when 100 ms have passed, so that frequent progress
    // messages don't slow the work. The timer is shared by all callers and restarts after
    // DoEvents, which leaves the time spent on events out of the count.
    if (!sinceYield.isValid() || sinceYield.elapsed() >= kYieldMs) {
        DoEvents();
        sinceYield.start();
    }
}

void XPromptProgress(const QString& text, qint16 percent)
{
    if (StatusLine* line = XStatusLine()) {
        // A prompt timer still running from an earlier message is stopped, so that it doesn't act
        // on the progress display.
        line->stopPromptTimer();
        line->showPercent(percent, XPromptPercentColour(percent));
    }
    XPromptProgress(text);
}

void XPromptTimeout(qint16 milliseconds)
{
    if (gMainServices) {
        gMainServices->stopPromptTimer();
        gMainServices->startPromptTimer(milliseconds);
    }
    DoEvents();
}

void XFormPlacement(QWidget* window, FormPlacement& placement, qint16 mode)
{
    // Mode 0 stores the window's placement and mode -1 restores it; any other mode does nothing.
    if (mode == 0) {
        const QRectF r = geometryTwips(window);
        placement.Left = qint32(std::nearbyint(r.x()));
        placement.Top = qint32(std::nearbyint(r.y()));
        placement.Width = qint32(std::nearbyint(r.width()));
        placement.Height = qint32(std::nearbyint(r.height()));
        placement.Maximised = window->isMaximized() ? -1 : 0;
        return;
    }
    if (mode != -1)
        return;
    // Without main services the size is QSize(), which is -1 by -1, so no placement counts as
    // usable. Otherwise the stored top left corner must lie inside the main window: a Left of
    // 12000 is refused when the width is 10000.
    const QSize container = gMainServices ? gMainServices->outerSizeTwips() : QSize();
    const bool usable = placement.Left >= 0 && placement.Left < container.width() && placement.Top >= 0
                        && placement.Top < container.height() && placement.Width > 0 && placement.Height > 0;
    if (usable) {
        setGeometryTwips(window, placement.Left, placement.Top, placement.Width, placement.Height);
        return;
    }
    // A window still being made (a child window before it is placed in the main window) only
    // takes the state: shown now, it would come up as a window of its own and take the keyboard.
    if (window->isWindow() && !window->isVisible())
        window->setWindowState(window->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    else
        window->showNormal();
    // A window larger than the main window's area keeps its title bar and left edge in view.
    if (window->x() < 0 || window->y() < 0)
        window->move(std::max(0, window->x()), std::max(0, window->y()));
}

QColor XColourToQColor(qint32 colour) { return VbColorToQColor(colour); }

// Red is in the lowest byte, then green, then blue: 0xC08040 splits into red 0x40, green 0x80 and
// blue 0xC0.
qint32 XRGBRed(qint32 colour) { return colour & 255; }
quint8 XRGBGreen(qint32 colour) { return quint8((colour >> 8) & 255); }
quint8 XRGBBlue(qint32 colour) { return quint8((colour >> 16) & 255); }

bool XCopyFont(const QWidget* source, QWidget* destination)
{
    try {
        if (!source || !destination)
            throw VbError(vbErr::ObjectVariableNotSet);
        const QFont& from = source->font();
        QFont font = destination->font();
        font.setBold(from.bold());
        font.setItalic(from.italic());
        font.setFamily(from.family());
        // Qt reports a point size of -1 for a font sized in pixels, so the pixel size is copied
        // then.
        if (from.pointSizeF() > 0)
            font.setPointSizeF(from.pointSizeF());
        else
            font.setPixelSize(from.pixelSize());
        font.setStrikeOut(from.strikeOut());
        font.setUnderline(from.underline());
        // Set after setBold, which knows only normal and bold and would replace a weight in
        // between, such as 600.
        font.setWeight(from.weight());
        destination->setFont(font);
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "XCopyFont");
        return false;
    }
}

// Only -1 counts as true and only 1 as checked, so a partly checked box (2) gives 0.
qint32 XBoolToCheck(qint16 value) { return value == -1 ? 1 : 0; }
qint16 XCheckToBool(qint32 value) { return value == 1 ? -1 : 0; }

namespace {

// The code a key filter leaves of a typed character: 0 when it drops it.
int FilteredCode(const std::function<void(int&)>& filter, QChar typed)
{
    const int code = Cp1252Code(typed);
    // A character with a negative result from Cp1252Code is put to the filter as 255. The callers
    // only test the outcome for 0, so a filter can drop a character but not replace it with
    // another.
    int keyAscii = code < 0 ? 255 : code;
    filter(keyAscii);
    return keyAscii;
}

}  // namespace

QString XNameInputBox(const QString& prompt, const QString& title, const QString& defaultText, int maxLength)
{
    return InputBox(
        prompt, title, defaultText,
        [](int& key) {
            if (FilteredCode(XKeyFilterInvalid, QChar(key)) == 0)
                key = 0;
        },
        maxLength);
}

KeyCodeFilter::KeyCodeFilter(QWidget* control, std::function<void(int&)> filter)
    : QObject(control), filter_(std::move(filter))
{
    control->installEventFilter(this);
    // The rule keeps its own copy of the filter and so doesn't depend on this object. It copies
    // the member because the parameter has already been moved from.
    SetTypingRule(*control, [filter = filter_](int& key) {
        if (FilteredCode(filter, QChar(key)) == 0)
            key = 0;
    });
}

bool KeyCodeFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (IsSelectOrCopyKey(key))
        return false;
    if (key->matches(QKeySequence::Paste)) {
        // The paste is carried out here and the event consumed; passed on, the control would paste
        // a second time.
        PasteAsTyped(*static_cast<QWidget*>(watched));
        return true;
    }
    // Delete edits without typing a character, though the X server gives it the DEL code.
    const QString text = key->text();
    // Keys that type nothing, such as the arrows, go to the control unfiltered.
    if (text.size() != 1 || key->key() == Qt::Key_Delete)
        return false;
    // True swallows the key press, so a character the filter drops never reaches the control.
    return FilteredCode(filter_, text.front()) == 0;
}
