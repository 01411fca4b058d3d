#pragma once
#include <QObject>
#include <QString>

class QPainter;

// The barcode control: draws one barcode into a painter's device, inside a box, with the
// symbology, alignment, orientation and narrow-bar width last set.  It is used as a drawing
// engine only and is never shown.  Every barcode sets all members and then calls Paint.
//
// The box is measured from the top left corner of the painter's device in the units of
// ScaleMode, whatever transform the painter has (as a device context is); it is the box as
// drawn, so for a vertical symbol its height runs along the symbol and its width across the
// bars.  The narrow bar is a whole number of the device's pixels, so that printed and displayed
// bars stay crisp; the bars fill the box across the symbol, and nothing is drawn outside it.
// Invalid member values and captions the symbology cannot encode raise VbError 380.
class BarcodeControl : public QObject {
    Q_OBJECT
public:
    explicit BarcodeControl(QObject* parent = nullptr) : QObject(parent) {}

    // Where the symbol stands along its length inside the box.
    enum Alignments { AlignLeft = 0, AlignRight = 1, AlignCentre = 2 };
    // How the symbol is turned in its box.  "Left" is always where the symbol starts.
    enum Orientations {
        Horizontal = 0,    // read from left to right
        UpsideDown = 1,    // turned half round: read from right to left
        VerticalDown = 2,  // turned a quarter clockwise: read from top to bottom
        VerticalUp = 3,    // turned a quarter anticlockwise: read from bottom to top
    };
    // The units of the box: twips, points, pixels, inches, millimetres, centimetres.
    enum ScaleModes { Twips = 1, Points = 2, Pixels = 3, Inches = 5, Millimeters = 6, Centimeters = 7 };

    // The barcode type, 1 to 21 (see platform/barcode/BarcodeTypes.h).
    void setSymbology(qint32 value);
    void setAlignment(qint32 value);
    void setOrientation(qint32 value);
    // The width of a narrow bar (one module) in pixels of the device drawn on.
    void setNarrowBarPixels(qint16 value);
    void setScaleMode(qint16 value);
    void setBoxWidth(float value);
    void setBoxHeight(float value);
    void setBoxLeft(float value);
    void setBoxTop(float value);
    // The data to encode.
    void setCaption(const QString& value) { caption_ = value; }

    // Draws the symbol encoding the caption into the painter's device.
    void Paint(QPainter& painter) const;

private:
    qint32 symbology_ = 3;
    qint32 alignment_ = AlignLeft;
    qint32 orientation_ = Horizontal;
    qint16 narrowBarPixels_ = 1;
    qint16 scaleMode_ = Twips;
    float boxWidth_ = 0;
    float boxHeight_ = 0;
    float boxLeft_ = 0;
    float boxTop_ = 0;
    QString caption_;
};
