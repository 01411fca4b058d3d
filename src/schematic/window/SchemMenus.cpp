/*
 * Builds the popup menu for a cell of the drawing from its two-character code and the keys and
 * names of the selected row. SchemMenuFor searches six tables of codes in turn; the entry found
 * says which row entries play which part, and the builder for that table fills captions, actions
 * and the enabled mask through a MenuMaker. An action carries the keys, names and flags that its
 * item needs when chosen. Item numbers tie it all together: a caption, its action and its bit in
 * the mask share one index.
 */
#include "schematic/window/SchemMenus.h"

#include <initializer_list>

#include "schematic/model/M_SchemRows.h"

namespace {

constexpr int kNone = -1;  // a free end of a cable
const QString kLeftSide = QStringLiteral(" (Left End of Cable)");
const QString kRightSide = QStringLiteral(" (Right End of Cable)");
const QString kReconnect = QStringLiteral(" and connect to other Equipment");
const QString kConnectTo = QStringLiteral("Select existing or Add new Cable to connect  to ");
const QString kConnect = QStringLiteral("Select existing or Add new Cable to connect ");

// Item i is bit i, so {0, 1, 2, 3} gives 15.
qint32 Mask(std::initializer_list<int> items)
{
    qint32 mask = 0;
    for (const int item : items)
        mask |= 1 << item;
    return mask;
}

// Both ends are included: Range(0, 3) gives 15 and Range(0, 6) gives 127.
qint32 Range(int first, int last)
{
    qint32 mask = 0;
    for (int item = first; item <= last; ++item)
        mask |= 1 << item;
    return mask;
}

// Fills a menu from the selected row.
class MenuMaker {
public:
    // Keeps a reference to the input, which must outlive the maker. The menu counts as existing
    // from here on, even before it has an item.
    explicit MenuMaker(const SchemMenuInput& input) : in_(input) { menu_.exists = true; }

    // A free end gives key 0 and, in text(), an empty name, so the builders can pass kNone on
    // without a check of their own.
    qint32 key(int entry) const { return entry == kNone ? 0 : in_.values[size_t(entry)]; }
    QString text(int entry) const { return entry == kNone ? QString() : in_.texts[size_t(entry)]; }

    // Returns the action inside the menu so that the caller can add keys and flags. Using an index
    // twice replaces the caption and the act but keeps other fields set before.
    SchemMenuAction& item(int index, const QString& caption, SchemMenuAct act)
    {
        menu_.captions[size_t(index)] = caption;
        SchemMenuAction& action = menu_.actions[size_t(index)];
        action.act = act;
        return action;
    }
    // An item acting on the equipment of `entry` with its key and name.
    SchemMenuAction& equipItem(int index, const QString& caption, SchemMenuAct act, int entry)
    {
        SchemMenuAction& action = item(index, caption, act);
        action.key = key(entry);
        action.name = text(entry);
        return action;
    }
    // The order counts: the first entry goes to key and name, the second to key2 and name2. The
    // tables give the left equipment first.
    void pairItem(int index, int first, int second)
    {
        SchemMenuAction& action =
            equipItem(index, kConnect + text(first) + " and " + text(second), SchemMenuAct::ConnectBetween, first);
        action.key2 = key(second);
        action.name2 = text(second);
    }
    // The flag is true where the equipment is to be the right end of the new cable, false where it
    // is to be the left end.
    void connectToItem(int index, int entry, bool receives)
    {
        equipItem(index, kConnectTo + text(entry), SchemMenuAct::ConnectToEquip, entry).flag = receives;
    }
    // The reading items of an equipment: documents, information, editor, recentring.
    void equipReadingItems(int entry)
    {
        // Fills items 0 to 3, which the callers leave enabled outside edit mode with Range(0, 3);
        // their own items start at 4.
        const QString name = text(entry);
        equipItem(0, "Equip &Documentation for " + name, SchemMenuAct::EquipDocs, entry);
        equipItem(1, "Equip &info/summary for " + name, SchemMenuAct::EquipInfo, entry);
        item(2, "Open Equipment Editor for " + name, SchemMenuAct::EquipEditor);
        equipItem(3, "&Zepora for " + name, SchemMenuAct::Recentre, entry);
    }
    // One mask replaces the other, so the editing mask has to repeat the reading items that should
    // stay enabled.
    void enable(qint32 always, qint32 editing) { menu_.enabledMask = in_.editMode ? editing : always; }

    // Moves the menu out, so the maker must not be used afterwards.
    SchemMenu take() { return std::move(menu_); }

private:
    const SchemMenuInput& in_;
    SchemMenu menu_;
};

// One outer equipment and its cable. `branch` equals `right` when rightSide is set and `left`
// otherwise. The two slots are grid columns, while the other numbers are entries of the selected
// row.
struct BranchCode {
    const char* code;
    int branch, left, right;
    bool rightSide;
    int equipSlot, cableSlot;
};
// For F0 the branch is E3 at the right end of cable E1E3, so its change items point at the columns
// kColE3 and kColE1E3.
constexpr BranchCode kBranchCodes[] = {
    {"A0", kRowE2, kRowE2, kRowE1, false, kColE2, kColE2E1}, {"W0", kRowE5, kRowE5, kRowE4, false, kColE5, kColE5E4},
    {"W2", kRowE5, kRowE5, kRowE4, false, kColE5, kColE5E4}, {"Z0", kRowE6, kRowE4, kRowE6, true, kColE6, kColE4E6},
    {"F0", kRowE3, kRowE1, kRowE3, true, kColE3, kColE1E3},  {"F2", kRowE3, kRowE1, kRowE3, true, kColE3, kColE1E3},
};

void BranchMenu(MenuMaker& m, const BranchCode& c)
{
    const QString branch = m.text(c.branch);
    const QString side = c.rightSide ? kRightSide : kLeftSide;
    m.equipReadingItems(c.branch);
    // Items 4 and 6 share one act and differ in the flag, which is true for disconnecting; item 5
    // between them is the pair item below.
    for (const auto& [index, disconnect] : {std::pair{4, false}, std::pair{6, true}}) {
        SchemMenuAction& action = m.equipItem(index, (disconnect ? "Disconnect " : "Change ") + branch + side,
                                              SchemMenuAct::ChangeEndEquip, c.branch);
        action.equipSlot = c.equipSlot;
        action.cableSlot = c.cableSlot;
        action.flag = disconnect;
    }
    m.pairItem(5, c.left, c.right);
    m.enable(Range(0, 3), Range(0, 6));
}

struct FreeEndCode {
    const char* code;
    int freeSlot, cable;
};
constexpr FreeEndCode kFreeEndCodes[] = {{"A1", kRowE2, kRowE2E1}, {"C5", kRowE1, kRowE1E0}, {"W4", kRowE5, kRowE5E4},
                                         {"F4", kRowE3, kRowE1E3}, {"X5", kRowE4, kRowE0E4}, {"Z1", kRowE6, kRowE4E6}};

// A menu with a single item that is enabled in edit mode alone: the masks are 0 and 1, the latter
// being bit 0.
void FreeEndMenu(MenuMaker& m, const FreeEndCode& c)
{
    SchemMenuAction& action = m.item(0, "Select Equipment to connect to Cable...", SchemMenuAct::SelEquipForEnd);
    action.key = m.key(c.freeSlot);
    action.cable = m.key(c.cable);
    m.enable(0, 1);
}

// A cable with the row entries at its ends. innerRight says that the end nearer the centre is the
// right one. Where an end is kNone it must be the outer one, because CableMenu names the inner
// equipment without checking it.
struct CableCode {
    const char* code;
    int left, cable, right;
    bool innerRight;
};
constexpr CableCode kCableCodes[] = {
    {"B0", kRowE2, kRowE2E1, kRowE1, true},  {"F6", kRowE1, kRowE1E0, kRowE0, true},
    {"W1", kRowE5, kRowE5E4, kRowE4, true},  {"Y0", kRowE4, kRowE4E6, kRowE6, false},
    {"W6", kRowE0, kRowE0E4, kRowE4, false}, {"F1", kRowE1, kRowE1E3, kRowE3, false},
    {"B1", kNone, kRowE2E1, kRowE1, true},   {"F8", kNone, kRowE1E0, kRowE0, true},
    {"W5", kNone, kRowE5E4, kRowE4, true},   {"Y1", kRowE4, kRowE4E6, kNone, false},
    {"W8", kRowE0, kRowE0E4, kNone, false},  {"F5", kRowE1, kRowE1E3, kNone, false},
};

void CableMenu(MenuMaker& m, const CableCode& c, const SchemMenuInput& in)
{
    const qint32 cable = m.key(c.cable);
    // For B0 the inner end is E1 on the right and the outer end E2 on the left; for Y0 the inner
    // end is E4 on the left and the outer end E6 on the right.
    const int inner = c.innerRight ? c.right : c.left;
    const int outer = c.innerRight ? c.left : c.right;
    const QString innerSide = c.innerRight ? kRightSide : kLeftSide;
    const QString outerSide = c.innerRight ? kLeftSide : kRightSide;
    const bool bothDrawn = c.left != kNone && c.right != kNone;
    const auto cableItem = [&](int index, const QString& caption, SchemMenuAct act) -> SchemMenuAction& {
        SchemMenuAction& action = m.item(index, caption, act);
        action.cable = cable;
        return action;
    };
    m.item(0, "Cable &info/summary", SchemMenuAct::CableInfo);
    cableItem(1, "Show &1 (Single) View of Cable", SchemMenuAct::LabelView).flag = true;
    cableItem(2, "Show &Multiple View of Cables", SchemMenuAct::LabelView).flag = false;
    m.item(3, "Show Signal Data for " + in.signalName, SchemMenuAct::ShowSignal).key = in.signalPC;
    cableItem(4, "Change Signal: " + in.signalName, SchemMenuAct::ChangeSignal);
    SchemMenuAction& flow = cableItem(5, "Change Si&gnal Fow", SchemMenuAct::CableFlow);
    // With a free end the first key is 0 and the drawn equipment comes second, whichever side is
    // free: Y1 gives 0 and E4.
    const int first = bothDrawn ? c.left : kNone;
    const int second = bothDrawn ? c.right : inner;
    flow.key = m.key(first);
    flow.name = m.text(first);
    flow.key2 = m.key(second);
    flow.name2 = m.text(second);
    cableItem(6, "S&wap Ends of Cable", SchemMenuAct::SwapEnds);
    cableItem(7, "Remove this Cable", SchemMenuAct::RemoveCable);
    m.connectToItem(8, inner, c.innerRight);

    // The flag says whether other equipment is to be connected afterwards; recentre is set for
    // item 11 alone, which reconnects the inner end.
    const auto disconnectItem = [&](int index, int end, const QString& side, bool reconnect, bool recentre) {
        SchemMenuAction& action =
            cableItem(index, "Disconnect from " + m.text(end) + side + (reconnect ? kReconnect : QString()),
                      SchemMenuAct::DisconnectEnd);
        action.key = m.key(end);
        action.flag = reconnect;
        action.recentre = recentre;
    };
    // Items 0 to 8 are common to both cases, but from 9 on the numbers depend on the case: 9 is
    // the pair item with two drawn ends and the equipment choice for the free end otherwise.
    if (bothDrawn) {
        m.pairItem(9, c.left, c.right);
        disconnectItem(10, inner, innerSide, false, false);
        disconnectItem(11, inner, innerSide, true, true);
        disconnectItem(12, outer, outerSide, false, false);
        disconnectItem(13, outer, outerSide, true, false);
        cableItem(14, "Change " + m.text(outer) + outerSide, SchemMenuAct::SelEquipForEnd).key = m.key(outer);
        m.enable(Range(0, 3), Range(0, 14));
    } else {
        const QString freeSide = c.left == kNone ? QStringLiteral("Left") : QStringLiteral("Right");
        // Key 0 stands for an end without equipment; item 14 above uses the same act with the key
        // of the equipment to be replaced.
        cableItem(9, "Select Equipment for " + freeSide + " End of Cable", SchemMenuAct::SelEquipForEnd).key = 0;
        disconnectItem(10, inner, innerSide, false, false);
        disconnectItem(11, inner, innerSide, true, true);
        m.enable(Range(0, 3), Range(0, 11));
    }
}

struct RunCode {
    const char* code;
    int left, right;
};
constexpr RunCode kRunCodes[] = {{"B2", kRowE2, kRowE1}, {"F7", kRowE1, kRowE0}, {"W3", kRowE5, kRowE4},
                                 {"Y2", kRowE4, kRowE6}, {"W7", kRowE0, kRowE4}, {"F3", kRowE1, kRowE3}};

// A run with just one equipment to offer. `receives` is true where that equipment is the right
// end, as E1 is for B3, and false where it is the left end, as E0 is for W9.
struct SingleRunCode {
    const char* code;
    int equipment;
    bool receives;
};
constexpr SingleRunCode kSingleRunCodes[] = {
    {"B3", kRowE1, true}, {"F9", kRowE0, true}, {"W9", kRowE0, false}, {"Y3", kRowE4, false}};

// The equipment menus of E1 (C), E0 (M) and E4 (X): their pair items, where their disconnect
// items start, and the items each code enables in edit mode.
struct EquipCode {
    const char* code;
    qint32 editing;
};
// Bits 0 to 14, which is 32767: the C and X menus have three pair items and so end at item 14. The
// M menu has two and ends at 13.
constexpr qint32 kAll14 = (1 << 15) - 1;
constexpr qint32 kAll13 = (1 << 14) - 1;
// The cleared bits are pair items, so they depend on the order in EquipMenu: C1 drops item 8 (E1
// and E3), C2 item 7 (E2 and E1), M2 item 6 (E1 and E0). C4 keeps 11 and 12, the two items for
// outputs.
const EquipCode kEquipCodes[] = {
    {"C0", kAll14},
    {"C1", kAll14 & ~(1 << 8)},
    {"C2", kAll14 & ~(1 << 7)},
    {"C3", kAll14 & ~(1 << 7) & ~(1 << 8)},
    {"C4", Mask({0, 1, 2, 3, 5, 6, 11, 12})},
    {"M0", kAll13},
    {"M1", kAll13 & ~(1 << 7)},
    {"M2", kAll13 & ~(1 << 6)},
    {"M3", kAll13 & ~(1 << 6) & ~(1 << 7)},
    {"X0", kAll14},
    {"X1", kAll14 & ~(1 << 8)},
    {"X2", kAll14 & ~(1 << 7)},
    {"X3", kAll14 & ~(1 << 7) & ~(1 << 8)},
    {"X4", Mask({0, 1, 2, 3, 4, 6, 9, 10})},
};

void EquipMenu(MenuMaker& m, const EquipCode& c)
{
    const QChar group = QLatin1Char(c.code[0]);
    // The first letter of the code picks the equipment; anything but C and M means E4.
    const int q = group == QLatin1Char('C') ? kRowE1 : group == QLatin1Char('M') ? kRowE0 : kRowE4;
    const QString name = m.text(q);
    m.equipReadingItems(q);
    // Uses the same act as the disconnect items further down, but with the three kinds of
    // connection at once and the reconnect flag set.
    SchemMenuAction& change = m.equipItem(4, "Change " + name, SchemMenuAct::DisconReconEquip, q);
    change.kinds = {true, true, true};
    change.flag = true;
    m.connectToItem(5, q, true);
    // Counts on from the fixed items. After three pair items the disconnect items take 9 to 14,
    // after two they take 8 to 13; a new item here shifts the bits in kEquipCodes.
    int next = 6;
    if (q == kRowE1) {
        m.pairItem(next++, kRowE1, kRowE0);
        m.pairItem(next++, kRowE2, kRowE1);
        m.pairItem(next++, kRowE1, kRowE3);
    } else if (q == kRowE0) {
        m.pairItem(next++, kRowE1, kRowE0);
        m.pairItem(next++, kRowE0, kRowE4);
    } else {
        m.pairItem(next++, kRowE0, kRowE4);
        m.pairItem(next++, kRowE4, kRowE6);
        m.pairItem(next++, kRowE5, kRowE4);
    }
    struct Disconnect {
        const char* what;
        SchemConnectionKinds kinds;
    };
    for (const Disconnect& d : {Disconnect{" Inputs", {.inputs = true}}, Disconnect{" Outputs", {.outputs = true}},
                                Disconnect{" Bi-Dir I/O", {.bothWays = true}}}) {
        // Gives each kind two neighbouring items, first the plain disconnect and then the one that
        // reconnects, so inputs take 9 and 10 in the C and X menus.
        for (const bool reconnect : {false, true}) {
            SchemMenuAction& action =
                m.equipItem(next++, "Disconnect all " + name + d.what + (reconnect ? kReconnect : QString()),
                            SchemMenuAct::DisconReconEquip, q);
            action.kinds = d.kinds;
            action.flag = reconnect;
        }
    }
    m.enable(Range(0, 3), c.editing);
}

// Runs the builder for the first entry whose code matches exactly, case included, and reports
// whether there was one.
template <typename Codes, typename Make>
bool MakeFrom(const Codes& codes, const QString& code, MenuMaker& maker, Make make)
{
    for (const auto& c : codes) {
        if (code == QLatin1String(c.code)) {
            make(maker, c);
            return true;
        }
    }
    return false;
}

}  // namespace

SchemMenu SchemMenuFor(const SchemMenuInput& input)
{
    MenuMaker maker(input);
    const QString& code = input.code;
    // The chain stops at the first table that knows the code, so at most one builder writes to the
    // maker. A code entered in two tables would get the menu of the earlier one.
    const bool made =
        MakeFrom(kBranchCodes, code, maker, BranchMenu) || MakeFrom(kFreeEndCodes, code, maker, FreeEndMenu)
        || MakeFrom(kCableCodes, code, maker, [&](MenuMaker& m, const CableCode& c) { CableMenu(m, c, input); })
        || MakeFrom(kRunCodes, code, maker,
                    [](MenuMaker& m, const RunCode& c) {
                        m.connectToItem(0, c.left, false);
                        m.connectToItem(1, c.right, true);
                        m.pairItem(2, c.left, c.right);
                        m.enable(0, Range(0, 2));
                    })
        || MakeFrom(kSingleRunCodes, code, maker,
                    [](MenuMaker& m, const SingleRunCode& c) {
                        m.connectToItem(0, c.equipment, c.receives);
                        m.enable(0, 1);
                    })
        || MakeFrom(kEquipCodes, code, maker, EquipMenu);
    // An unknown code gets a fresh menu, because the maker has already marked its own as existing.
    return made ? maker.take() : SchemMenu{};
}
