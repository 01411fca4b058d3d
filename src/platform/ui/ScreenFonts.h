#pragma once
#include <QString>

// The sizes fonts were seen at on the screens the stored settings were made for.  The standard
// faces there ("MS Sans Serif", "MS Serif", and a window's or grid's default face, which is "MS
// Sans Serif") were drawn from bitmaps of 8, 10, 12, 14, 18 and 24 points only, and any other size
// showed at the largest of them not above it (the smallest for any smaller size): a grid set to 5
// points read at 8.

// The point size `points` of the face `family` (empty: the default face) showed at.  Scalable
// faces show at the size asked for.
double ShownPointSize(const QString& family, double points);
