#pragma once
#include <QString>
#include <array>

// The working settings a database slot keeps for its label windows while the database is open:
// uniqueness, increment/decrement rules, sorting and finding, the grid's layout.  The procedures
// that read, write and apply them live with the labels.

// ---- uniqueness: which label columns the uniqueness test looks at and how it compares them

inline constexpr int kUniqueFieldCount = 14;

struct UniqueSettings {
    // True (-1) for each label column taken into the test, in this order: end A termination,
    // connector and attributes; end B termination, connector and attributes; the cable ID;
    // comments 1 to 5; cable type; cable length.
    qint16 FieldFlags[kUniqueFieldCount] = {};
    qint16 CIDTestMode = 0;  // 0 part by part (advanced), 1 the whole cable ID (simple)
    qint16 SpacesMode = 0;   // 0 spaces count, 1 leading and trailing ignored, 2 all ignored
    qint16 IgnoreCase = 0;   // true: upper and lower case count as equal
    bool operator==(const UniqueSettings&) const = default;
};

// ---- increment/decrement of the runs of letters and digits in a label's text fields

// The rule of one run.
struct IncDecRunRule {
    qint16 RunMode = 0;    // 0 unchanged, 1 increment, any other value decrement
    qint16 RunAmount = 0;  // 0 to 9999; 0 leaves the run unchanged
    bool operator==(const IncDecRunRule&) const = default;
};

inline constexpr int IncDecRunCount = 10;
inline constexpr int IncDecFieldCount = 13;

// The rule of one label field.
struct IncDecRule {
    std::array<IncDecRunRule, IncDecRunCount> Runs{};
    // -1/0; while false the field's text is never changed, whatever Runs say.
    qint16 RuleEnabled = 0;
    bool operator==(const IncDecRule&) const = default;
};

// The rules of one database slot, by field index: 0 LZZAD, 1 LZZAC, 2 LZZAA, 3 LZZBD, 4 LZZBC,
// 5 LZZBA, 6 to 10 LZZC1 to LZZC5, 11 LZZCL, 12 LZZCT (the columns of gSQL_SelLabelEnds, in order).
using IncDecSettings = std::array<IncDecRule, IncDecFieldCount>;

// ---- sorting and finding labels

struct SortKey {
    qint16 FieldIndex = 0;  // row of gSortFindFields
    qint16 DirIndex = 0;    // row of gSortDirs
    qint16 JoinIndex = 0;   // nonzero: the next key takes part
    bool operator==(const SortKey&) const = default;
};

struct SortSettings {
    std::array<SortKey, 4> Keys;
    qint16 PresetKind = 0;   // 0 number, 1 text 1 + number + text 2, 2 one field, 3 record number
    qint16 PresetField = 0;  // row of gSortFindFields for PresetKind 2
    qint16 PresetDir = 0;    // row of gSortDirs
    qint16 TabIndex = 0;     // 0 the preset, nonzero the keys
    bool operator==(const SortSettings&) const = default;
};

struct FindRow {
    qint16 FieldIndex = 0;  // row of gSortFindFields
    qint32 TestIndex = 0;   // row of gFindTests
    QString MatchText;
    qint16 MatchIndex = 0;  // row of gFindBoolValues or gFindFlowValues
    qint16 MatchMode = 0;   // 0 quoted text, 1 number, 2 TRUE/FALSE, 3 signal flow
    qint16 JoinIndex = 0;   // row of gFindJoins
    bool operator==(const FindRow&) const = default;
};

struct FindSettings {
    std::array<FindRow, 4> Rows;
    qint16 PresetMode = 0;  // 0 all, 1 containing PresetText, 2 status preset, 3 label-type preset
    QString PresetText;
    qint16 PresetStatus = 0;  // row of gFindStatusPresets
    qint16 PresetType = 0;    // row of gFindTypePresets
    qint16 TabIndex = 0;      // 0 the preset, nonzero the rows
    bool operator==(const FindSettings&) const = default;
};

struct SortFindState {
    SortSettings Sort;
    QString RecordSource;  // SelectText followed by OrderText
    FindSettings Find;
    QString FindWhere;  // the criteria without WHERE; empty for none
    QString SelectText;
    QString OrderText;  // empty for no order
    bool operator==(const SortFindState&) const = default;
};

// ---- the label grid's saved layout

// One slot's grid layout.  The four column strings hold one character per grid column, in
// column-index order:
//   ColVisibility  "+" visible, "-" hidden, "^" the column has an empty caption
//   ColOrder       the character whose code is the column's display position (0 leftmost)
//   ColWidthTens   the character whose code is the tens of the width in whole millimetres
//   ColWidthUnits  the character whose code is the units of the width in whole millimetres
// Order and width codes are small numbers, so these strings are mostly control characters,
// code 0 included.
struct GridSettings {
    // True once the record holds settings (read from table C or taken from a grid); while false
    // nothing is applied to a grid and nothing is written back.
    bool Loaded = false;
    QString FontName;
    qint16 FontSize = 0;  // whole points
    bool FontBold = false;
    bool FontItalic = false;
    bool FontStrikethrough = false;
    bool FontUnderline = false;
    QString ColVisibility;
    QString ColOrder;
    QString ColWidthTens;
    QString ColWidthUnits;
    qint16 LeftCol = 0;  // the leftmost column shown

    // Kept in memory only: the grid's current column and the last global find and replace.
    qint16 CurrentCol = 0;
    QString FindText;
    qint16 FindItem = 0;
    QString ReplaceText;
    qint16 ReplaceItem = 0;
    bool operator==(const GridSettings&) const = default;
};
