#pragma once
#include <QByteArray>
#include <QString>

// The twenty-one barcode types of the barcode control, numbered 1 to 21, and how each is
// encoded with zint.  Where zint has no symbology exactly as a type is named, the nearest one
// is used (see BarcodeEncodingFor).
namespace barcode {

inline constexpr int kFirstType = 1;
inline constexpr int kLastType = 21;

// What zint is given for one caption.
struct ZintEncoding {
    int symbology = 0;
    int option2 = 0;
    int inputMode = 0;
    QByteArray data;
};

// The zint encoding of `caption` as barcode type `type` (1 to 21).  Throws VbError 380 when the
// caption cannot be drawn as that type; zint itself reports the remaining invalid data.
//
// Types drawn with the nearest zint symbology:
// - 1 "Code 2 of 5" is Industrial 2 of 5;
// - 4 Codabar gets the start and stop character "A" when the caption has none;
// - 6 "Code 128-A" lets zint choose the code sets (it encodes the same characters; zint 2.11
//   cannot force set A);
// - 8 "Code 128-C" takes digits only and gets a leading zero when their count is odd;
// - 13 EAN-13, 14 EAN-8 and 9 UPC-A get leading zeros up to their length, and their check
//   digit is computed unless the caption already holds it;
// - 16 and 17 "ANSI 3 of 9" are Code 39 and Extended Code 39 with the modulo-43 check character;
// - 10 MSI Plessey carries the modulo-10 check digit;
// - 19 UCC/EAN-128 needs the caption to begin with an application identifier in brackets or
//   parentheses; any other caption is drawn as plain Code 128 (no leading FNC1).
ZintEncoding BarcodeEncodingFor(int type, const QString& caption);

// A short name of the type for messages ("EAN-13").
QString BarcodeTypeName(int type);

}  // namespace barcode
