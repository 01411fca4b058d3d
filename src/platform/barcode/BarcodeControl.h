#pragma once
#include <QObject>
#include <QString>

class QPainter;

// One barcode as drawn: symbology, alignment, orientation, narrow-bar width, the box and the
// caption.  A value, so that one renderer can draw any number of barcodes on a page.
//
// The box is measured from the painter's origin in the units of ScaleMode, and the painter's
// translation and scale apply to it and to the bars (a label drawn anywhere on a page takes its
// barcode with it); it is the box as drawn, so for a vertical symbol its height runs along the
// symbol and its width across the bars.  The narrow bar is a whole number of the device's pixels
// (NarrowBarPixels times the painter's scale along the symbol, at least one), so that printed and
// displayed bars stay crisp; the bars fill the box across the symbol, and nothing is drawn
// outside it.  Captions the symbology cannot encode raise VbError 380.
struct BarcodeSpec {
    qint32 Symbology = 3;
    qint32 Alignment = 0;
    qint32 Orientation = 0;
    qint16 NarrowBarPixels = 1;
    qint16 ScaleMode = 1;
    float BoxWidth = 0;
    float BoxHeight = 0;
    float BoxLeft = 0;
    float BoxTop = 0;
    QString Caption;
};

// Draws the symbol encoding the caption into the painter's device.  False, with nothing drawn,
// when the symbol does not fit its box even with the narrowest module.
bool PaintBarcode(QPainter& painter, const BarcodeSpec& spec);

// The modules of the symbol encoding `caption` as barcode type `symbology`, its quiet zones
// included.  Raises VbError 380 as PaintBarcode does.
int BarcodeModules(qint32 symbology, const QString& caption);

// The narrowest module printed, in pixels of a device of `pixelsPerInch`: a sixth of a
// millimetre, and at least one pixel.
int BarcodeNarrowestModulePixels(double pixelsPerInch);

// The narrow bar at which `modules` fit `lengthPixels`: `wantedPixels` when they fit so, else the
// widest narrower one that fits, and 0 when not even `narrowestPixels` does.
int BarcodeFittedNarrowBar(int modules, double lengthPixels, int wantedPixels, int narrowestPixels);

// The barcode control: holds one barcode's members, checked as they are set, and draws it.  It
// is used as a drawing engine only and is never shown.  Invalid member values raise VbError 380.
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
    void setCaption(const QString& value) { spec_.Caption = value; }

    // Draws the symbol encoding the caption into the painter's device; false when it does not fit.
    bool Paint(QPainter& painter) const;

    const BarcodeSpec& spec() const { return spec_; }

private:
    BarcodeSpec spec_;
};
