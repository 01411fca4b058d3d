#pragma once
#include <QtGlobal>
#include <vector>

// The main window's menus and their item arrays: names, captions, shortcuts and the state at
// design; and the items that the window's own code picks out by index.

struct MenuDesign {
    const char* name;
    const char* caption;
    bool onBar;  // a menu of the menu bar, or a popup shown by the code
};

// One item of a menu's item array: "-" is a separator; a submenu item names its menu.
struct ItemDesign {
    const char* caption;
    const char* shortcut = "";
    bool enabled = true;
    bool visible = true;
    const char* submenu = "";
};

struct MenuItems {
    const char* menu;
    std::vector<ItemDesign> items;
};

extern const std::vector<MenuDesign> kMenus;
extern const std::vector<MenuItems> kMenuItems;

// Items of the generic popups MH5 and MH6, which every use fills anew.
inline constexpr int kListPopupItems = 16;
inline constexpr int kLongPopupItems = 30;

// File menu "MF".
namespace FileItem {
enum : qint16 { New = 0, Open = 1, Close = 2, SaveAs = 3, Admin = 6, PrintLabels = 8, PrintReport = 9,
                FirstRecent = 11, LastRecent = 20, Exit = 22 };
}
// File > Database Import/Convert "MFC".
namespace ImportItem {
enum : qint16 { Databases = 0, Distribution = 1, ConvertWindows1 = 2, ConvertDos = 3 };
}
// View menu "MV".
namespace ViewItem {
enum : qint16 { FirstUserSlot = 0, LastUserSlot = 3, Library = 5, TempStore = 7, PrintQueue = 8 };
}
// Tools menu "MT".
namespace ToolsItem {
enum : qint16 { Options = 3 };
}
// Product-family menu "CV".
namespace ProductItem {
enum : qint16 { DecibelCalculator = 0, BlockDesigner = 1, Notes = 2 };
}
// Window menu "MW".
namespace WindowItem {
enum : qint16 { Cascade = 0, TileHorizontal = 1, TileVertical = 2, ArrangeIcons = 3 };
}
// Help menu "MHLP".
namespace HelpItem {
enum : qint16 { Contents = 0, Search = 1, QuickStart = 2, Questions = 3, Support = 4, About = 6 };
}
// Library popup "MH3".
namespace LibraryItem {
enum : qint16 { Cables = 0, Connectors = 1, FirstPreset = 3, LastPreset = 10 };
}
