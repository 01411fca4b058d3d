#pragma once
#include <QString>

#include "faultfind/M_QzfRun.h"

// In path mode, keeps only the cables and equipment that can lie on a path from the start to the
// end equipment: cables whose flow runs into the start or out of the end, cables without
// equipment at an end and loops go; then equipment that cannot pass a signal on (no input with an
// output, no both-ways cable) goes with its cables, pass after pass until a pass changes nothing.
// Appends the outcome to the summary.  Outside path mode it does nothing.
QzfStepResult Step_3_PathFinder(QzfRun& run, QString& code, QString& summary);
