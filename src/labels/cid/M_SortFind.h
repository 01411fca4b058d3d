#pragma once
#include <QString>
#include <array>
#include <optional>

#include "core/data/M_SlotRecord.h"

// Sorting and finding labels: each slot's sort and find settings, the fixed vocabulary the sort
// and find dialogs offer, and the SQL texts built from a slot's settings (the record source of
// its label views and the criteria of its Find commands).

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

// The vocabulary, fixed from the program's start.
extern const std::array<SortFindTerm, SortFindFieldCount> gSortFindFields;
extern const std::array<SortFindTerm, 2> gSortDirs;
extern const std::array<QString, 2> gSortJoins;
extern const std::array<SortFindTerm, 3> gFindJoins;
extern const std::array<FindTest, 16> gFindTests;
extern const std::array<SortFindTerm, 10> gFindStatusPresets;
extern const std::array<SortFindTerm, 12> gFindTypePresets;
extern const std::array<SortFindTerm, 2> gFindBoolValues;
extern const std::array<SortFindTerm, 3> gFindFlowValues;

// The label views' select text: every column of A with the equipment rows of both ends and the
// signal row.  It never filters.
QString SortSelectSQL();

// Builds a slot's SelectText, OrderText and RecordSource from its sort settings.
void SortSQLBuild(SortFindState& state);
// Builds a slot's FindWhere from its find settings.
void FindSQLBuild(SortFindState& state);

// The inner builders.  An index outside its table raises VbError 9 (subscript out of range); a
// row that compares a number with a text that is no whole number raises VbError 13 with the
// text kFindNumberRefused.  Every user text goes in quoted; in the LIKE tests and the
// "containing" preset its wildcard characters stand for themselves.
QString SortOrderSQL(const SortSettings& sort);
QString FindPresetSQL(qint16 presetMode, const QString& presetText, qint16 presetStatus, qint16 presetType);
QString FindRowsSQL(const std::array<FindRow, 4>& rows);

// The status text of a number row whose text is no whole number.
extern const QString kFindNumberRefused;
// The whole number a number row's text holds (blanks around it allowed), or nothing.
std::optional<qint64> FindWholeNumber(const QString& text);
