#pragma once

// Placeholder for the signals unit that is not built yet: it reports success.
bool SD_InitSignal();
