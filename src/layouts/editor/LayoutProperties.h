#pragma once
#include <QString>
#include <QStringList>
#include <optional>

#include "layouts/M_Layout.h"

// The rules of the layout editor's property panel that work on the element records alone: the
// captions it shows, which property rows an element's kind offers, the symmetric pairing of
// toggle partners and the re-anchoring of an element whose alignment changes.

inline constexpr qint16 LayShowAsFont = 0;
inline constexpr qint16 LayShowAsFontBand = 1;
inline constexpr qint16 LayShowAsColourBand = 2;
inline constexpr qint16 LayShowAsFirstBarcode = 3;
inline constexpr qint16 LayShowAsLastBarcode = 23;
inline constexpr qint16 LayShowAsFontInverted = 24;

// The caption of a Show As code; empty for a code outside 0 to 24.
QString LayShowAsCaption(qint16 showAs);
// The Show As choices in the order the option list offers them, each with its code.
QList<std::pair<QString, qint16>> LayShowAsChoices();
// "Left", "Right", "Centre"; empty for other values.
QString LayAlignCaption(qint16 align);
// "Toggle Text and Arrows", "Toggle Text Only"; empty for other values.
QString LayToggleOptionCaption(qint16 option);
inline bool LayIsBarcode(qint16 showAs) { return showAs >= LayShowAsFirstBarcode && showAs <= LayShowAsLastBarcode; }

// Shows `line` as `showAs`.  An element that becomes a barcode is at least 5 mm across its bars
// (Repeat Down of a horizontal one, Repeat Across of a vertical one): every element starts at one
// unit of 0.5 mm, which for a barcode is a hairline that can be neither seen nor picked.
void LaySetShowAs(LayoutLine& line, qint16 showAs);

// The optional property rows an element shows (Visible and Show As are always shown).
struct LayPropertyRows {
    bool orientationAndAlign = false;
    bool font = false;
    bool arrows = false;
    bool toggle = false;
    bool repeatAcross = false;
    bool repeatDown = false;
};
// nullopt for a Show As code outside 0 to 24: the panel keeps the rows it shows.
std::optional<LayPropertyRows> LayPropertyRowsFor(const LayoutFlags& flags);

// Makes `partner` (0 to 19, or 20 for none) the toggle partner of `element`, keeping the pairing
// symmetric: the element's old partner and the new partner's old partner are left unpaired.
// Choosing the element itself leaves it unpaired.
void LayTogglePair(LayoutLines& lines, int element, qint16 partner);

// The element's anchor after its alignment changes to `align`, so that it stays where it was last
// drawn; nullopt when the anchor would leave the 16-bit range.
std::optional<qint16> LayAlignedAnchor(const LayoutLine& line, qint16 align);

// A twip position rounded to the nearest whole twip (halves to even); nullopt outside 16 bits.
std::optional<qint16> LayTwipPosition(double twips);
