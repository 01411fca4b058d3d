#pragma once
#include <QString>
#include <QtGlobal>

#include "schematic/model/M_SchemGrid.h"

class FlexGrid;

// The drawing grid's columns: the data columns of the stored rows and the visual columns of a
// view type, their widths and the font.

// Lays out the data columns on an empty grid: one fixed row and column, 19 columns with their
// headers and keys, all but the row numbers hidden.
bool SchemGridInitDataVSG(FlexGrid& grid);
// Lays out the visual columns of the view type (24, 32, 32 or 48 columns in all) with their
// headers, keys and merging, and records them in `slotColumns`.
bool SchemGridInitVisualVSG_3(FlexGrid& grid, qint32 viewType, VisualSlotColumns& slotColumns);
// Fits the row numbers' column, makes every line column as wide as the cable-arrow picture and
// the others as wide as their texts, redraws the M and Q line pieces at their columns' widths
// and fits the row heights.
bool SchemSetRowNumWidthVSG(FlexGrid& grid);
// Sets the font of every cell and fits widths and heights to it.
void SchemSetGridFont(FlexGrid& grid, const QString& fontName, qint32 fontSize);
