#pragma once

// The order of texts in the database: Jet's general sort order.  Letter case is ignored for
// every letter, and an accented letter sorts with its base letter ("é" beside "e", not after
// "z"); two texts that differ only in their accents are still distinct, the unaccented first.
// The files declare it by name on every Text and Memo column, so no tool that lacks it can
// write an index in another order.
namespace jettext {

// The collation's name as files declare it ("COLLATE JETTEXT").
inline constexpr const char* CollationName = "JETTEXT";

// Compares two UTF-8 texts of the given sizes in bytes: < 0, 0 or > 0.  The signature of a
// SQLite collation; the first argument is unused.
int Compare(void* unused, int sizeA, const void* a, int sizeB, const void* b);

}  // namespace jettext
