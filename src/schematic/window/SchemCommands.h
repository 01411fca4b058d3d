#pragma once
#include <QChar>
#include <QString>
#include <QtGlobal>

// Rules of the schematic window's toolbar commands.

// The drawing's font size after Zoom In (`larger`) or Zoom Out: at most 32, at least 2.
qint32 SchemZoomSize(qint32 size, bool larger);

// The equipment's next appearance after the cell `letter`:`row` among its grid references
// ("G:4,  O:1"), the first after the last; false when the cell is not one of them.  References
// are compared whole, so "G:4" is not found in "G:40".
bool SchemJumpNext(const QString& references, QChar letter, qint32 row, QChar& nextLetter, qint32& nextRow);
