#pragma once
#include <QtGlobal>

class F_CabCon;
class QToolButton;
class QVBoxLayout;
class QWidget;

// The library's windows: the cable and the connector editor and the preset editor, each opened
// at most once in the main window's area and brought forward when asked for again.  The windows'
// own files make and fill them; this header is how the rest of the program asks for them.

// Opens or brings forward the library editor of `kind` (1 cables, 2 connectors); any other kind
// does nothing.  False, doing nothing, when the library is not ready.
bool CCDB_ShowEditor(qint16 kind);
// Opens the preset editor on the preset list `preset` (3 end attributes, 4 cable technical data,
// 5 cable conductors and pairs, 6 connector technical data, 7 connector pins, 8 wiring signals),
// or brings it forward, unchanged, when it is open.  Nothing when the library is not ready.
void PresetEditorShow(qint16 preset);

// Fills the editor's two preset combos and its captions for its mode; false after a logged
// failure.
bool CCDB_LibraryLoad(F_CabCon& window);
// Reads the entries of the editor's table into its data control and its entry list, ordered by
// name, selecting the entry with key `key` (-1 for none); false after a logged failure.
bool CCDB_CabConsLoad(F_CabCon& window, qint32 key);

// Puts a library window into the main window's area (or shows it alone when there is none),
// brings it forward and gives it the focus.
void LibraryWindowShow(QWidget& window);

// The vertical layout of a library window, its top strip holding the help button `help`, which
// opens help topic `topic` as F1 does anywhere in the window.
QVBoxLayout* LibraryLayoutSetup(QWidget& window, qint16 topic, QToolButton*& help);
