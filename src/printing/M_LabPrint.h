#pragma once

class LabelPrintSource;

// Printing the chosen labels of a label window: the selection marks written, the working settings
// committed to the saved ones with the page type's stock, the labels spooled and the full pages
// of the queue printed on the current printer (the label printer of the settings, or the
// system's default printer, when none is current).  The selection is shown again afterwards.
// False when nothing could be printed.
bool LPB_PrintLabels(LabelPrintSource& source);

