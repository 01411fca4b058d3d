#pragma once
#include <QString>
#include <array>

// Sorting and finding labels: each slot's sort and find settings, the fixed vocabulary the sort
// and find dialogs offer, and the SQL texts built from a slot's settings (the record source of
// its label views and the criteria of its Find commands).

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
    qint16 FieldIndex = 0;   // row of gSortFindFields
    qint32 TestIndex = 0;    // row of gFindTests
    QString MatchText;
    qint16 MatchIndex = 0;   // row of gFindBoolValues or gFindFlowValues
    qint16 MatchMode = 0;    // 0 quoted text, 1 number, 2 TRUE/FALSE, 3 signal flow
    qint16 JoinIndex = 0;    // row of gFindJoins
    bool operator==(const FindRow&) const = default;
};

struct FindSettings {
    std::array<FindRow, 4> Rows;
    qint16 PresetMode = 0;    // 0 all, 1 containing PresetText, 2 status preset, 3 label-type preset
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
    QString FindWhere;     // the criteria without WHERE; empty for none
    QString SelectText;
    QString OrderText;     // empty for no order
};

extern std::array<SortFindState, 5> gSortFind;

// One entry of the vocabulary: what the dialogs list and what the builders insert.
struct SortFindTerm {
    QString Caption;
    QString SQL;
};
// A find test also has the pattern its value is put into ("_" stands for the user's text).
struct FindTest {
    QString Caption;
    QString SQL;
    QString Pattern;
};

inline constexpr int SortFindFieldCount = 30;
// The fields the preset "containing" find searches: the first nineteen.
inline constexpr int FindContainingFieldCount = 19;

extern std::array<SortFindTerm, SortFindFieldCount> gSortFindFields;
extern std::array<SortFindTerm, 2> gSortDirs;
extern std::array<QString, 2> gSortJoins;
extern std::array<SortFindTerm, 3> gFindJoins;
extern std::array<FindTest, 16> gFindTests;
extern std::array<SortFindTerm, 10> gFindStatusPresets;
extern std::array<SortFindTerm, 12> gFindTypePresets;
extern std::array<SortFindTerm, 2> gFindBoolValues;
extern std::array<SortFindTerm, 3> gFindFlowValues;

// Fills the vocabulary; called once at start-up.
void SortFind_Init();

// The label views' select text: every column of A with the equipment rows of both ends and the
// signal row.  It never filters.
QString SortSelectSQL();

// Builds the slot's SelectText, OrderText and RecordSource from its sort settings.
void SortSQLBuild(qint16 slot);
// Builds the slot's FindWhere from its find settings.
void FindSQLBuild(qint16 slot);

// The inner builders.  An index outside its table raises VbError 9 (subscript out of range).
QString SortOrderSQL(const SortSettings& sort);
QString FindPresetSQL(qint16 presetMode, const QString& presetText, qint16 presetStatus, qint16 presetType);
QString FindRowsSQL(const std::array<FindRow, 4>& rows);
