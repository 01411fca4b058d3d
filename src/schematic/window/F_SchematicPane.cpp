// The status panel under the drawing and the information window's lines: built from the
// records of the selected cable or equipment; a connection row of the panel frames its cable in
// the drawing and offers its far equipment as the next centre.
#include <QFrame>
#include <QFontMetrics>

#include "core/data/M_ErrorLog.h"
#include "core/M_PopupMenus.h"
#include "core/data/M_SlotRecord.h"
#include "core/M_XScreen.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/VbColour.h"
#include "schematic/window/F_Schematic.h"

namespace {

// A line of a display: its text and, for an equipment or signal line, its colours (0 keeps the
// grid's own) in bold.
struct Look {
    qint32 back = 0;
    qint32 fore = 0;
    bool bold = false;
};

// Writes the text and then just those settings the look asks for. Since 0 means "keep the grid's
// own", a stored colour of 0, which is black, is not applied either.
void Put(FlexGrid& grid, int row, int col, const QString& text, const Look& look = {})
{
    grid.setTextMatrix(row, col, text);
    if (look.bold)
        grid.setCell(FlexCellSetting::FontBold, row, col, true);
    if (look.back != 0)
        grid.setCell(FlexCellSetting::BackColor, row, col, VbColorToQColor(look.back));
    if (look.fore != 0)
        grid.setCell(FlexCellSetting::ForeColor, row, col, VbColorToQColor(look.fore));
}

Look Bold() { return {0, 0, true}; }

Look EndLook(const CableEndInfo& end) { return {end.EqBGColour, end.EqFGColour, true}; }

// Returns the index of the new last row: a grid of 3 rows grows to 4 and the result is 3.
int AddRow(FlexGrid& grid)
{
    grid.setRows(grid.Rows() + 1);
    return grid.Rows() - 1;
}

// A group of connections: its letter, list and heading.
struct ConnGroup {
    char letter;
    // A reference into the EquipInfo given to ConnGroups, so a group must not outlive that object
    // or be used after its lists are replaced.
    const OEquipConnList& list;
    QString heading;
};

// The order here is the order on screen, in the status panel as well as in the information window.
// The letters must match those ListOfKey understands, because the panel's row keys are built from
// them.
std::array<ConnGroup, 3> ConnGroups(const EquipInfo& info)
{
    return {{{'I', info.InputConns, "Inputs (" + info.InputsText + "):"},
             {'O', info.OutputConns, "Outputs (" + info.OutputsText + "):"},
             {'B', info.BiConns, "Bi-Directional (" + info.BiDirText + "):"}}};
}

// The way back from a row key's letter to its list. An unknown letter gives null, which the caller
// has to test.
const OEquipConnList* ListOfKey(const EquipInfo& info, QChar letter)
{
    switch (letter.toLatin1()) {
    case 'I':
        return &info.InputConns;
    case 'O':
        return &info.OutputConns;
    case 'B':
        return &info.BiConns;
    default:
        return nullptr;
    }
}

// Colours of the far equipment without bold, so that connection rows stand back from the bold
// headings.
Look FarLook(const OEquipConn& conn) { return {conn.FarEndEqBGColour, conn.FarEndEqFGColour, false}; }

}  // namespace

// ---- the status panel

void F_Schematic::InfoPaneCreate()
{
    // Rebuilds the panel from nothing out of the current selection, so callers change the
    // selection or mode first and then call this. With the slot's DZZSINF at zero the grid is
    // emptied and hidden instead, and the layout is worked out anew without it.
    FlexGrid& grid = *VSFG_Info;
    if (!gDBSlots[IMyIndex].DZZSINF) {
        grid.setCols(0);
        grid.setRows(0);
        sspan_status->hide();
        SSPan_Sizer->hide();
        layoutControls();
        return;
    }
    // Repainting is off while rows and columns change and comes back on once the widths are final.
    grid.setRedraw(false);
    grid.Clear();
    grid.setRows(0);
    grid.setCols(0);
    // The full equipment layout turns merging on; without this reset it would carry over into the
    // next layout.
    grid.setMergeCells(flexMergeNever);
    // How many times the width of three spaces each column gets on top of its fitted width. With
    // 3, a column gains about nine spaces.
    int extra = 2;
    if (view_.selection().isCable) {
        paneCable();
        extra = 5;
    } else {
        paneEquipment();
        extra = view_.panelMode() == 0 ? 3 : 2;
    }
    // The text is measured in pixels, while the column widths are in twips, hence the conversion.
    const int space = qRound(PixelsToTwipsX(QFontMetrics(font()).horizontalAdvance("   ")));
    // Starts at 1 because column 0 holds no visible text in any layout; at most it carries row
    // keys.
    for (int col = 1; col < grid.Cols(); ++col) {
        if (grid.ColHidden(col))
            continue;
        grid.AutoSize(col);
        grid.setColWidth(col, grid.ColWidth(col) + extra * space);
    }
    grid.setRedraw(true);
    grid.show();
    sspan_status->show();
    SSPan_Sizer->show();
    layoutControls();
}

// Lays out a fixed grid of ten rows: the left end in column 1, the right end in column 3 and the
// cable's own data between them. Rows 5 to 9 take the remaining fifteen lines. InfoPaneCreate has
// emptied the grid beforehand, so cells not written here stay blank.
void F_Schematic::paneCable()
{
    FlexGrid& grid = *VSFG_Info;
    const CableInfo& c = view_.selection().cable;
    grid.setEditable(flexEDNone);
    grid.setCols(4);
    grid.setRows(10);
    setCellButtons(grid, false);
    grid.setColHidden(0, true);
    const CableEndInfo& l = c.LeftEnd;
    const CableEndInfo& r = c.RightEnd;
    Put(grid, 0, 1, l.EquipLine, EndLook(l));
    Put(grid, 0, 2, "Signal: " + c.SigName, {c.SigBGColour, c.SigFGColour, true});
    Put(grid, 0, 3, r.EquipLine, EndLook(r));
    Put(grid, 1, 1, l.TermLine, Bold());
    Put(grid, 1, 2, "Cable ID: " + c.CableIDText, Bold());
    Put(grid, 1, 3, r.TermLine, Bold());
    Put(grid, 2, 1, l.AttrLine);
    Put(grid, 2, 3, r.AttrLine);
    Put(grid, 3, 1, l.ConnLine);
    Put(grid, 3, 2, "Grid Ref: " + view_.selection().cableGridRef);
    Put(grid, 3, 3, r.ConnLine);
    Put(grid, 4, 1, l.EndNotes);
    Put(grid, 4, 3, r.EndNotes);
    // Arranged as on screen: lines[2][1], the date, goes to grid row 7, column 2.
    const QString lines[5][3] = {{c.Comment1Line, c.CableLengthLine, c.LabelTypeLine},
                                 {c.Comment2Line, c.CableTypeLine, c.DeletedLine},
                                 {c.Comment3Line, c.DateLine, c.PrintedLine},
                                 {c.Comment4Line, c.TimeLine, c.ReportedLine},
                                 {c.Comment5Line, c.LayoutNameLine, c.TaggedLine}};
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 3; ++col)
            Put(grid, 5 + row, 1 + col, lines[row][col]);
    // Centres the middle column in rows 0 to 2, which covers the signal, the cable ID and the
    // blank cell below them.
    grid.setCell(FlexCellSetting::Alignment, 0, 2, 2, 2, flexAlignCenterCenter);
}

// Has three layouts. Mode 0 is a summary of six rows; mode 1 lists the far equipment of each
// connection in column 2; mode 2 gives each connection a row with both ends, the cable and its
// grid reference.
void F_Schematic::paneEquipment()
{
    FlexGrid& grid = *VSFG_Info;
    const EquipInfo& e = view_.selection().equip;
    const Look own{e.EqBGColour, e.EqFGColour, true};
    // Every equipment layout has a cell button that opens the panel's menu; nothing typed is kept.
    grid.setEditable(flexEDKbdMouse);
    grid.setCols(3);
    grid.setColHidden(0, true);
    if (view_.panelMode() == 0) {
        grid.setRows(6);
        Put(grid, 0, 1, e.EquipName, own);
        const QString captions[] = {"Inputs: ", "Outputs: ", "Bi-Directional: ", "Grid References: ", "Notes:"};
        const QString values[] = {e.InputsText, e.OutputsText, e.BiDirText, e.GridRefs, e.Notes};
        for (int row = 1; row <= 5; ++row) {
            Put(grid, row, 1, captions[row - 1]);
            Put(grid, row, 2, values[row - 1]);
        }
        grid.setColAlignment(2, flexAlignLeftCenter);
        setCellButtons(grid, true);
        return;
    }
    grid.setRows(2);
    Put(grid, 0, 1, e.EquipName, own);
    Put(grid, 0, 2, "Inputs: " + e.InputsText + ", Outputs: " + e.OutputsText + ", Bi-Directional: " + e.BiDirText);
    Put(grid, 1, 1, "Grid:");
    Put(grid, 1, 2, e.GridRefs);
    AddRow(grid);
    const bool all = view_.panelMode() == 2;
    if (all) {
        // Column 0 is for the hidden keys, 1 to 6 for the data, and column 7 stays empty.
        grid.setCols(8);
        for (int row = 0; row <= 1; ++row) {
            // The grid merges neighbouring cells of equal text. Repeating column 2 up to column 6
            // lets the long counts and grid references run across the whole width.
            for (int col = 3; col <= 6; ++col)
                grid.setTextMatrix(row, col, grid.TextMatrix(row, 2));
            grid.setMergeRow(row, true);
        }
        grid.setMergeCells(flexMergeFree);
        for (int col = 1; col <= 6; ++col)
            grid.setColAlignment(col, flexAlignLeftCenter);
    }
    for (const ConnGroup& group : ConnGroups(e)) {
        if (group.list.empty())
            continue;
        // In mode 1 the first connection shares the heading's row, in mode 2 it starts below.
        // Three connections thus take three rows in mode 1 and four in mode 2, plus the blank row
        // after the group.
        int row = AddRow(grid);
        Put(grid, row, 1, group.heading, Bold());
        for (size_t i = 0; i < group.list.size(); ++i) {
            const OEquipConn& conn = *group.list[i];
            if (all || i > 0)
                row = AddRow(grid);
            // The hidden key is the group letter and the position in its list, such as "O0" for
            // the first output. VSFG_Info_RowColChange takes it apart again, so both must change
            // together.
            grid.setTextMatrix(row, 0, QChar(group.letter) + QString::number(i));
            if (!all) {
                Put(grid, row, 2, conn.FarEndEquip, FarLook(conn));
            } else if (group.letter == 'O') {
                // An output row runs from this equipment to the far one; the branch below runs the
                // other way. Inputs and outputs therefore both read from source to destination,
                // and bi-directional rows use the input order.
                Put(grid, row, 1, e.EquipName, {e.EqBGColour, e.EqFGColour, false});
                Put(grid, row, 2, conn.CurEndTerm);
                Put(grid, row, 3, conn.CableID);
                Put(grid, row, 4, conn.CableGridRef);
                Put(grid, row, 5, conn.FarEndTerm);
                Put(grid, row, 6, conn.FarEndEquip, FarLook(conn));
            } else {
                Put(grid, row, 1, conn.FarEndEquip, FarLook(conn));
                Put(grid, row, 2, conn.FarEndTerm);
                Put(grid, row, 3, conn.CableID);
                Put(grid, row, 4, conn.CableGridRef);
                Put(grid, row, 5, conn.CurEndTerm);
                Put(grid, row, 6, e.EquipName, {e.EqBGColour, e.EqFGColour, false});
            }
        }
        // A blank row closes the group. It has no key, so moving to it picks no connection.
        AddRow(grid);
    }
    setCellButtons(grid, true);
}

// Reaches just the columns that exist at the time of the call, so a layout has to set its final
// column count first.
void F_Schematic::setCellButtons(FlexGrid& grid, bool on)
{
    for (int col = 0; col < grid.Cols(); ++col)
        grid.setColComboList(col, on ? kFlexCellButtonList : QString());
}

// ---- the information window's lines

bool F_Schematic::InfoPaneCreateExternal(FlexGrid& grid, qint32 mode)
{
    // Other modes have no lines here; they count as success and leave the grid as it was.
    if (mode != 2 && mode != 3)
        return true;
    try {
        grid.setRedraw(false);
        grid.Clear();
        grid.setCols(2);
        // Equipment fills rows 0 to 6 and keeps row 7 blank before the lists, which add their own
        // rows. A cable has a fixed 34 rows, the last written being 19 + 14 = 33.
        grid.setRows(mode == 2 ? 8 : 34);
        grid.setColHidden(0, true);
        if (mode == 2)
            externalEquipment(grid);
        else
            externalCable(grid);
        grid.setRedraw(true);
        return true;
    } catch (const std::exception& error) {
        // Repainting must come back on after a failure too, or the grid would stay frozen.
        grid.setRedraw(true);
        ELogTrapped(error, "f_schematic InfoPaneCreateExternal");
        return false;
    }
}

// Writes the fixed lines into the rows set up by InfoPaneCreateExternal and appends each list that
// has entries below them. Just the far equipment is named, as in mode 1 of the panel.
void F_Schematic::externalEquipment(FlexGrid& grid)
{
    const EquipInfo& e = view_.selection().equip;
    Put(grid, 0, 1, e.EquipName, {e.EqBGColour, e.EqFGColour, true});
    Put(grid, 1, 1, "Inputs: " + e.InputsText);
    Put(grid, 2, 1, "Outputs: " + e.OutputsText);
    Put(grid, 3, 1, "Bi-Directional: " + e.BiDirText);
    Put(grid, 4, 1, "Grid References: " + e.GridRefs);
    Put(grid, 5, 1, "Notes:");
    Put(grid, 6, 1, e.Notes);
    for (const ConnGroup& group : ConnGroups(e)) {
        if (group.list.empty())
            continue;
        Put(grid, AddRow(grid), 1, group.heading, Bold());
        for (const auto& conn : group.list)
            Put(grid, AddRow(grid), 1, conn->FarEndEquip, FarLook(*conn));
        // The bi-directional group comes last, so no separating row follows it.
        if (group.letter != 'B')
            AddRow(grid);
    }
}

void F_Schematic::externalCable(FlexGrid& grid)
{
    const CableInfo& c = view_.selection().cable;
    Put(grid, 0, 1, "Cable ID:     " + c.CableIDText, Bold());
    // Writes a block of seven rows from top on. The left end takes rows 2 to 8, the right end 10
    // to 16, and the signal follows directly in row 17.
    const auto end = [&](int top, const CableEndInfo& info) {
        Put(grid, top, 1, info.Heading);
        Put(grid, top + 1, 1, info.EquipLine, EndLook(info));
        Put(grid, top + 2, 1, info.TermLine, Bold());
        Put(grid, top + 3, 1, info.AttrLine);
        Put(grid, top + 4, 1, info.ConnLine);
        Put(grid, top + 5, 1, "Notes:");
        Put(grid, top + 6, 1, info.EndNotes);
    };
    end(2, c.LeftEnd);
    end(10, c.RightEnd);
    Put(grid, 17, 1, "Signal:       " + c.SigName, {c.SigBGColour, c.SigFGColour, true});
    const QString lines[] = {c.Comment1Line,    c.Comment2Line,  c.Comment3Line, c.Comment4Line,  c.Comment5Line,
                             c.CableLengthLine, c.CableTypeLine, c.DateLine,     c.TimeLine,      c.PrintedLine,
                             c.ReportedLine,    c.TaggedLine,    c.DeletedLine,  c.LabelTypeLine, c.LayoutNameLine};
    // One more entry in lines needs one more row in InfoPaneCreateExternal, whose count of 34 is
    // exactly used up.
    for (int i = 0; i < int(std::size(lines)); ++i)
        Put(grid, 19 + i, 1, lines[i]);
}

// ---- panel mode and the information window

void F_Schematic::PanelModeSet(qint32 mode)
{
    if (view_.panelMode() == mode)
        return;
    // Stored before anything is drawn, because InfoPaneCreate picks its layout from the view's
    // mode and not from an argument.
    view_.setPanelMode(mode);
    const SchemSelection& selection = view_.selection();
    // Modes 1 and 2 print the connection lists, which are loaded once and then reused while
    // DetailsLoaded holds. If loading fails, the panel keeps what it shows.
    if ((mode == 1 || mode == 2) && !selection.equip.DetailsLoaded
        && !InfoGetEquipDetailed(selection.equipPC, selection.equipName))
        return;
    InfoPaneCreate();
}

void F_Schematic::InfoFloaterShow(qint32 mode, qint32 equipment, const QString& name)
{
    // The window is made first: one closed by its close box is gone and comes back new.
    FloaterDisplayControl(0);
    // Handed over before the second FloaterDisplayControl call, so the window has its mode by
    // then; the pointer may be null.
    if (My_PropsViewer)
        My_PropsViewer->setProperty("IMode", mode);
    // Mode 2 prints the equipment's connections, so they are loaded first; on failure the second
    // FloaterDisplayControl call is not made.
    if (mode == 2 && !view_.selection().equip.DetailsLoaded && !InfoGetEquipDetailed(equipment, name))
        return;
    FloaterDisplayControl(1);
}

// ---- events of the panel grid

void F_Schematic::VSFG_Info_RowColChange()
{
    // Turns the panel's current cell into a target: the row's connection is framed in the drawing,
    // and the cell's column decides which equipment the menu offers.
    try {
        auto target = view_.editInfoTarget();
        // Cleared first, so that each early return below leaves no equipment from the previous
        // cell for the menu to offer.
        target->equipPC = 0;
        XPrompt(false, {});
        shp_highlight->hide();
        const FlexGrid& grid = *VSFG_Info;
        const int row = grid.Row(), col = grid.Col();
        const qint32 mode = view_.panelMode();
        const EquipInfo& equip = view_.selection().equip;
        // A cable layout and mode 0 have no connection rows, so there is no key to read.
        if (view_.selection().isCable || mode == 0 || row < 0 || col < 0 || grid.Rows() == 0 || grid.Cols() == 0) {
            target->rowKey.clear();
            return;
        }
        const QString key = grid.TextMatrix(row, 0);
        target->rowKey = key;
        // A usable key has a letter and at least one digit, so shorter ones, such as the empty key
        // of a heading or blank row, give no list.
        const OEquipConnList* list = key.size() < 2 ? nullptr : ListOfKey(equip, key.at(0));
        // "O12" gives position 12, which is checked against the list's size before it is used.
        const size_t position = size_t(key.mid(1).toInt());
        if (!list || position >= list->size()) {
            target->rowKey.clear();
            return;
        }
        const OEquipConn& conn = *(*list)[position];
        frameCable(conn.CableGridRef);
        const bool output = key.at(0) == 'O';
        // The columns mirror those written by paneEquipment. In mode 2 with key "O3", columns 5
        // and 6 mean the far equipment and columns 1 and 2 this one; for other letters it is the
        // reverse. Columns 3 and 4 describe the cable and leave the target at 0.
        const bool farCell = mode == 1 ? col == 2 : (output ? col >= 5 && col <= 6 : col >= 1 && col <= 2);
        const bool ownCell = mode == 2 && (output ? col >= 1 && col <= 2 : col >= 5 && col <= 6);
        if (farCell) {
            target->equipPC = conn.FarEndEquipPC;
            target->equipName = conn.FarEndEquip;
        } else if (ownCell) {
            target->equipPC = equip.EquipPC;
            target->equipName = equip.EquipName;
        }
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_schematic vsfg_info rowcolchange");
    }
}

// Frames the cell of a grid reference ("L:7") in the drawing, or says the cable is not drawn.
void F_Schematic::frameCable(const QString& reference)
{
    // The shortest full reference, one letter, a colon and one digit, has three characters.
    if (reference.size() < 3) {
        XPrompt(false, QString::fromUtf8("This Cable is not in the current Zepora®"));
        return;
    }
    const QString letter = reference.left(1);
    // Skips the letter and the colon: "L:12" gives row 12.
    const int row = reference.mid(2).toInt();
    FlexGrid& drawing = *VSFG_Schem;
    // Row 0 of the drawing holds the column letters. The search runs from the right, so the
    // rightmost column wins if a letter occurs twice.
    for (int col = drawing.Cols() - 1; col >= 0; --col) {
        if (drawing.TextMatrix(0, col) != letter)
            continue;
        if (row < 0 || row >= drawing.Rows())
            return;
        // Scrolls first, because the rectangle read next depends on the scroll position.
        drawing.ShowCell(row, col);
        const QRect cell = drawing.visualRect(drawing.model()->index(row, col));
        // visualRect answers in viewport coordinates, which start inside the grid's frame, so the
        // corner is mapped to the grid itself.
        const QPoint inGrid = drawing.viewport()->mapTo(&drawing, cell.topLeft());
        shp_highlight->setGeometry(QRect(inGrid, cell.size()));
        shp_highlight->show();
        shp_highlight->raise();
        return;
    }
}

void F_Schematic::VSFG_Info_CellButtonClick()
{
    // A copy, so the caption and the action after the menu refer to the same equipment even if the
    // target changes in between.
    const SchemInfoTarget target = view_.infoTarget();
    const qint32 mode = view_.panelMode();
    // Without a target a blank entry keeps place 0 filled, so that entries 1 to 3 still stand for
    // modes 0 to 2. Choosing the blank does nothing.
    const QString first = !target.rowKey.isEmpty() && target.equipPC > 0 ? "Zepora for " + target.equipName : " ";
    const QStringList captions = {first, "No Interconnect Data", "Basic Interconnect Data", "All Interconnect Data"};
    const QList<bool> checked = {false, mode == 0, mode == 1, mode == 2};
    const qint16 chosen = PopupMenuChecked(captions, checked, 31);
    if (chosen == 0 && target.equipPC > 0)
        SchemRecentre(target.equipPC, target.equipName);
    else if (chosen >= 1 && chosen <= 3)
        PanelModeSet(chosen - 1);
}
