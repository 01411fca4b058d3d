/*
 * Takes any help id and returns without doing anything.
 */
#include "core/HelpPlaceholder.h"

void HelpShowTopic(qint16) {}
