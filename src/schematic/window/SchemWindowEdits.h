#pragma once
#include <QString>
#include <QtGlobal>

class F_Schematic;
struct SchemMenuAction;

// The schematic window's connection edits and jumps as its menus, toolbar and finder run them:
// each asks the user what it needs, writes through the connection edits, then redraws and
// selects the edited cable or an equipment again.  A failure is logged and leaves the drawing
// as it was.

// Carries out one item of a connection menu.
void SchemMenuRun(F_Schematic& window, const SchemMenuAction& action);

// The equipment pick list: true with the pick recorded in the window's view.
bool SchH_PickEquipment(F_Schematic& window);
// Shows the cable in the single-label view (`single`) or the label grid.
void SchH_GotoLabelView(F_Schematic& window, qint32 cable, bool single);
// Opens the Equipment window at the selected equipment.
void SchH_OpenEquipEditor(F_Schematic& window);
