#pragma once
#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

#include "core/MainServices.h"
#include "core/data/FormPlacement.h"

// Small screen services shared by every window: units, centring, window placement, the mouse
// pointer, the cable-diameter ruler, the status prompt and percent bar, colour bytes, check-box
// values and the cancel box around long loops.

class FM_Cancel;

float XMMToTwips(float millimetres);
float XTwipsToMM(float twips);

void XFormCentre(QWidget* window);

// Mouse pointer codes: 0 default, 1 arrow, 11 hourglass.  The pointer in force for the whole
// program, as the screen object held it.
qint16 XScreenMousePointer();
void XSetScreenMousePointer(qint16 pointer);
void XHourglass(bool on, qint16& savedPointer);
void XPointerArrow(bool on, qint16& savedPointer);
void XPointerDefault();

// The cable-diameter ruler of a window that has the panel `SSPan_Ruler` holding the label
// `Lbl_Ruler` and the line `Line_ruler(0)`; positions are in twips.
void XRulerLoad(QWidget* window);
void XRulerDraw(QWidget* window, float left, float zeroLine);
// The y of a ruler tick inside its panel, in twips.
float XRulerTickY(QWidget* window, int tick);

// The status of one step of a long run, shown as XPrompt shows it, without a beep.  The run
// yields to the message loop (which paints the status line and takes a press of Cancel) only
// when a tenth of a second has passed since a progress status last did, so that a run
// of thousands of steps is not spent painting texts faster than anyone can read them.
void XPromptProgress(const QString& text);
// The same with the share of the run done in the status line's gauge, as XPromptPercent shows it.
void XPromptProgress(const QString& text, qint16 percent);
void XPromptTimeout(qint16 milliseconds);

// mode -1 restores, 0 saves; any other mode does nothing.
void XFormPlacement(QWidget* window, FormPlacement& placement, qint16 mode);

// A colour from its parts, red in the lowest byte, and as a QColor.
constexpr qint32 XRGB(int red, int green, int blue) { return red | (green << 8) | (blue << 16); }
QColor XColourToQColor(qint32 colour);

qint32 XRGBRed(qint32 colour);
quint8 XRGBGreen(qint32 colour);
quint8 XRGBBlue(qint32 colour);

void XCancelBoxShow(const QString& caption, QPointer<FM_Cancel>& box);
void XCancelBoxUnload(QPointer<FM_Cancel>& box);
// True once the user has pressed Cancel on the box.
bool XCancelBoxCancelled(const QPointer<FM_Cancel>& box);

// Gives `destination` the font of `source` (bold, italic, family, size, strike-out, underline,
// then weight); false after a reported error.
bool XCopyFont(const QWidget* source, QWidget* destination);

qint32 XBoolToCheck(qint16 value);
qint16 XCheckToBool(qint32 value);

// An input box for a name: the characters XKeyFilterInvalid refuses are refused as typed or
// pasted, and so is any past `maxLength` (0: any number), so that the box shows only what the
// name will hold.  An empty text when cancelled.
QString XNameInputBox(const QString& prompt, const QString& title, const QString& defaultText = QString(),
                      int maxLength = 0);

// Runs each typed character of a control through a key filter on its code page 1252 code; a
// filter that sets the code to 0 drops the key.  Keys without a character (and Delete) pass.
class KeyCodeFilter : public QObject {
public:
    KeyCodeFilter(QWidget* control, std::function<void(int&)> filter);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(int&)> filter_;
};
