#pragma once

// Placeholder for the label view unit that is not built yet: it does nothing.
void ScreenTwipsInit();
