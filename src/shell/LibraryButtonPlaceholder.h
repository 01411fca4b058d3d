#pragma once

// Placeholder for the toolbar state unit that is not built yet: showing or hiding the main
// toolbar's Cable/Connector Library button (and enabling the View menu's library item) does
// nothing until it is.
void TBarLibButtonSet(bool shown);
