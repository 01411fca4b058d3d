#include "platform/dao/Recordset.h"

namespace dao {
Recordset::~Recordset() = default;
void Recordset::Close() {}
}
