#pragma once

// Installs what deleting equipment needs of the labels and the schematic: the label ends on an
// item cleared through the label rules (which take the item out of their adjacency rows), and
// the slot's open schematic asked whether it shows the item and told when one it shows is about
// to go.
void SessionInstallEquipmentLinks();
