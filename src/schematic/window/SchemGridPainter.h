#pragma once
#include <QImage>
#include <QString>
#include <QtGlobal>

#include "schematic/model/M_SchemDraw.h"
#include "schematic/model/SchematicView.h"

class FlexGrid;
namespace dao {
class Database;
}

// The painting of the stored drawing into the drawing grid.

// The line picture of a cable: 33 by 15 pixels at 15 twips a pixel, scaled to the screen.
QImage SchemLinePicture(qint32 style, bool arrow, qint32 lineColour, qint32 backColour);
void SchemSetEquipCell(FlexGrid& grid, int row, int col, const QString& text, qint32 foreColour, qint32 backColour);

// Paints the stored drawing into the grid laid out for `viewType`: one grid row per stored row,
// equipment boxes, cable pictures and, in the cable-data views, terminations and cable IDs;
// ends with the slot's font.  `painted` takes the rows and the equipment names drawn (none after a
// failure).  False after a logged failure.
bool SchemDrawCctVSG_4(SchemDrawWindow& window, FlexGrid& grid, dao::Database& db, qint32 viewType,
                       const VisualSlotColumns& slotColumns, SchemDrawnRows& painted);
