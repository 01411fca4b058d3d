#pragma once
#include <QHash>
#include <QString>
#include <QtGlobal>
#include <initializer_list>

#include "schematic/model/M_SchemGrid.h"

namespace dao {
class Database;
}

// What the painter needs of the window that shows the drawing: its database slot (display mode
// and font) and the flag that tells its cell events the grid is being filled.
struct SchemDrawWindow {
    qint16 IMyIndex = 0;
    bool ILoading = false;
};

// The fields of the drawn cables that the painter reads, each cable read once per drawing.
struct SchemCable {
    qint32 flow = 0;
    qint32 signal = 0;
    qint32 excluded = 0;
    qint32 endA = 0;
    qint32 endB = 0;
    QString id, termA, termB;
};
using SchemCables = QHash<qint32, SchemCable>;
// The keys the stored drawing holds in the data columns `cols`, as a statement.
QString SchemDrawnKeys(std::initializer_list<int> cols);
// The cables of the stored drawing (S_C_H_).
SchemCables SchemReadDrawnCables(dao::Database& db);

// Line style of a cable: 0 not found (nothing drawn), 1 one way, 2 both ways; another stored
// flow is kept as the style and drawn as an odd flow.
bool GetRsCableFlow(qint32 cable, const SchemCables& cables, qint32& style, qint32& signal, qint32& excluded);
// The cable's ID and its terminations at the left (t1) and right (t2), oriented by the
// equipment at the left end when that is above 0, else by the one at the right.
bool GetCableData(qint32 cable, const SchemCables& cables, qint32 left, QString& t1, QString& id, QString& t2,
                  qint32 right);
