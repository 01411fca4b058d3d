#pragma once
#include "layouts/LayLinePaint.h"

namespace dao {
class Recordset;
}

// Reading the layout a label is drawn with from a row of a layout table.

// Reads the layout row on which `rs` stands (a recordset with the columns of table B) into the
// lines, logo record, colour table and logo picture of `label`; its texts stay as they are.
// False after a logged failure.
bool LayLabelLayoutGet(dao::Recordset& rs, LayLabel& label);
