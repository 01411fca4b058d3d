/*
 * Answers a fixed 1440 / 600 = 2.4 twips per pixel.
 */
#include "platform/print/Placeholders.h"

float PrinterTwipsPerPixelX() { return 1440.0f / 600.0f; }
float PrinterTwipsPerPixelY() { return 1440.0f / 600.0f; }
