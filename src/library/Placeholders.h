#pragma once
#include <QtGlobal>

// Placeholders for the library windows that are not built yet: showing one does nothing.
// The cable (1) or connector (2) library editor.
inline void CCDB_ShowEditor(qint16 which) { (void)which; }
// The preset editor on one preset of its list (3 end attributes, 4 cable technical data,
// 5 cable conductors and pairs, 6 connector technical data, 7 connector pins, 8 wiring signals).
inline void PresetEditorShow(qint16 preset) { (void)preset; }
