#pragma once
#include <QtGlobal>

// Geometry stays in twips (1440 per inch) and becomes pixels only where it is drawn.
inline constexpr int kTwipsPerInch = 1440;

// Twips per screen pixel, from the primary screen's logical dpi (15 at 96 dpi).
double TwipsPerPixelX();
double TwipsPerPixelY();

int TwipsToPixelsX(double twips);
int TwipsToPixelsY(double twips);
double PixelsToTwipsX(int pixels);
double PixelsToTwipsY(int pixels);
