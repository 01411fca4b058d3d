#pragma once
#include <QString>

#include <QSet>

class LabelPrintSource;
class PrintRun;

// Spooling: the chosen labels of a label window, each with its copies, into the print queue
// database with their layouts and end equipment names, so that printing needs the queue alone.

// Queues the labels of `source` that the working settings choose (current, highlighted with the
// current, or all), checking each one's stock type, layout, size and colour first and asking to
// skip or stop when a check fails.  Each copy is queued whole or not at all.  True when the spool
// reached its end and no stop was asked of `run`.
bool LabelsPrintSpool(LabelPrintSource& source, PrintRun& run);

// Whether the stock `stockCode` fits the working page type (`fitsPage`: "/L" in any case for the
// long page types 5 to 7) and has the colour of every stock code queued (`oneColour`: each begins
// with "KT7-" and the code's colour part, letter case aside).  False, outputs untouched, for an
// empty code.
bool LPB_LabelCompat(const QSet<QString>& queuedCodes, const QString& stockCode, bool& fitsPage, bool& oneColour);
