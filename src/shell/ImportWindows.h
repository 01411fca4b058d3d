#pragma once

// The import windows, each opened by its command of the main window's import menu, or shown
// again when it is open.
// The import of text, spreadsheet and comma-separated files.
void ImportDBasesShow();
// The import of distribution-format files into the Temp Store.
void ImportCLDFShow();
