#pragma once
#include <QStringList>

// The column names of layout table B, in table order.

// The layout-wide columns, the key G_TZZPC first.
QStringList LayLayoutColumnNames();
// The element codes in the order their column groups stand in the table: the sixteen a new
// table is made with, then the four the upgrade appends.
QStringList LayTableElementOrder();
inline constexpr int LayNewTableElementGroups = 16;
// The eight columns of one element, suffixes BT, PL, PT, EW, EH, FN, FS, FC.
QStringList LayElementColumns(const QString& code);
