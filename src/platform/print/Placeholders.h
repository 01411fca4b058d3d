#pragma once

// Placeholder for the printer object that is not built yet: the twips per pixel of the
// application's current printer, as those of a 600 dpi printer.
float PrinterTwipsPerPixelX();
float PrinterTwipsPerPixelY();
