#pragma once

// Installs what deleting equipment needs of the labels and the schematic records: the label ends
// on an item cleared through the label rules and its adjacency rows dropped.
void SessionInstallEquipmentLinks();
