// Stand-ins for the schematic window's command members until their own files are in: each
// does nothing.  A member's definition in its own file replaces its line here.
#include "schematic/window/Placeholders.h"

#include "schematic/window/F_Schematic.h"

void F_Schematic::tbar_main_ButtonClick(const QString& key) { (void)key; }
void F_Schematic::tbar_main_ButtonDropDown(const QString& key) { (void)key; }
void F_Schematic::Cmd_Opt_Click() {}
void F_Schematic::FloaterHide() {}
void F_Schematic::FloaterDisplayControl(qint16 action) { (void)action; }
void F_Schematic::cmd_tbar_filter_Click(int index) { (void)index; }
void F_Schematic::FloaterFinderReset() {}

void PlaceholderNotesBlinkerSet(qint16 slot, bool asked)
{
    (void)slot;
    (void)asked;
}
