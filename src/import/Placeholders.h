#pragma once

// Placeholders for the import windows that are not built yet: showing one does nothing.
// The import window for text, spreadsheet and database files.
void ImportDBasesShow();
// The import window for distribution-format files.
void ImportCLDFShow();
