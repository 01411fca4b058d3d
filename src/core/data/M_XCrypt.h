#pragma once
#include <QString>

// The keyless text scrambler of the database stamps and the view-mode lock.

// Each character moves up in code page 1252 by its position (counting from 1); "abc" gives
// "bdf".  A character the code page lacks counts as "?".  The empty text comes back when any
// moved code would pass 255.
QString XCryptEncode(const QString& text);
