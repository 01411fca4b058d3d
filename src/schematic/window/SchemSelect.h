#pragma once
#include <QString>
#include <QtGlobal>
#include <array>

// What a cell of the drawing stands for: the selection code of its column group and row (a
// group letter and a case digit, "" when the cell selects nothing), the selection step that
// records the object, and the object the window finds again after a rebuild.  Entries name the
// row's slots by their index in the row values (6 E2 ... 18 E6); kNoSlot stands for key 0.

inline constexpr int kNoSlot = -1;

enum class SchemSelectStep { None, Equip, Cable };

struct SchemCellSelection {
    QString code;
    SchemSelectStep step = SchemSelectStep::None;
    int equip = kNoSlot;  // Equip: the equipment whose record is filled
    int left = kNoSlot;   // Cable: the equipment drawn left of the cable, the cable, the one right
    int cable = kNoSlot;
    int right = kNoSlot;
    bool show = false;  // Cable: enable the cable's buttons and show its record
    int object = kNoSlot;
    bool isEquip = true;
};

// Decodes the cell of the column keyed `colKey` on a row with `values`; `closeUp` for the
// close-up layouts.
SchemCellSelection SchemDecodeCell(const QString& colKey, const std::array<qint32, 20>& values, bool closeUp);
