#pragma once
#include <QtGlobal>

class fm_ReportGen;

// Placeholder for the preview and export of the built report that are not built yet: it does
// nothing and reports success.
bool ReportShowPlaceholder(fm_ReportGen& form, qint32 mode);
