#pragma once
#include <QString>
#include <QVariant>
#include <array>
#include <QtGlobal>

class FlexGrid;
class QAbstractItemView;
namespace dao {
class Database;
class Recordset;
}  // namespace dao

// The equipment register of a label database (table TEQ) and its library: the column tables of
// the Equipment window, the 25-letter column layout string, adding, copying and finding-or-adding
// equipment, the connection counts and I/O states, and the termination text that the cable
// editors write into a cable end.  Colours are &HBBGGRR Longs (red in the low byte).
//
// The procedures that touch the database trap their failures, log them and return false.

inline constexpr int kEQColumnCount = 28;      // 0 to 24 data columns, 25 to 27 colours and key
inline constexpr int kEQDataColumnCount = 25;  // the columns the layout string orders
inline constexpr int kEQInsertModeCount = 16;

// The equipment list's columns (field name and two-line caption) and the names of the insert modes.
extern const std::array<QString, kEQColumnCount> gEQColField;
extern const std::array<QString, kEQColumnCount> gEQColCaption;
extern const std::array<QString, kEQInsertModeCount> gEQInsertModeName;

// Every data column shown, in table order.
inline const QString kEQDefaultColumnLayout = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY");

// The colours of a new equipment when the settings give none.
inline constexpr qint32 kEQDefaultBackColour = 0xC0FFFF;
// The colour of a cable end without equipment.
inline constexpr qint32 kEQNoEquipColour = 0xE5E5E5;
// Black on light grey: an equipment excluded from the schematic where it is drawn grey.
inline constexpr qint32 kEQExcludedBackColour = 0xD0D0D0;

// Which kind of port a cable end uses on its equipment.
inline constexpr qint32 kEQEndInput = 1;
inline constexpr qint32 kEQEndBiDir = 3;
inline constexpr qint32 kEQEndOutput = 20;

// The I/O states of one kind of port: spare ports left, full, more connections than ports.
inline constexpr qint32 kEQIOSpare = 0;
inline constexpr qint32 kEQIOFull = 1;
inline constexpr qint32 kEQIOOver = 2;

// Layout letters: `shown` for upper case, `order` the letter's place in the alphabet (A = 0).
void EQ_ColLetterDecode(const QString& letter, bool& shown, qint16& order);
// Shows (upper case) or hides (lower case) column `index`; a negative index takes the column of
// the list's current row, whose Qt::UserRole holds it.  Nothing changes outside the string.
void EQ_ColLetterSetShow(bool show, QString& layout, const QAbstractItemView* list, qint32 index);
// Moves the column at display place `row` one place up or down by exchanging its order with its
// neighbour's.
void EQ_ColLetterSwapAt(bool up, QString& layout, qint32 row);
// `col` when it is a sort column (1 to 24), else 0.
qint32 EQ_ValidSortCol(qint32 col);

// Adds one equipment row through `rsTEQ` (updatable, on TEQ) with the given name, description
// and colours, the abbreviations "IN", "OUT" and "IO" and every count and mark 0; `pc` is its key
// (-1 until it is known).
bool TEQ_AddEquipment(dao::Database& db, dao::Recordset& rsTEQ, const QString& name, const QString& description,
                      qint32 backColour, qint32 foreColour, qint32& pc);
// Copies row `pc` under `newName`, without its document list and never excluded from the
// schematic; `newPC` is the copy's key.  True when the copy was renamed.
bool TEQ_AddEquipment_Copy(dao::Database& db, const QString& newName, qint32 pc, qint32& newPC);
// The key of the equipment named `name` (blanks around it aside, letter case ignored, the name
// matched literally whatever characters it holds), added with the description and colours when
// there is none.  An empty name gives true and pc -1 and adds nothing.
bool TEQ_IMP_FindAddEquipment(dao::Database& db, const QString& name, const QString& description, qint32 backColour,
                              qint32 foreColour, qint32& pc);
// The same through `rsTEQ` (updatable, on TEQ), kept open by a caller that finds or adds many
// names in a row.
bool TEQ_IMP_FindAddEquipment(dao::Database& db, dao::Recordset& rsTEQ, const QString& name, const QString& description,
                              qint32 backColour, qint32 foreColour, qint32& pc);

// The connections in use at an item of equipment, by kind of port.
struct EquipConnects {
    qint32 Inputs = 0;
    qint32 Outputs = 0;
    qint32 BiDir = 0;
    qint32 total() const { return Inputs + Outputs + BiDir; }
};
// Adds what one cable (its end equipment a and b, its flow LZZPDIR, null for none) makes of the
// connections of equipment `pc`, which is one of its ends.
void EQ_AddCableConnects(qint32 pc, qint32 a, qint32 b, const QVariant& flow, EquipConnects& counts);

// The connections in use at equipment `pc`, counted from the cable ends and their flow.
bool EQ_CountEquipConnects(dao::Database& db, qint32 pc, qint32& inputs, qint32& outputs, qint32& bidirectional);
qint32 EQ_IOState(qint32 defined, qint32 used);
qint32 EQ_IOStateColour(qint32 state);
// The states of rsTEQ's current row: from the given used numbers when pc < 1, else counted in
// `db` (which may then not be null).
bool EQConnectsOk(dao::Database* db, dao::Recordset& rsTEQ, qint32 pc, qint32& inState, qint32& outState,
                  qint32& biState, qint32& inDefined, qint32& outDefined, qint32& biDefined, qint32 usedIn,
                  qint32 usedOut, qint32 usedBi);
// Fills a grid of two rows and three columns with the port usage of equipment `pc` ("3 [4]" in
// the state colours), or six empty cells in `emptyColour` when there is no such equipment.
// rsTEQ is moved onto the equipment.
void EQ_GetEqIOCount(dao::Database& db, dao::Recordset* rsTEQ, FlexGrid& grid, qint32 pc, qint32 emptyColour);
// The colours an equipment is shown in: its own, or black on light grey in display mode 0 when
// the fault-find filter excludes it (`excludedFlag`, TEQGPL2_T, is 1).
void EQ_DisplayColours(qint32 excludedFlag, qint32 displayMode, qint32& foreColour, qint32& backColour);
// The name and colours of equipment `pc` (rsTEQ is moved onto it), as EQ_DisplayColours shows
// them.  Not found: an empty name, the colours as given.
bool EQ_BasicEquInfo(qint32 pc, dao::Recordset* rsTEQ, QString& name, qint32& foreColour, qint32& backColour,
                     qint32 displayMode);
// The termination text of a cable end on equipment `pc` (end A or B, end code 1 input, 3
// bidirectional, 20 output) composed by the insert mode with the separator, at most 30
// characters, and the flow direction that goes with it.  False for insert mode 0, no equipment
// or end code 0; then nothing is to be written.
bool EQ_GetTermAutoDataDB(dao::Database& db, qint32 pc, bool endA, qint32 endCode, qint32 insertMode,
                          const QString& separator, QString& text, qint32& direction);
bool EQ_GetTermAutoDataRs(dao::Recordset& rsTEQ, qint32 pc, bool endA, qint32 endCode, qint32 insertMode,
                          const QString& separator, QString& text, qint32& direction);
