/*
 * Draws the stored schematic rows into the grid as coloured equipment boxes, line pictures for
 * cables and, for view types 2 and 3, cable texts. SchemDrawCctVSG_4 reads the rows, copies them
 * into the data columns, fills the centre column, then lets a Painter handle one row at a time and
 * sets the font last. The Painter reads equipment and cables when it is built and caches looks,
 * signal colours and pictures, so it serves a single drawing. A lookup that fails throws
 * LookupFailed up through the painting calls, and the drawing returns false.
 */
#include "schematic/window/SchemGridPainter.h"

#include <QPainter>
#include <QPixmap>
#include <QStringList>
#include <array>
#include <map>
#include <tuple>
#include <vector>

#include "core/data/M_ErrorLog.h"
#include "core/data/M_SlotRecord.h"
#include "core/data/StatusLine.h"
#include "equipment/m_equipment.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Twips.h"
#include "platform/ui/VbColour.h"
#include "schematic/model/M_SchemRows.h"
#include "schematic/window/SchemGridLayout.h"
#include "signals/M_Signal.h"

namespace {

// The colour of a cable whose stored flow is none of the three.
constexpr qint32 kOddFlowColour = 0x7F7FFF;
// A box of equipment that is not in TEQ: an empty name, black on white.
constexpr qint32 kUnknownEquipFore = 0;
constexpr qint32 kUnknownEquipBack = 0xFFFFFF;

// A called routine that failed has logged its failure; the painter stops without a line of its
// own.
struct LookupFailed {};

// LookupFailed is not a std::exception, so a false result passes by the handler that logs and
// reaches the one that just returns false.
void Require(bool ok)
{
    if (!ok)
        throw LookupFailed{};
}

// The three spaces become part of the cell's text, so code that reads the cell gets them too; an
// empty name gives three spaces, not an empty cell.
QString Indented(const QString& text) { return "   " + text; }

struct EquipLook {
    QString name;
    qint32 fore = kUnknownEquipFore;
    qint32 back = kUnknownEquipBack;
};
using EquipLooks = QHash<qint32, EquipLook>;

// The boxes of the equipment in the stored drawing, read in one statement: the equipment's
// name and colours as the slot's display mode shows them.
EquipLooks ReadDrawnEquipment(dao::Database& db, qint32 displayMode)
{
    // The fields are read by position: 0 is the key, 1 the name, 2 and 3 the stored colours, 4 the
    // value handed to EQ_DisplayColours. A change to the SELECT order must change these numbers
    // too.
    dao::RecordsetPtr rows =
        db.OpenRecordset("SELECT G_TZZPC, TEQNA, TEQEQFC, TEQEQBC, TEQGPL2_T FROM TEQ WHERE G_TZZPC IN ("
                             + SchemDrawnKeys({kColE2, kColE1, kColE3, kColE0, kColE5, kColE4, kColE6}) + ")",
                         dao::dbOpenForwardOnly, dao::dbReadOnly);
    EquipLooks looks;
    for (; !rows->EOF_(); rows->MoveNext()) {
        const auto number = [&](int field) { return rows->Fields(field).Value().toInt(); };
        EquipLook look{rows->Fields(1).Value().toString(), number(2), number(3)};
        // Needs the look already filled from the row, and must run before the insert, because the
        // hash stores a copy.
        EQ_DisplayColours(number(4), displayMode, look.fore, look.back);
        looks.insert(number(0), look);
    }
    return looks;
}

// The three values that decide how a cable is drawn; style 0 means that picture() puts nothing in
// the cell.
struct CableLook {
    qint32 style = 0;
    qint32 line = 0;
    qint32 back = 0;
};

// The line picture of each look, made once per drawing: most cables share their signal's.
class LinePictures {
public:
    // The arrow flag is part of the key, so one look can have two pictures, with and without
    // heads. The returned reference stays valid while more pictures are added, because a std::map
    // does not move its entries.
    const QPixmap& of(const CableLook& look, bool arrow)
    {
        const Key key{look.style, look.line, look.back, arrow};
        auto known = pictures_.find(key);
        if (known == pictures_.end())
            known =
                pictures_.emplace(key, QPixmap::fromImage(SchemLinePicture(look.style, arrow, look.line, look.back)))
                    .first;
        return known->second;
    }

private:
    using Key = std::tuple<qint32, qint32, qint32, bool>;
    std::map<Key, QPixmap> pictures_;
};

// One drawing: the grid, the layout's columns and the looks of the drawn equipment and cables,
// each looked up once.
class Painter {
public:
    // The grid, the rows and the slot columns are kept as references and must outlive the painter.
    // The cables and equipment are read here, so a database error can already be thrown before a
    // row is painted.
    Painter(FlexGrid& grid, const std::vector<SchemRowStore::Row>& stored, dao::Database& db, qint32 viewType,
            const VisualSlotColumns& slotColumns, qint32 displayMode)
        : grid_(grid),
          stored_(stored),
          viewType_(viewType),
          slots_(slotColumns),
          displayMode_(displayMode),
          cables_(SchemReadDrawnCables(db)),
          equipLooks_(ReadDrawnEquipment(db, displayMode)),
          signals_(db.OpenRecordset("SD_", dao::dbOpenDynaset))
    {
    }

    // Handles view types 0 and 2, where a cable next to the centre has one line cell: N on the
    // left, P on the right. A key of zero or less means that nothing is drawn there. The outer
    // equipment E2, E3, E5 and E6 is not looked at.
    void closeUpRow(int row)
    {
        const qint32 e0 = value(row, kColE0);
        if (value(row, kColE1) > 0)
            box(row, 'G', value(row, kColE1));
        if (const qint32 cable = value(row, kColE1E0); cable > 0) {
            const CableLook look = cableLook(cable);
            picture(row, 'N', look, true);
            if (cableData())
                data(row, cable, -1, e0, 'H', "IJK");
        }
        if (value(row, kColE4) > 0)
            box(row, 'W', value(row, kColE4));
        if (const qint32 cable = value(row, kColE0E4); cable > 0) {
            const CableLook look = cableLook(cable);
            if (cableData())
                data(row, cable, e0, -1, 'V', "STU");
            picture(row, 'P', look, true);
        }
    }

    // Handles view types 1 and 3, which add the outer equipment and split the line of a centre
    // cable over three cells.
    void wideRow(int row)
    {
        const qint32 e0 = value(row, kColE0), e1 = value(row, kColE1), e4 = value(row, kColE4);
        if (value(row, kColE2) > 0)
            box(row, 'A', value(row, kColE2));
        if (e1 > 0)
            box(row, 'G', e1);
        if (const qint32 cable = value(row, kColE2E1); cable > 0) {
            picture(row, 'F', cableLook(cable), true);
            if (cableData())
                data(row, cable, -1, e1, 'B', "CDE");
        }
        // A cable E1E0 runs through L, M and N as one line with its arrow in N. The branch to E3
        // reuses L for its line and M for its box, and both write to H to K, so a row holding both
        // keys shows the centre cable alone.
        if (const qint32 cable = value(row, kColE1E0); cable > 0) {
            const CableLook look = cableLook(cable);
            picture(row, 'L', look, false);
            linePiece(row, kColMLine, kColMBack, 1, look);
            picture(row, 'M', look, false);
            picture(row, 'N', look, true);
            if (cableData())
                data(row, cable, -1, e0, 'H', "IJK");
        } else if (const qint32 branch = value(row, kColE1E3); branch > 0) {
            const CableLook look = cableLook(branch);
            if (value(row, kColE3) > 0)
                box(row, 'M', value(row, kColE3));
            picture(row, 'L', look, true);
            if (cableData())
                data(row, branch, e1, -1, 'H', "IJK");
        }
        if (value(row, kColE6) > 0)
            box(row, 'c', value(row, kColE6));
        if (e4 > 0)
            box(row, 'W', e4);
        if (const qint32 cable = value(row, kColE4E6); cable > 0) {
            picture(row, 'X', cableLook(cable), true);
            if (cableData())
                data(row, cable, e4, -1, 'b', "YZa");
        }
        // The right side shares its columns in the same way: E0E4 runs through P, Q and R, while
        // the branch from E5 has its box in Q and its line in R. The centre cable again goes
        // first.
        if (const qint32 cable = value(row, kColE0E4); cable > 0) {
            const CableLook look = cableLook(cable);
            picture(row, 'P', look, false);
            linePiece(row, kColQLine, kColQBack, 2, look);
            picture(row, 'Q', look, false);
            picture(row, 'R', look, true);
            if (cableData())
                data(row, cable, e0, -1, 'V', "STU");
        } else if (const qint32 branch = value(row, kColE5E4); branch > 0) {
            const CableLook look = cableLook(branch);
            picture(row, 'R', look, true);
            if (value(row, kColE5) > 0)
                box(row, 'Q', value(row, kColE5));
            if (cableData())
                data(row, branch, -1, e4, 'V', "STU");
        }
    }

    // Equipment missing from TEQ has an empty box.
    EquipLook equipLook(qint32 equipment) const { return equipLooks_.value(equipment); }
    QHash<qint32, QString> equipNames() const
    {
        // Holds the plain names without the indent of the boxes; equipment that was not found in
        // TEQ has no entry.
        QHash<qint32, QString> names;
        for (auto look = equipLooks_.cbegin(); look != equipLooks_.cend(); ++look)
            names.insert(look.key(), look->name);
        return names;
    }

private:
    // Bit 1 of the view type asks for cable data, so it is on for 2 and 3; bit 0 selects the wide
    // rows.
    bool cableData() const { return viewType_ & 2; }
    // Case matters in the letters: 'B' takes the data picture of cable E2E1, 'b' that of E4E6.
    int column(char letter) const { return slots_[size_t(SchemSlotOfLetter(letter))]; }
    // The stored value of a data column in a grid row.
    qint32 value(int row, int col) const { return stored_[size_t(row - 1)][size_t(col)]; }

    void box(int row, char letter, qint32 equipment)
    {
        const EquipLook look = equipLook(equipment);
        SchemSetEquipCell(grid_, row, column(letter), Indented(look.name), look.fore, look.back);
    }

    CableLook cableLook(qint32 cable)
    {
        // Gives back a copy, since a later insert may move the entries of a QHash and would leave
        // a reference held by a row method dangling.
        if (const auto known = cableLooks_.constFind(cable); known != cableLooks_.cend())
            return *known;
        CableLook look;
        qint32 signal = 0, excluded = 0;
        // Throws before the insert below, so a cable whose lookup failed never enters the cache.
        Require(GetRsCableFlow(cable, cables_, look.style, signal, excluded));
        const SignalColours colours = signalColours(signal, excluded);
        look.line = colours.first;
        look.back = colours.second;
        cableLooks_.insert(cable, look);
        return look;
    }

    // The line and back colours of a signal, looked up once per signal and exclusion.
    using SignalColours = std::pair<qint32, qint32>;
    SignalColours signalColours(qint32 signal, qint32 excluded)
    {
        // The exclusion belongs to the key because it is passed to the colour lookup: two cables
        // of one signal with different exclusions get separate entries.
        const std::pair key{signal, excluded};
        if (const auto known = signalColours_.constFind(key); known != signalColours_.cend())
            return *known;
        SignalColours colours;
        Require(SI_GetRsSigColour(signal, *signals_, colours.first, colours.second, displayMode_, excluded));
        signalColours_.insert(key, colours);
        return colours;
    }

    void picture(int row, char letter, const CableLook& look, bool arrow)
    {
        if (look.style == 0)
            return;
        const int col = column(letter);
        grid_.setCell(FlexCellSetting::Picture, row, col, pictures_.of(look, arrow));
        grid_.setCell(FlexCellSetting::PictureAlignment, row, col, flexAlignCenterCenter);
    }

    // The row's piece of a centre cable run in the M or Q column, redrawn at the column's width
    // once the widths are set.
    void linePiece(int row, int lineCol, int backCol, int bit, const CableLook& look)
    {
        grid_.setTextMatrix(row, lineCol, QString::number(look.line));
        grid_.setTextMatrix(row, backCol, QString::number(look.back));
        // Adds the bit to those already set: the M piece sets 1 and the Q piece 2, so a row with
        // both ends at 3. CopyRows must have put "0" here first.
        grid_.setTextMatrix(row, kColPieceMask, QString::number(qint32(grid_.ValueMatrix(row, kColPieceMask)) | bit));
    }

    // The cable-data picture and the texts T1, cable ID and T2 in the three columns `texts`.
    void data(int row, qint32 cable, qint32 left, qint32 right, char pictureLetter, const char* texts)
    {
        // Callers pass the equipment on the centre side of the cable and -1 for the other end:
        // E2E1 gives left -1 and right E1, E0E4 gives left E0 and right -1. `texts` must hold at
        // least three letters.
        QString t1, id, t2;
        Require(GetCableData(cable, cables_, left, t1, id, t2, right));
        picture(row, pictureLetter, cableLook(cable), true);
        grid_.setTextMatrix(row, column(texts[0]), Indented(t1));
        grid_.setTextMatrix(row, column(texts[1]), Indented(id));
        grid_.setTextMatrix(row, column(texts[2]), Indented(t2));
    }

    FlexGrid& grid_;
    const std::vector<SchemRowStore::Row>& stored_;
    const qint32 viewType_;
    const VisualSlotColumns& slots_;
    const qint32 displayMode_;
    const SchemCables cables_;
    const EquipLooks equipLooks_;
    // Opened once and reused for the signal lookups of the whole drawing.
    dao::RecordsetPtr signals_;
    QHash<qint32, CableLook> cableLooks_;
    QHash<std::pair<qint32, qint32>, SignalColours> signalColours_;
    LinePictures pictures_;
};

// Copies the stored rows into the grid's data columns, numbered from 1.
void CopyRows(FlexGrid& grid, const std::vector<SchemRowStore::Row>& stored)
{
    // The extra row is the header, so stored row i lands in grid row i + 1; Painter::value() takes
    // the 1 off again.
    grid.setRows(1 + int(stored.size()));
    for (int i = 0; i < int(stored.size()); ++i) {
        const int row = i + 1;
        grid.setTextMatrix(row, kColRowNumber, QString::number(row));
        // Clears the columns that linePiece() fills, so this has to run before the rows are
        // painted. The loop relies on the mask and colour columns being numbered without a gap.
        for (int col = kColPieceMask; col <= kColQBack; ++col)
            grid.setTextMatrix(row, col, "0");
        // A stored row is indexed by the same column numbers as the grid, so the keys are copied
        // without a mapping.
        for (int col = kColE2; col <= kColE6; ++col)
            grid.setTextMatrix(row, col, QString::number(stored[size_t(i)][size_t(col)]));
    }
}

void FormatHeaders(FlexGrid& grid)
{
    const int lastRow = grid.Rows() - 1, lastCol = grid.Cols() - 1;
    grid.setCell(FlexCellSetting::FontBold, 0, 0, 0, lastCol, true);
    grid.setCell(FlexCellSetting::Alignment, 0, 0, 0, lastCol, flexAlignCenterCenter);
    // Takes in the corner cell as well, so that cell ends up aligned left although the header row
    // was centred just before.
    grid.setCell(FlexCellSetting::FontBold, 0, 0, lastRow, 0, true);
    grid.setCell(FlexCellSetting::Alignment, 0, 0, lastRow, 0, flexAlignLeftCenter);
}

}  // namespace

QImage SchemLinePicture(qint32 style, bool arrow, qint32 lineColour, qint32 backColour)
{
    // The size is given in twips, so the bitmap has more pixels on a screen with a higher
    // resolution.
    QImage surface(TwipsToPixelsX(kArrowBoxWidthTwips), TwipsToPixelsY(kArrowBoxHeightTwips), QImage::Format_RGB32);
    surface.fill(VbColorToQColor(backColour));
    QPainter painter(&surface);
    // Lets the coordinates below stay those of a 33 by 15 picture. At 15 twips a pixel the factor
    // is 1; at 10 twips a pixel it is 1.5, and x = 32 lands at 48.
    painter.scale(15.0 / TwipsPerPixelX(), 15.0 / TwipsPerPixelY());
    // Styles 1 and 2 take the signal's line colour. Others get a light red, as a VB colour keeps
    // red in its lowest byte.
    const QColor fore = VbColorToQColor(style == 1 || style == 2 ? lineColour : kOddFlowColour);
    const auto lines = [&](std::initializer_list<std::array<int, 4>> heads) {
        for (const auto& [x1, y1, x2, y2] : heads)
            painter.drawLine(x1, y1, x2, y2);
    };
    painter.setPen(QPen(fore, 1));
    if (arrow) {
        // Style 2 has a head at both ends. The strokes of a head are doubled one pixel apart to
        // make it thicker.
        if (style == 2)
            lines({{0, 7, 8, 0}, {1, 7, 8, 1}, {0, 7, 8, 14}, {1, 7, 8, 13}});
        lines({{23, 1, 32, 7}, {23, 2, 31, 7}, {23, 13, 32, 7}, {23, 12, 31, 7}});
    }
    const int shaftStart = style == 2 ? 1 : 0;
    // The flat cap ends the three-pixel shaft exactly at its end points; a square cap would push
    // it out past the tip of the head.
    painter.setPen(QPen(fore, 3, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(shaftStart, 7, 31, 7);
    return surface;
}

void SchemSetEquipCell(FlexGrid& grid, int row, int col, const QString& text, qint32 foreColour, qint32 backColour)
{
    grid.setTextMatrix(row, col, text);
    grid.setCell(FlexCellSetting::ForeColor, row, col, VbColorToQColor(foreColour));
    grid.setCell(FlexCellSetting::BackColor, row, col, VbColorToQColor(backColour));
}

bool SchemDrawCctVSG_4(SchemDrawWindow& window, FlexGrid& grid, dao::Database& db, qint32 viewType,
                       const VisualSlotColumns& slotColumns, SchemDrawnRows& painted)
{
    // Cleared before anything can fail, so a caller never keeps the rows of the previous drawing.
    painted = {};
    // The grid draws again and the window takes cell events again however the drawing ends.
    struct Loading {
        SchemDrawWindow& window;
        FlexGrid& grid;
        ~Loading()
        {
            window.ILoading = false;
            grid.setRedraw(true);
        }
    };
    try {
        XPromptPercent(0);
        const DBSlotInfo& slot = gDBSlots[window.IMyIndex];
        grid.setRedraw(false);
        window.ILoading = true;
        // Declared after both settings, so its destructor undoes them on each way out, the early
        // return for an empty drawing included. When a handler below runs, this has already
        // happened.
        const Loading loading{window, grid};
        // Drops the data rows of the last drawing together with their pictures and colours.
        grid.setRows(grid.FixedRows());
        const std::vector<SchemRowStore::Row> stored = SchemReadStoredRows(db);
        Painter painter(grid, stored, db, viewType, slotColumns, slot.DZZSFDM);
        XPromptPercent(5);
        // An empty drawing counts as a success and leaves just the header. The return must stay
        // ahead of stored.back(), which needs at least one row.
        if (stored.empty())
            return true;
        CopyRows(grid, stored);
        XPromptPercent(10);
        const int lastRow = grid.Rows() - 1;
        // The centre equipment is taken from E0 of the last stored row and fills the centre column
        // from top to bottom.
        const EquipLook centre = painter.equipLook(stored.back()[size_t(kColE0)]);
        const int centreCol = slotColumns[size_t(SchemSlotOfLetter('O'))];
        grid.setCell(FlexCellSetting::Text, 1, centreCol, lastRow, centreCol, Indented(centre.name));
        grid.setCell(FlexCellSetting::BackColor, 1, centreCol, lastRow, centreCol, VbColorToQColor(centre.back));
        grid.setCell(FlexCellSetting::ForeColor, 1, centreCol, lastRow, centreCol, VbColorToQColor(centre.fore));
        FormatHeaders(grid);
        XPromptPercent(15);
        if (viewType >= 0 && viewType <= 3) {
            const bool wide = viewType & 1;
            qint16 percent = 15;
            for (int row = 1; row <= lastRow; ++row) {
                if (wide)
                    painter.wideRow(row);
                else
                    painter.closeUpRow(row);
                // Runs from 15 to 90 and reports only when the whole number changes: with 300
                // rows, rows 1 to 3 still give 15 and row 4 gives 16.
                if (const qint16 reached = qint16(qMin(90, 15 + 75 * row / lastRow)); reached != percent)
                    XPromptPercent(percent = reached);
            }
        }
        XPromptPercent(95);
        // Has to follow the painting, because it fits the widths and heights to the texts that are
        // now in the cells.
        SchemSetGridFont(grid, slot.DSFNT, slot.DSFNTS);
        // Filled only when the drawing is complete, so the rows and names handed out match what
        // the grid shows.
        painted = {stored, painter.equipNames()};
        XPromptPercent(100);
        return true;
    } catch (const LookupFailed&) {
        return false;
    } catch (const std::exception& error) {
        ELogTrapped(error, "SchemDrawCctVSG_4");
        return false;
    }
}
