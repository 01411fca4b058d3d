#include "designtools/Placeholders.h"

void DBTablesShowModal(QWidget*) {}
void BlockBuilderShowModal(QWidget*) {}
