#include "labels/grid/Placeholders.h"
