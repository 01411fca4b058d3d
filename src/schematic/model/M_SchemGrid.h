#pragma once
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <array>

// The column template of the drawing grid: data columns 0 to 18 (0 the row numbers, 1 to 5 the
// painter's hidden line-piece columns, 6 to 18 hidden copies of the stored row) and, from
// column 19 on, the visual columns of the view type: 29 visual slots from "A" to "c" of which
// each view shows its own choice.

inline constexpr int kSchemDataCols = 19;
inline constexpr int kSchemSlotCount = 29;
// Hidden data columns of a row's line pieces: the mask (1 the M cell carries an E1-E0 piece, 2
// the Q cell an E0-E4 piece) and the colours of the two pieces.
inline constexpr int kColPieceMask = 1;
inline constexpr int kColMLine = 2;
inline constexpr int kColMBack = 3;
inline constexpr int kColQLine = 4;
inline constexpr int kColQBack = 5;
// The cable-arrow picture, also the width of every line column.
inline constexpr int kArrowBoxWidthTwips = 500;
inline constexpr int kArrowBoxHeightTwips = 225;

// The grid column that shows each visual slot in the current layout; entries of slots the
// layout leaves out keep what an earlier layout wrote.
using VisualSlotColumns = std::array<qint32, kSchemSlotCount>;

struct SchemVisualSlot {
    const char* key;
    char header;
    bool merges;  // an equipment slot: equal neighbouring cells form one box
};
extern const std::array<SchemVisualSlot, kSchemSlotCount> kSchemVisualSlots;

// The slot whose header is `letter` ("A" to "Z", "a" to "c").
int SchemSlotOfLetter(char letter);
// Whether the slot's column holds line pictures, as wide as the cable-arrow picture.
bool SchemIsLineSlot(char letter);

// View type 0 to 3: 1 = not close-up, 2 = cable data shown.
qint32 SchemGetViewType(qint16 closeUp, qint16 cableData);
// The visual slots the view type shows, left to right, by their header letters; an unknown view
// type shows those of view type 0.
QByteArray SchemViewLetters(qint32 viewType);
// The drawing grid's column count for the view type (24, 32, 32 or 48): the data columns and
// room for the visual ones.
int SchemViewColumnCount(qint32 viewType);
