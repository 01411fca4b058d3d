/*
 * Supplies the captions, choices and visible rows for a layout element's properties, and makes the
 * changes that involve more than one value. Codes outside the known ranges give an empty caption
 * or nullopt, and a position that does not fit 16 bits gives nullopt.
 */
#include "layouts/editor/LayoutProperties.h"

#include <cmath>
#include <limits>

#include "layouts/M_Barcode.h"

QString LayShowAsCaption(qint16 showAs)
{
    // The code itself is the index, so the texts must stay in the order of the codes.
    static const char* const kCaptions[] = {"Font", "Font Band", "Colour Band"};
    if (showAs >= LayShowAsFont && showAs < LayShowAsFirstBarcode)
        return QString::fromLatin1(kCaptions[showAs]);
    if (showAs == LayShowAsFontInverted)
        return QStringLiteral("Font + Font Inverted");
    if (LayIsBarcode(showAs) && showAs - LayShowAsFirstBarcode < gBarcodeNames.size())
        return gBarcodeNames[showAs - LayShowAsFirstBarcode];
    return {};
}

void LaySetShowAs(LayoutLine& line, qint16 showAs)
{
    constexpr qint16 kBarcodeStartUnits = 10;
    // Worked out before ShowAs is overwritten. Only a change from another kind to a barcode
    // applies the minimum: a horizontal element with EH 4 gets 10, one with 25 keeps it, and a
    // switch between barcodes leaves the size alone.
    const bool becomesBarcode = LayIsBarcode(showAs) && !LayIsBarcode(line.Flags.ShowAs);
    line.Flags.ShowAs = showAs;
    if (!becomesBarcode)
        return;
    qint16& acrossBars = line.Flags.Horizontal ? line.EH : line.EW;
    acrossBars = std::max(acrossBars, kBarcodeStartUnits);
}

QList<std::pair<QString, qint16>> LayShowAsChoices()
{
    QList<std::pair<QString, qint16>> choices;
    for (qint16 code : {LayShowAsFont, LayShowAsFontInverted, LayShowAsFontBand, LayShowAsColourBand})
        choices.append({LayShowAsCaption(code), code});
    for (qint16 code = LayShowAsFirstBarcode; code <= LayShowAsLastBarcode; ++code)
        choices.append({LayShowAsCaption(code), code});
    return choices;
}

QString LayAlignCaption(qint16 align)
{
    static const char* const kCaptions[] = {"Left", "Right", "Centre"};
    return align >= 0 && align < 3 ? QString::fromLatin1(kCaptions[align]) : QString();
}

QString LayToggleOptionCaption(qint16 option)
{
    static const char* const kCaptions[] = {"Toggle Text and Arrows", "Toggle Text Only"};
    return option == 0 || option == 1 ? QString::fromLatin1(kCaptions[option]) : QString();
}

std::optional<LayPropertyRows> LayPropertyRowsFor(const LayoutFlags& flags)
{
    const bool horizontal = flags.Horizontal != 0;
    const qint16 showAs = flags.ShowAs;
    if (showAs == LayShowAsFont || showAs == LayShowAsFontInverted)
        return LayPropertyRows{true, true, horizontal, true, false, false};
    // A font band sets just one of the last two flags: the fifth when vertical, the sixth when
    // horizontal.
    if (showAs == LayShowAsFontBand)
        return LayPropertyRows{true, true, horizontal, true, !horizontal, horizontal};
    if (showAs == LayShowAsColourBand || LayIsBarcode(showAs))
        return LayPropertyRows{true, false, false, true, true, true};
    return std::nullopt;
}

// Keeps pairs mutual by releasing both former partners. With pairs 1-2 and 3-4, pairing 1 with 3
// leaves 1-3 and frees 2 and 4. A partner outside 0 to LayNoElement - 1 only dissolves the old
// pair, and an element paired with itself ends up unpaired.
void LayTogglePair(LayoutLines& lines, int element, qint16 partner)
{
    LayoutFlags& own = lines[element].Flags;
    if (own.ToggleWith >= 0 && own.ToggleWith < LayNoElement)
        lines[own.ToggleWith].Flags.ToggleWith = LayNoElement;
    own.ToggleWith = partner;
    if (partner < 0 || partner >= LayNoElement)
        return;
    LayoutFlags& other = lines[partner].Flags;
    // Read before the next line overwrites it, or the other element's former partner would keep
    // pointing at it.
    const qint16 othersOldPartner = other.ToggleWith;
    other.ToggleWith = qint16(element);
    if (othersOldPartner >= 0 && othersOldPartner < LayNoElement)
        lines[othersOldPartner].Flags.ToggleWith = LayNoElement;
}

std::optional<qint16> LayTwipPosition(double twips)
{
    // Rounding comes before the range test: 32767.4 is kept as 32767, but 32767.5 becomes 32768
    // and is refused.
    const double rounded = std::nearbyint(twips);
    if (!std::isfinite(rounded) || rounded < std::numeric_limits<qint16>::min()
        || rounded > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return qint16(rounded);
}

// Finds the anchor for a new alignment that leaves the element in place, going through its left
// edge. A centred element at PL 1000 with width 300 starts at 850, so its anchor becomes 850 for
// left and 1150 for right. The line must still hold its old Align and PL when this is called.
std::optional<qint16> LayAlignedAnchor(const LayoutLine& line, qint16 align)
{
    const double width = line.DrawWidth;
    double leftOffset = 0;  // from the old anchor to the element's left edge
    if (line.Flags.Align == 1)
        leftOffset = std::nearbyint(-width);
    else if (line.Flags.Align == 2)
        leftOffset = std::nearbyint(-width / 2);
    if (align == 1)
        return LayTwipPosition(line.PL + leftOffset + width);
    if (align == 2)
        return LayTwipPosition(line.PL + leftOffset + width / 2);
    return LayTwipPosition(line.PL + leftOffset);
}
