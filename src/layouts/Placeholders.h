#pragma once

// Placeholder for the layout unit that is not built yet: it does nothing.
void LayoutInit();
