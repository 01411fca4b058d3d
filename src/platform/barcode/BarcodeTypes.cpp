/*
 * Turns a barcode type number and a caption into the symbology, option, input mode and bytes that
 * zint is to be given. A constant table, indexed by the type number less one, supplies the
 * symbology and option, and the caption's Windows-1252 bytes are the first choice of data. A
 * switch then adjusts the types that need another form of caption or another symbology. A caption
 * turned down on the way raises VbError 380 with the type's name in front. No state is kept
 * between calls.
 */
#include "platform/barcode/BarcodeTypes.h"

#include <zint.h>

#include <algorithm>

#include "platform/vb/Cp1252.h"
#include "platform/vb/VbError.h"

namespace barcode {

namespace {

constexpr qint32 kErrInvalidPropertyValue = 380;
constexpr int kCheckDigitOption = 1;  // Code 39 modulo 43, MSI modulo 10

struct TypeInfo {
    const char* name;
    int symbology;
    int option2;
};

// The position is the type number less one: type 13 finds "EAN-13" at index 12. Moving or
// inserting a row renumbers the types after it, and the values of Type below must follow.
const TypeInfo kTypes[kLastType] = {
    {"Code 2 of 5", BARCODE_C25IND, 0},
    {"Interleaved 2 of 5", BARCODE_C25INTER, 0},
    {"Code 39", BARCODE_CODE39, 0},
    {"Codabar", BARCODE_CODABAR, 0},
    {"Extended Code 39", BARCODE_EXCODE39, 0},
    {"Code 128-A", BARCODE_CODE128, 0},
    {"Code 128-B", BARCODE_CODE128B, 0},
    {"Code 128-C", BARCODE_CODE128, 0},
    {"UPC-A", BARCODE_UPCA, 0},
    {"MSI Plessey", BARCODE_MSI_PLESSEY, kCheckDigitOption},
    {"Code 93", BARCODE_CODE93, 0},
    {"Extended Code 93", BARCODE_CODE93, 0},
    {"EAN-13", BARCODE_EANX, 0},
    {"EAN-8", BARCODE_EANX, 0},
    {"PostNet", BARCODE_POSTNET, 0},
    {"ANSI Code 39", BARCODE_CODE39, kCheckDigitOption},
    {"ANSI Extended Code 39", BARCODE_EXCODE39, kCheckDigitOption},
    {"Code 128", BARCODE_CODE128, 0},
    {"UCC/EAN-128", BARCODE_GS1_128, 0},
    {"UPC-E", BARCODE_UPCE, 0},
    {"Royal Mail 4-State", BARCODE_RM4SCC, 0},
};

enum Type {
    kCodabar = 4,
    kCode128C = 8,
    kUpcA = 9,
    kCode93 = 11,
    kEan13 = 13,
    kEan8 = 14,
    kUccEan128 = 19,
    kUpcE = 20,
};

[[noreturn]] void RefuseCaption(int type, const QString& why)
{
    throw VbError(kErrInvalidPropertyValue, BarcodeTypeName(type) + ": " + why);
}

bool AllDigits(const QString& text)
{
    // Compares with '0' to '9' because QChar::isDigit also accepts the digits of other scripts,
    // which toLatin1 could not carry. An empty text passes.
    return std::all_of(text.begin(), text.end(), [](QChar ch) { return ch >= '0' && ch <= '9'; });
}

QString DigitsOnly(int type, const QString& caption)
{
    if (!AllDigits(caption))
        RefuseCaption(type, "only digits can be encoded");
    return caption;
}

// An EAN or UPC number: with its check digit at `fullLength` digits, else padded with leading
// zeros to the length before the check digit, which zint then computes.
void PrepareArticleNumber(int type, const QString& caption, int fullLength, int withCheckSymbology,
                          ZintEncoding& encoding)
{
    QString digits = DigitsOnly(type, caption);
    if (digits.size() > fullLength)
        RefuseCaption(type, QString("at most %1 digits can be encoded").arg(fullLength));
    // For EAN-13, thirteen digits go to the symbology that verifies the check digit, while "123"
    // becomes "000000000123". EAN-13 and EAN-8 share BARCODE_EANX, so the padded length, 12 or 7,
    // tells zint which of them to draw.
    if (digits.size() == fullLength)
        encoding.symbology = withCheckSymbology;
    else
        digits = digits.rightJustified(fullLength - 1, '0');
    encoding.data = digits.toLatin1();
}

bool IsCodabarStartStop(QChar ch)
{
    const QChar upper = ch.toUpper();
    return upper >= 'A' && upper <= 'D';
}

// Code 93 without its extension encodes digits, capitals, the blank and - . $ / + %.
bool InCode93Set(QChar ch)
{
    static const QString kSet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
    return kSet.contains(ch);
}

}  // namespace

QString BarcodeTypeName(int type)
{
    return type >= kFirstType && type <= kLastType ? QString(kTypes[type - 1].name) : QString::number(type);
}

ZintEncoding BarcodeEncodingFor(int type, const QString& caption)
{
    if (type < kFirstType || type > kLastType)
        throw VbError(kErrInvalidPropertyValue, QString("There is no barcode type %1").arg(type));
    const TypeInfo& info = kTypes[type - 1];
    ZintEncoding encoding{info.symbology, info.option2, DATA_MODE, Cp1252Encode(caption)};

    switch (type) {
    case kCodabar:
        // Only the first character decides: "1234" becomes "A1234A" and "b1234b" stays as it is.
        // The test for an empty caption must come first, since front() needs a character.
        if (!caption.isEmpty() && !IsCodabarStartStop(caption.front()))
            encoding.data = "A" + encoding.data + "A";
        break;
    case kCode128C: {
        const QString digits = DigitsOnly(type, caption);
        // Code set C encodes digits in pairs, so "12345" is sent as "012345".
        encoding.data = (digits.size() % 2 ? "0" + digits : digits).toLatin1();
        break;
    }
    case kUpcA:
        PrepareArticleNumber(type, caption, 12, BARCODE_UPCA_CHK, encoding);
        break;
    case kCode93: {
        const QString upper = caption.toUpper();
        // The table gives types 11 and 12 the same zint symbology, which also takes extended text;
        // this check is what keeps plain Code 93 to its own characters.
        if (!std::all_of(upper.begin(), upper.end(), InCode93Set))
            RefuseCaption(type, "the text holds characters only Extended Code 93 can encode");
        encoding.data = upper.toLatin1();
        break;
    }
    case kEan13:
        PrepareArticleNumber(type, caption, 13, BARCODE_EANX_CHK, encoding);
        break;
    case kEan8:
        PrepareArticleNumber(type, caption, 8, BARCODE_EANX_CHK, encoding);
        break;
    case kUccEan128:
        // Square brackets are zint's default marks around application identifiers, so only
        // parentheses need a mode flag.
        if (caption.startsWith('('))
            encoding.inputMode |= GS1PARENS_MODE;
        else if (!caption.startsWith('['))
            encoding.symbology = BARCODE_CODE128;
        break;
    case kUpcE:
        PrepareArticleNumber(type, caption, 8, BARCODE_UPCE_CHK, encoding);
        break;
    default:
        break;
    }
    return encoding;
}

}  // namespace barcode
