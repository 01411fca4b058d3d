#pragma once
#include <QtGlobal>
#include <vector>

// The main window's menus, and the item arrays of its popup choosers (the views of a slot, the
// open slots, the field menu), whose items are chosen by their place.  The items that give
// commands are those of the command table (core/Commands.h).

struct MenuDesign {
    const char* name;
    const char* caption;
    bool onBar;  // a menu of the menu bar, or a popup shown by the code
};

// One item of a chooser: "-" is a separator.
struct ChooserItem {
    const char* caption;
    bool enabled = true;
    bool visible = true;
};

struct ChooserItems {
    const char* menu;
    std::vector<ChooserItem> items;
};

extern const std::vector<MenuDesign> kMenus;
extern const std::vector<ChooserItems> kChooserItems;

// Items of the generic popups MH5 and MH6, which every use fills anew.
inline constexpr int kListPopupItems = 16;
inline constexpr int kLongPopupItems = 30;
