/*
 * Holds two constant tables that describe menus as plain data; nothing here builds a menu. A
 * chooser's menu field repeats a name from kMenus, and that text is the only link between the two,
 * so a rename has to be made in both. Both vectors are filled at program start, so another unit's
 * static initialiser could still find them empty.
 */
#include "shell/MenuDesign.h"

const std::vector<MenuDesign> kMenus = {
    {"MF", "&File", true},         {"ME_", "&Edit", true},     {"MV", "&View", true},
    {"MR", "&Record", true},       {"MI", "Fi&nd/Goto", true}, {"MC", "&Columns", true},
    {"MDE_", "R&ows/Cells", true}, {"MT", "&Tools", true},     {"CV", "Corvanta\u00AE", true},
    {"MW", "&Window", true},       {"MHLP", "&Help", true},    {"MH_1", "Hidden 1", false},
    {"MH_2", "Hidden 2", false},   {"MH3", "Hidden 3", false}, {"MH4", "Hidden 4", false},
    {"MH5", "Hidden 5", false},    {"MH6", "Hidden6", false},  {"MFC", "Database &Import/Convert", false},
    {"MWL", "&Windows", false},
};

namespace {

constexpr bool kOff = false;

}  // namespace

// Order matters, and a separator takes a place too: in MH_1, counted from 0, the separator is 9
// and "Save&As ..." is 10. Add or move an entry only together with the code that uses its place. A
// doubled "&&" shows as one ampersand.
const std::vector<ChooserItems> kChooserItems = {
    {"MH_1",
     {{"&Single Vosta Label"},
      {"&Multiple Vosta Labels"},
      {"S&ignals"},
      {"&Equipment"},
      {"&Zepora"},
      {"&Notes"},
      {"&Wiring"},
      {"&Label Layouts"},
      {"Database &Properties"},
      {"-"},
      {"Save&As ..."},
      {"C&lose", kOff}}},
    {"MH_2", {{"DB1"}, {"DB2"}, {"DB3"}, {"DB4"}}},
    {"MH4",
     {{"Every Value"},
      {"-"},
      {"Insert Equipment Name"},
      {"Connected to Equipment Input"},
      {"Connected to Equipment Output"},
      {"Equipment Bi-Directional connection"},
      {"View Database Fields"},
      {"View Cable Library"},
      {"View Connector Library"},
      {"View Attributes"},
      {"Select Vosta Label Layout"},
      {"Select Vosta Label Type"},
      {"Current Value Offset by...."},
      {"Add, Edit, Delete Vosta Label Layouts"},
      {"Set New Value for Current and Offset for remainder"},
      {"COPY All A Data to B"},
      {"COPY All B Data to A"},
      {"SWAP All A && B Data"},
      {"SWAP  A && B Termination Data"},
      {"SWAP A && B Connector"},
      {"SWAP A && B Attributes"},
      {"SWAP A && B Equipment"},
      {"Select Equipment"},
      {"Disconnect Cable from Equipment"},
      {"Select Signal"},
      {"Delete Signal"},
      {"Hide this entry -dummy", true, false}}},
};
