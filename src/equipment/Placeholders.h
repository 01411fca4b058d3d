#pragma once

// Placeholder for the equipment unit that is not built yet: it does nothing.
void EQ_InitColumnTables();
