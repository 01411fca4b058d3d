#pragma once
#include <QObject>
#include <QString>
#include <array>

#include "core/data/M_Sync.h"

namespace dao {
class Database;
class Recordset;
}  // namespace dao

// The item of equipment the list stands on, with the values its row shows.
struct EquipmentCurrent {
    qint32 pc = 0;  // below 1: none
    QString name;
    qint32 backColour = 0;
    qint32 foreColour = 0;
};

// The ports of the current equipment by kind (inputs, outputs, bidirectional): the connections
// its cables make, the numbers its row defines, and the state of each kind (EQ_IOState).
struct EquipmentPorts {
    std::array<qint32, 3> used{};
    std::array<qint32, 3> defined{};
    std::array<qint32, 3> state{};
};

// The state of one Equipment window apart from its controls: the slot it lists, the current
// equipment and its ports, edit mode, the insert mode of the termination fields, the sort column,
// the colour last matched, the slot's change counters as the window last caught up with them and
// whether the current row holds an unsaved change.  Each change is told by a signal; the window observes them and
// turns its controls' input into the operations below.
class EquipmentView : public QObject {
    Q_OBJECT
public:
    explicit EquipmentView(QObject* parent = nullptr) : QObject(parent) {}

    // The slot whose equipment is listed; its counters are caught up with and the command states
    // set up for it.
    void setSlot(qint16 slot);
    qint16 slot() const { return slot_; }

    // True once the first activation has read the list.
    bool activated() const { return activated_; }
    void setActivated(bool on) { activated_ = on; }

    // The list stands on another row, or its row's values were read again: told at every call,
    // as the window shows the row anew whether or not a value differs.
    const EquipmentCurrent& current() const { return current_; }
    void setCurrent(const EquipmentCurrent& current);
    // No equipment is current while the list is read again; not told, as the reading ends by
    // standing on a row.
    void forgetCurrent();
    // The current equipment's colours changed.
    void setCurrentColours(qint32 foreColour, qint32 backColour);

    // Counts the current equipment's connections in `db` and reads its defined numbers from the
    // current row of `rows`, which stands on it.  False after a logged failure: the ports are
    // then left as they were and nothing is told.
    bool countPorts(dao::Database& db, dao::Recordset& rows);
    const EquipmentPorts& ports() const { return ports_; }

    // Whether the list's rows may be edited.
    bool editing() const { return editing_; }
    void setEditing(bool on);

    // How a termination field takes the equipment inserted in it, kept in the slot record for the
    // label views; setInsertMode refuses a mode out of range.
    qint32 insertMode() const { return insertMode_; }
    void loadInsertMode();
    void setInsertMode(qint32 mode);

    // The column the list is sorted on, kept in the slot record (0 the name, up to 24), and the
    // statement that reads the list in that order.
    qint32 sortColumn() const;
    void setSortColumn(qint32 column);
    QString listStatement() const;

    // The equipment whose colours were last matched in the colour dialog.
    qint32 colourMatchPC() const { return colourMatchPC_; }
    void setColourMatchPC(qint32 pc) { colourMatchPC_ = pc; }

    // The slot's change counters as the list last caught up with them.
    SyncCounters& syncCopy() { return syncCopy_; }
    const SyncCounters& syncCopy() const { return syncCopy_; }
    // Whether equipment was added in another window since: the list is then read again.  The
    // copy is not caught up by the reading, so that it is read again at each activation until
    // one of the window's own commands counts a change.
    bool equipmentAddedElsewhere() const;
    // Counts a change of the window's own (kSyncEquip* flags) for the slot's other windows.
    void countChange(qint32 flags);

    // Whether the current row holds a change that Save writes.  The commands' states follow it,
    // the current equipment, edit mode and the slot's rights: commandStatesChanged tells that they
    // are to be read again.
    bool unsavedRow() const { return unsavedRow_; }
    void updateCommandStates(bool unsavedRow);

signals:
    void currentChanged();
    void coloursChanged();
    void portsChanged();
    void editingChanged(bool on);
    void insertModeChanged(qint32 mode);
    void sortColumnChanged(qint32 column);
    void commandStatesChanged();

private:
    qint16 slot_ = 0;
    bool activated_ = false;
    EquipmentCurrent current_;
    EquipmentPorts ports_;
    bool editing_ = false;
    qint32 insertMode_ = 0;
    qint32 colourMatchPC_ = 0;
    SyncCounters syncCopy_;
    bool unsavedRow_ = false;
};
