/*
 * Supplies the empty body that lets calls to SortFind_Init link.
 */
#include "labels/cid/Placeholders.h"

void SortFind_Init() {}
