/*
 * Converts lengths through inches: 25.4 mm equals 1440 twips.
 */
#include "core/data/M_Units.h"

float XMMToTwips(float millimetres) { return millimetres * 1440.0f / 25.4f; }
float XTwipsToMM(float twips) { return twips / 1440.0f * 25.4f; }
