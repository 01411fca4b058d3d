#pragma once
#include <QString>
#include <QStringList>
#include <array>

// Context menus: the main window's hidden menus MH4, MH5 and MH6, filled by the caller, popped
// up at the mouse and waited for; and the program-wide table of bit values that flag masks are
// built and tested with.

// The field menu: ShowMask says which items to show; ChosenBit receives the chosen item's bit.
struct FieldMenuRequest {
    qint32 ShowMask = 0;
    qint32 ChosenBit = 0;
};

// Up to 31 items; item i is enabled (checked) when bit i of EnabledBits (CheckedBits) is set.
struct BitsMenuRequest {
    qint32 EnabledBits = 0;
    qint32 CheckedBits = 0;
    std::array<QString, 31> Captions;
};

// Entry n is 2 to the power n, except entry 15, which is -32768 (&HFFFF8000): masks built with
// it set bits 15 to 31 together, and such masks are stored in databases.
inline constexpr std::array<qint32, 32> gBitValue = [] {
    std::array<qint32, 32> bits{};
    for (int n = 0; n < 32; ++n)
        bits[std::size_t(n)] = qint32(quint32(1) << n);
    bits[15] = qint32(0xFFFF8000u);
    return bits;
}();

// In the menus below an empty caption hides its item and "-" makes a separator line; bit i of
// an enabled mask enables item i.  Each returns the chosen item's index, or -1 when the menu
// was dismissed.

// True when an item was chosen; its bit is then in ChosenBit.  A ShowMask of 0 shows nothing.
bool PopupFieldMenu(FieldMenuRequest& request);
// Sixteen captions with their check marks.
qint16 PopupMenuChecked(const QStringList& captions, const QList<bool>& checked, qint32 enabledMask);
qint16 PopupMenuList(const QStringList& captions, qint32 enabledMask);
// Every shown item enabled.
qint16 PopupMenuGroups(const QStringList& captions);
qint16 PopupMenuBits(BitsMenuRequest& request);
// MH5 with the items it holds now.
qint16 PopupMenuWait();
