/*
 * Lists the column names of table B; an element's columns join YZZ, its code and a suffix, so code
 * A gives YZZABT, YZZAPL and so on.
 */
#include "layouts/LayoutColumns.h"

QStringList LayLayoutColumnNames()
{
    return {"G_TZZPC", "G_TZZSD", "G_TZZV", "YZZLI",  "YZZNA",  "YZZMO", "YZZGD",
            "YZZGDA",  "YZZGPL",  "YZZGPT", "YZZGPW", "YZZGPH", "YZZCB"};
}

QStringList LayTableElementOrder()
{
    return {"AC", "A",  "AA", "B",  "BC", "BA", "I",  "H1", "H2", "H3",
            "H4", "H5", "CT", "CL", "DA", "TI", "AE", "BE", "FL", "SD"};
}

QStringList LayElementColumns(const QString& code)
{
    QStringList names;
    // Callers pick columns by position, so the suffix order must stay.
    for (const char* suffix : {"BT", "PL", "PT", "EW", "EH", "FN", "FS", "FC"})
        names << "YZZ" + code + QLatin1String(suffix);
    return names;
}
