// Building the drawing around the slot's centre equipment, reading the selected drawing row,
// and the fault-find buttons that show the slot's filters.
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "core/data/M_ErrorLog.h"
#include "core/data/M_SlotRecord.h"
#include "core/M_XRecSet.h"
#include "core/M_XScreen.h"
#include "notes/NoteItCommand.h"
#include "platform/ui/DataControl.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/VbColour.h"
#include "schematic/window/SchemGridLayout.h"
#include "schematic/window/SchemGridPainter.h"
#include "schematic/model/M_SchemRows.h"
#include "schematic/window/F_Schematic.h"

namespace {

constexpr qint32 kFilterOff = 0x00FF00;  // green
constexpr qint32 kFilterOn = 0x0000FF;   // red

// The hourglass while the drawing is built, whatever way the build ends; a catch-up asked for
// during the build runs once it is done.
class BuildScope {
public:
    // Takes the window's own flags by reference, so that the destructor can reset them on every
    // way out, early returns and exceptions included.
    BuildScope(bool& building, bool& syncPending, F_Schematic& window)
        : building_(building), syncPending_(syncPending), window_(window)
    {
        building_ = true;
        XHourglass(true, pointer_);
    }
    ~BuildScope()
    {
        XHourglass(false, pointer_);
        building_ = false;
        // The flag is cleared before the catch-up is queued, so one request gives one run. The
        // zero timer starts it from the event loop, after the build has fully unwound, and drops
        // it if the window is destroyed first.
        if (syncPending_) {
            syncPending_ = false;
            QTimer::singleShot(0, &window_, &F_Schematic::SyncFix);
        }
    }

private:
    bool& building_;
    bool& syncPending_;
    F_Schematic& window_;
    qint16 pointer_ = 0;
};

// The row values and texts of the drawing's slots: visual key (read in the wider views only
// when `wideOnly`) and data column.
struct RowSlot {
    int index;
    const char* visualKey;
    bool wideOnly;
};
// The three slots marked false are read in every view, the other four only in the wide ones.
constexpr RowSlot kRowTextSlots[] = {
    {kColE0, "E0_EQ", false},        {kColE1, "E1_EQ", false},        {kColE4, "E4_EQ", false}, {kColE2, "E2_EQ", true},
    {kColE3, "E1E0_A3__E3EQ", true}, {kColE5, "E0E4_A2__E5EQ", true}, {kColE6, "E6_EQ", true},
};
constexpr int kRowValueOrder[] = {kColE0,   kColE1,   kColE4, kColE2,   kColE2E1, kColE1E3, kColE3,
                                  kColE1E0, kColE0E4, kColE5, kColE5E4, kColE4E6, kColE6};

}  // namespace

// Finds the centre equipment, has the drawing's rows built around it, sets the grid up anew if the
// view type changed, and paints. A centre of 0 in the slot means none chosen yet, and the first
// equipment is taken. Failures on the way return early, and BuildScope tidies up.
void F_Schematic::CreateSchematic(Paint paint)
{
    try {
        XPrompt(false, "Creating Zepora");
        FloaterHide();
        cmd_opt->hide();
        const BuildScope scope(building_, syncPending_, *this);
        DBSlotInfo& slot = gDBSlots[IMyIndex];
        auto drawn = view_.editDrawn();
        drawn->centrePC = slot.DZZCEPC;
        const dao::RecordsetPtr equipment = dat_equip->Recordset();
        if (drawn->centrePC > 0) {
            equipment->FindFirst("G_TZZPC = " + QString::number(drawn->centrePC));
            if (equipment->NoMatch()) {
                // The old drawing is hidden instead of left standing, since it would show a centre
                // that no longer exists.
                VSFG_Schem->hide();
                XPrompt(false, "Nothing Drawn: the centre Equipment is no longer in the Database");
                return;
            }
        } else {
            if (!XRSHasRecords(equipment.get())) {
                VSFG_Schem->hide();
                XPrompt(false, "Nothing Drawn: the Database holds no Equipment");
                return;
            }
            equipment->MoveFirst();
            drawn->centrePC = equipment->Fields("G_TZZPC").Value().toInt();
            // The default centre is written back to the slot, so later builds start from the same
            // equipment.
            slot.DZZCEPC = drawn->centrePC;
        }
        const QVariant centreName = equipment->Fields("TEQNA").Value();
        // A null name becomes an empty one. The print title and the connection list captions use
        // this text.
        slot.SchemCentreName = centreName.isNull() ? QString() : centreName.toString();
        FilterButtonsRefresh();

        StepPrompt prompt(false, "Examining Conections");
        dao::Database& db = *view_.db();
        bool rowsChanged = false;
        if (!SchemCreateDataStructX_1(slot.DZZSNVW, slot.DZZABVW, db, drawn->centrePC, &rowsChanged))
            return;
        // A hidden grid is painted even when the rows are the same, because an earlier build may
        // have hidden it for want of a centre. This return comes before the view type is looked
        // at, so a change of view needs Paint::Always.
        if (paint == Paint::WhenRowsChanged && !rowsChanged && VSFG_Schem->isVisible())
            return;
        prompt.step(false, "Customising View");
        const qint32 viewType = SchemGetViewType(slot.DZZSNVW, slot.DZZSCDA);
        // The columns depend on the view type alone, so a redraw in the same view keeps them and
        // replaces just the contents.
        if (viewType != drawn->viewType) {
            drawn->viewType = viewType;
            prompt.step(false, "Creating View");
            if (!SchemGridInitVisualVSG_3(*VSFG_Schem, viewType, drawn->slotColumns))
                return;
        }
        prompt.step(false, "Drawing Zepora");
        if (SchemDrawCctVSG_4(view_.drawing(), *VSFG_Schem, db, viewType, drawn->slotColumns, drawn->painted)) {
            // The data control is read again once the painting has succeeded, so that it matches
            // the rows now shown.
            dat_schematic->Refresh();
            VSFG_Schem->show();
            FloaterFinderReset();
        }
    } catch (const std::exception& error) {
        ELogTrapped(error, " Equipment - CreateSchematic");
        XPointerDefault();
    }
}

// The entries of the drawing's current row, as painted, in the slots that the view shows.
void F_Schematic::SchemRSValuesX()
{
    auto drawn = view_.editDrawn();
    // Everything is emptied first: a slot that the present view lacks stays blank or 0 instead of
    // keeping the value of the row read before.
    drawn->rowTexts.fill(QString());
    drawn->rowValues.fill(0);
    const SchemDrawnRows& painted = drawn->painted;
    const int row = VSFG_Schem->Row();
    // The lowest bit of the view type marks the wide views, so types 1 and 3 are wide and 0 and 2
    // are not.
    const bool wide = drawn->viewType & 1;
    for (const RowSlot& slot : kRowTextSlots)
        if (VSFG_Schem->ColIndex(slot.visualKey) >= 0 && (wide || !slot.wideOnly))
            drawn->rowTexts[size_t(slot.index)] = painted.equipName(painted.value(row, slot.index)).trimmed();
    for (int index : kRowValueOrder)
        if (VSFG_Schem->ColIndex(kSchemSlotFields[index - kColE2]) >= 0)
            drawn->rowValues[size_t(index)] = painted.value(row, index);
}

void F_Schematic::FilterButtonsRefresh()
{
    const DBSlotInfo& slot = gDBSlots[IMyIndex];
    struct FilterLook {
        qint32 setting;
        const char* off;
        const char* on;
    };
    const FilterLook looks[] = {{slot.DZZSFDM, "Mode: DIM", "Mode: HIDE"},
                                {slot.SSM, "Signall OFF", "Signal: ON"},
                                {slot.ESM, "Equipment: OFF", "Equipment: ON"},
                                {slot.EQSE, "Path Find: OFF", "Path Find: ON"}};
    for (size_t i = 0; i < std::size(looks); ++i) {
        QPushButton* button = cmd_tbar_filter[i];
        // Any setting other than 0 lights the button red, so -1 counts as on just like 1.
        const bool on = looks[i].setting != 0;
        button->setStyleSheet("background-color: " + VbColorToQColor(on ? kFilterOn : kFilterOff).name());
        button->setText(on ? looks[i].on : looks[i].off);
    }
    // This test is narrower than the button's: path find must be exactly 1 for the shortest path
    // button to appear.
    shortestPathAction_->setVisible(slot.EQSE == 1);
}

void F_Schematic::NoteItBlinkerSet() { NI_NotesBlinkerSet(IMyIndex, NI_CMds(0)); }

void F_Schematic::SchemRecentre(qint32 equipment, const QString& name)
{
    DBSlotInfo& slot = gDBSlots[IMyIndex];
    // The slot must hold the new centre before the build, because CreateSchematic takes the centre
    // from there.
    slot.DZZCEPC = equipment;
    slot.SchemCentreName = name;
    CreateSchematic();
    FindEquipInSchem(view_.drawn().centrePC, *VSFG_Schem);
}
