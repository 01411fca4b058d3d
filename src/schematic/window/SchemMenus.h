#pragma once
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>

#include "schematic/window/SchemCableEdits.h"

// The context menus of the drawing's options button: for each selection code the sixteen items
// (an empty caption hides an item), the items enabled and what each does.  Reading items are
// always enabled; items that change connections only in edit mode.

// Entries of the selected drawing row (RowValues, RowTexts) by slot: equipment at even, cables
// at odd entries.
enum SchemRowEntry : int {
    kRowE2 = 6,
    kRowE2E1 = 7,
    kRowE1 = 8,
    kRowE1E3 = 9,
    kRowE3 = 10,
    kRowE1E0 = 11,
    kRowE0 = 12,
    kRowE0E4 = 13,
    kRowE5 = 14,
    kRowE5E4 = 15,
    kRowE4 = 16,
    kRowE4E6 = 17,
    kRowE6 = 18,
};

enum class SchemMenuAct {
    None,
    EquipDocs,  // key, name
    EquipInfo,  // key, name
    EquipEditor,
    Recentre,        // key, name
    ChangeEndEquip,  // key, columns, flag = disconnect
    ConnectBetween,  // key, name, key2, name2
    ConnectToEquip,  // key, name, flag = receives
    SelEquipForEnd,  // key (the end's equipment), cable, recentre
    CableInfo,
    LabelView,         // cable, flag = single
    ShowSignal,        // key = signal
    ChangeSignal,      // cable
    CableFlow,         // cable, key, name, key2, name2
    SwapEnds,          // cable
    RemoveCable,       // cable
    DisconnectEnd,     // cable, key, flag = reconnect, recentre
    DisconReconEquip,  // key, kinds, flag = reconnect
};

struct SchemMenuAction {
    SchemMenuAct act = SchemMenuAct::None;
    qint32 key = 0;
    QString name;
    qint32 key2 = 0;
    QString name2;
    qint32 cable = 0;
    bool flag = false;
    bool recentre = false;
    // The row-store columns of a branch's equipment and cable (Change and Disconnect).
    int equipSlot = 0;
    int cableSlot = 0;
    SchemConnectionKinds kinds;
};

inline constexpr int kSchemMenuItems = 16;

struct SchemMenu {
    bool exists = false;  // the code has a menu
    std::array<QString, kSchemMenuItems> captions;
    std::array<SchemMenuAction, kSchemMenuItems> actions;
    qint32 enabledMask = 0;

    QStringList captionList() const { return {captions.begin(), captions.end()}; }
    bool enabled(int item) const { return item >= 0 && item < kSchemMenuItems && (enabledMask >> item & 1); }
};

// What the menu of a selection is made from.
struct SchemMenuInput {
    QString code;
    std::array<qint32, 20> values{};
    std::array<QString, 20> texts;
    bool editMode = false;
    QString signalName;
    qint32 signalPC = 0;
};

SchemMenu SchemMenuFor(const SchemMenuInput& input);
