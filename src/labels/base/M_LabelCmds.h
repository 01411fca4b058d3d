#pragma once
#include <QString>
#include <functional>

#include "core/Commands.h"

#include "core/M_MainMenu.h"
#include "core/M_SlotForms.h"
#include "labels/base/LabelWindowState.h"
#include "labels/base/M_LabelSelect.h"

class DataControl;
class DBGridSelBookmarks;
class QWidget;
namespace dao {
class Recordset;
}

// The commands both label windows of a slot carry out alike: matching one label view to
// another, starting the print dialog and the report generator, the Tools commands, and the
// question that turns editing on when a key is typed while editing is off.

// What a jump to a label by a value browses.
struct LabelJumpField {
    QString column;
    QString title;
    QString criterion;
};

// A label window of a slot (the single label, the label grid) as the shared label commands see
// it: its data control and its edit state (DataChanged, and where its recordset stands:
// RecCurrent, RecsNone, RSFullCheck ...).
class LabelWindow : public SlotWindow, public LabelStateWindow {
    Q_OBJECT
public:
    using SlotWindow::SlotWindow;

    // The data control showing the window's labels.
    virtual DataControl* dat_labs() const = 0;

    qint16 labelSlot() const override { return IMyIndex; }
    // The grid's highlighted rows; the single label has none.
    virtual DBGridSelBookmarks* selBookmarks() const { return nullptr; }
    // The single label: the column of the focused box that a jump browses, its title and its
    // criteria; no column when no box is focused or in the grid.
    virtual LabelJumpField focusedJumpField() const { return {}; }
    // Writes the window's pending edit, if any, before a command works on its labels.
    virtual void commitPendingEdit() = 0;

protected:
    // Closing lets the window's own connections to the database go at once, not when the window
    // is deleted later, so that the database can be closed or opened exclusively straight away.
    void closeEvent(QCloseEvent* event) override;
};

// The record source of a slot's label views: its sort and find, or every label in key order
// while the slot has none built.
QString LabelRecordSource(qint16 slot);
// The same labels in the same order, less those marked deleted.
QString LiveLabelRecordSource(qint16 slot);

// The window's selection as the selection routines read it.
LabelSelectionView LabelSelectionOf(const LabelWindow& window);

// The record key (G_TZZPC) of the current label of a data control's recordset; -1 when it has
// none.
qint32 LabelCurrentKey(const DataControl& data);

// Whether MatchView moves a view that already stands on the label, its labels read since the
// file last changed: to it again (the window hears of the move, the grid scrolls to the row), or
// not at all (a view that has just opened on it).
enum class MatchMove { Always, UnlessThere };
// Moves `view` to the label current in another label window of its slot: MatchSingleLabel,
// MatchLabelGrid or MatchWiring.  A pending edit of the view is saved first.  True when the view
// moved (or stayed on it as `move` allows); false for another command.
bool MatchView(Command command, LabelWindow& view, MatchMove move = MatchMove::Always);
// The key of the label current in the slot's other label window (the grid for the single
// label and the other way round) when it is open; -1 when it is not or has no current label.
qint32 OtherLabelWindowKey(const LabelWindow& view);

// Writes the selection marks and starts the report generator on the view's labels.
bool LabelsReportStart(LabelWindow& view);

// RecordCopyTo, RecordDelete and Sort on the view's labels, its pending edit written first.
// False for another command.
bool LabelRecordCmds(Command command, LabelWindow& view);

// Registers RecordCopyTo, RecordDelete and Sort of the view to LabelRecordCmds, a failure logged
// with `source`.
void RegisterLabelRecordCmds(LabelWindow& view, const char* unit);

// PrintLabels and PrintReport on the view's labels, its pending edit written first.
void LabelFileCmds(Command command, LabelWindow& view);

// UniqueOptions and IncDecOptions for the view.
void GenToolsCmds(Command command, LabelWindow& view);

// Decides what a key typed into a label window does: true when editing is on and the key is
// handled as typed.  With editing off but permitted the user is asked to allow changes (Tab in
// the grid excepted), the view's AllowEdit command runs on Yes, and the key is dropped either way.
bool EnterEditMode(LabelWindow& view, bool editingOn, bool editingPermitted, int& keyAscii);
