/*
 * Success here tells a caller nothing about whether data was converted.
 */
#include "conversion/Placeholders.h"

bool CW1Utils::W1toW2_DBConvert() { return true; }
bool CW1Utils::DOStoW2_DBConvert() { return true; }
void DBUtilsShowModal(QWidget*) {}
