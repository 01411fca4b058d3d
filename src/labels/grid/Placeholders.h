#pragma once

// Placeholders for the label grid units that are not built yet: they do nothing.
void VSGridInit();
