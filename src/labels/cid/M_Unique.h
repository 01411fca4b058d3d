#pragma once
#include <QtGlobal>

// The uniqueness settings of each label database: which label columns the uniqueness test looks
// at and how it compares their values.  They are kept in the database's system record (the
// columns SZZUA ... SZZUIUL of table C) and held here while the database is open.

inline constexpr int kUniqueFieldCount = 14;

struct UniqueSettings {
    // True (-1) for each label column taken into the test, in this order: end A termination,
    // connector and attributes; end B termination, connector and attributes; the cable ID;
    // comments 1 to 5; cable type; cable length.
    qint16 FieldFlags[kUniqueFieldCount] = {};
    qint16 CIDTestMode = 0;  // 0 part by part (advanced), 1 the whole cable ID (simple)
    qint16 SpacesMode = 0;   // 0 spaces count, 1 leading and trailing ignored, 2 all ignored
    qint16 IgnoreCase = 0;   // true: upper and lower case count as equal
};

// Each database slot's settings.
extern UniqueSettings gSlotUnique[5];
