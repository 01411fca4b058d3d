/*
 * Returns true for every mode and leaves the form untouched.
 */
#include "reports/Placeholders.h"

bool ReportShowPlaceholder(fm_ReportGen&, qint32) { return true; }
