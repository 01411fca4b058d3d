#pragma once
#include <QString>
#include <array>
#include <span>

#include "core/data/M_DBKit.h"

// Label layouts: the twenty elements of a label, their records in memory, the packed flag word,
// the colour band table, and the layout table B of every label database with its built-in
// "CLASSIC" layout.

class PickList;

namespace dao {
class Database;
class Recordset;
}  // namespace dao

// The elements of a label, by index; `None` (20) names no element.
enum class LayoutElement : qint16 { AE, A, AC, AA, SD, FL, BE, B, BC, BA, I, H1, H2, H3, H4, H5, DA, TI, CT, CL, None };
inline constexpr int LayElementCount = 20;
inline constexpr qint16 LayNoElement = 20;

// The code of an element 0 to 19 ("AE" ... "CL"): its columns in table B are "YZZ" + code + suffix.
QString LayElementCode(int element);
// The caption the layout editor lists an element under; 20 gives "Disabled".
QString LayElementCaption(int element);

// The flag word of an element, unpacked.  Boolean items hold -1 (True) or 0 (False).
struct LayoutFlags {
    qint16 Visible = 0;
    qint16 Bold = 0;
    qint16 Italic = 0;
    qint16 Underline = 0;
    qint16 Strikethrough = 0;
    qint16 Align = 0;   // 0 left, 1 right, 2 centre
    qint16 ShowAs = 0;  // 0 font, 1 font band, 2 colour band, 3-23 barcodes, 24 font + inverted
    qint16 Horizontal = 0;
    qint16 LeftArrow = 0;
    qint16 RightArrow = 0;
    qint16 ToggleWith = 0;    // partner element, 20 none
    qint16 ToggleOption = 0;  // 0 text and arrows, 1 text only
};

// One element of a layout.  Positions are twips from the label's top-left corner; the Draw
// fields are the box the element was last drawn in and are never stored.
struct LayoutLine {
    qint16 PL = 0;
    qint16 PT = 0;
    qint16 EW = 0;
    qint16 EH = 0;
    QString FN;
    float FS = 0;
    qint32 FC = 0;
    LayoutFlags Flags;
    float DrawWidth = 0;
    float DrawHeight = 0;
    float DrawTop = 0;
    float DrawLeft = 0;
};
// A layout's twenty elements, indexed by element.
using LayoutLines = std::array<LayoutLine, LayElementCount>;

// The layout-wide values; the Draw fields are where the logo was last drawn and are never stored.
struct LayoutGraphic {
    qint32 Version = 0;
    qint32 LogoSize = 0;
    float LogoLeft = 0;
    float LogoTop = 0;
    float LogoWidth = 0;
    float LogoHeight = 0;
    float DrawLeft = 0;
    float DrawTop = 0;
};

// The colour of each character code of a colour band (RGB, red in the low byte).
using BandColours = std::array<qint32, 256>;
inline constexpr qint32 LayBandGrey = 0x7F7F7F;

// Fixed from the program's start.
extern const QString gLayColumns;  // table B's columns but the key, comma separated
// element -> single-label view field box
inline constexpr std::array<qint16, 21> gLayFieldMap{0,  1,  2,  3,  6,  5,  7,  8,  9,  10, 12,
                                                     13, 14, 15, 16, 17, 18, 19, 21, 20, 0};
// field box -> element (20: none)
inline constexpr std::array<qint16, 28> gLayElemMap{0,  1,  2,  3,  20, 5,  4,  6,  7,  8,  9,  20, 10, 11,
                                                    12, 13, 14, 15, 16, 17, 19, 18, 20, 20, 20, 20, 20, 20};
inline constexpr float gLayUnitX = 0.5f * 1440.0f / 25.4f;  // 0.5 mm in twips
inline constexpr float gLayUnitY = gLayUnitX;

// The flag word of an element.  Raises the Overflow VbError when ToggleWith or ToggleOption
// cannot be shifted into 32 bits.
qint32 LayFlagsPack(const LayoutFlags& flags);
void LayFlagsUnpack(qint32 word, LayoutFlags& flags);
// The signal-flow mode 0 to 3 given by the arrows of the visible end elements.
qint32 LayFlowMode(const LayoutLines& lines);
// The text of the flow element for a flow mode and a label's direction (LZZPDIR).
QString LayFlowText(qint32 mode, qint32 direction);

// Layout store: one element or the layout-wide values between a row of table B (the recordset's
// current row; the put operations need it in Edit or AddNew) and the records.  False after a
// logged failure.
bool LayLineGet(dao::Recordset& rs, qint16 element, LayoutLine& line);
bool LayLinePut(dao::Recordset& rs, qint16 element, const LayoutLine& line);
bool LayGraphicGet(dao::Recordset& rs, LayoutGraphic& graphic, BandColours& colours);
bool LayGraphicPut(dao::Recordset& rs, const LayoutGraphic& graphic, const BandColours& colours);
// The colour band column's text of a table: three code page 1252 characters (red, green, blue)
// per colour.
QString LayBandText(const BandColours& colours);
// The table of a band text; colours without a complete triple are grey.  Raises the Overflow
// VbError for a text of 32758 bytes or more.
void LayBandColours(const QString& text, BandColours& colours);

// The statement copying the layout row `key` of table B into a new row of B.
QString LaySQLDuplicate(qint32 key);

// Fills the pick list with the names of the slot's layouts, each followed by a tab, and shows it;
// the caller reads the choice from the list.  Errors reach the caller; a slot outside the slot
// table raises Subscript out of range (9).
bool LayShowList(PickList& list, qint16 slot);
// Shows the details message of a picked layout, titled with the slot's database path; a slot
// outside the slot table raises Subscript out of range (9).
bool LayEditMsg(const QString& text, qint16 slot);

// Layout table: builds table B in a new database (sixteen element groups), with the upgrade's
// `addedColumns` after its own.
bool CreateNewBTable(dao::Database& db, std::span<const DBFieldSpec> addedColumns = {});
// True when the current row of a layout recordset is a user layout (YZZMO True).
bool LayIsUserLayout(dao::Recordset& rs);
// Copies the layout under the cursor of `source` into table B of the database at `targetPath`;
// a layout of that name there (in any letter case) is refused with a message.
bool LayCopyTo(const QString& name, const QString& targetPath, dao::Recordset& source);

// Writes the built-in "CLASSIC" layout into the empty table B of a database being built.
bool LayAddClassic(dao::Database& db);
