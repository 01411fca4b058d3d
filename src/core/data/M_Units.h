#pragma once

// Lengths in millimetres and in twips (1440 per inch).
float XMMToTwips(float millimetres);
float XTwipsToMM(float twips);
