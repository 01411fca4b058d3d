#pragma once

namespace dao {
class Recordset;
}

// Record set helpers.

// Copies the current record of `source` into the record of `target` that is being added or
// edited, field by field by position, leaving out the source's auto-increment fields so that the
// target's counter comes from its own table.  The caller starts the add or edit and saves it.  A
// failure is logged and gives false; fields copied before it stay in the edit buffer.
bool XRecSetCopy(dao::Recordset& source, dao::Recordset& target);
