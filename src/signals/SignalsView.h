#pragma once
#include <QObject>
#include <QString>
#include <QVariant>
#include <array>
#include <vector>

#include "core/data/M_Sync.h"

namespace dao {
class Database;
}  // namespace dao

// The current signal of the first page: its key (below 1 for none), its line and back colours,
// its name and its notes.
struct SignalRow {
    qint32 pc = 0;
    QString name;
    qint32 foreColour = 0;
    qint32 backColour = 0;
    QString notes;
    bool operator==(const SignalRow&) const = default;
};

// The current member row of the current signal: its key, the key of its virtual signal (BPC) and
// the name the member grid shows for it, the signal it belongs to (CPC), its description and its
// five attributes (SY, FM, EN, MO, TR).
struct SignalMemberRow {
    qint32 pc = 0;
    qint32 virtualPC = 0;
    qint32 signalPC = 0;
    QString virtualName;
    QString notes;
    std::array<QString, 5> attributes;
    bool operator==(const SignalMemberRow&) const = default;
};

// The current virtual signal of the second page.
struct VirtualSignalRow {
    qint32 pc = 0;
    QString name;
    QString notes;
    bool operator==(const VirtualSignalRow&) const = default;
};

// A virtual signal's key as a member row holds it, and the name the member grid shows for it.
struct VirtualSignalName {
    QVariant key;
    QString name;
};

// The state of one Signals window apart from its controls: the current signal, member and
// virtual signal, the orders of the three lists and the record sources they give, the page in
// front and the grid that last had the focus, the edit mode, and the copy of the slot's change
// counters.  Each operation that changes a part emits that part's signal; the window observes
// them.
class SignalsView : public QObject {
    Q_OBJECT
public:
    // The pages and grids by the codes the window's commands and menus use.
    enum Page : qint32 { kSignals = 0, kMembers = 1, kVirtuals = 2, kPresets = 3 };

    explicit SignalsView(qint16 slot = 0, QObject* parent = nullptr) : QObject(parent), slot_(slot) {}

    qint16 slot() const { return slot_; }
    void setSlot(qint16 slot) { slot_ = slot; }

    // Starts a showing of the window: edit mode off, the signal and virtual orders the slot kept
    // (one of the name orders or none; any other is logged under "f_signals SRT" or
    // "f_signals ST" and gives none), the members in the order they are stored.
    void open(const QString& signalOrder, const QString& virtualOrder);
    // True once the first activation has opened the window's data.
    bool loaded() const { return loaded_; }
    void setLoaded(bool on) { loaded_ = on; }

    // The current rows.  A row that differs from the current one is taken and told; the same row
    // again is not.
    const SignalRow& signal() const { return signal_; }
    void setSignal(const SignalRow& row);
    // The colours of the current signal, as a pick of colours wrote them.
    void setSignalColours(qint32 foreColour, qint32 backColour);
    const SignalMemberRow& member() const { return member_; }
    void setMember(const SignalMemberRow& row);
    const VirtualSignalRow& virtualSignal() const { return virtual_; }
    void setVirtualSignal(const VirtualSignalRow& row);

    // The orders, as texts appended to the record sources ("" the stored order).
    const QString& signalOrder() const { return signalOrder_; }
    const QString& virtualOrder() const { return virtualOrder_; }
    const QString& memberOrder() const { return memberOrder_; }
    // Takes the order `choice` of the sort menu (kSignalSortTexts, kMemberSortTexts) and tells it,
    // the order already taken included: a choice reads the rows again.  False, and nothing
    // changes, for a choice outside the menu.
    bool chooseSignalOrder(int choice);
    bool chooseVirtualOrder(int choice);
    bool chooseMemberOrder(int choice);

    // The record sources of the signals, the virtual signals and the current signal's members in
    // their orders.  The members' source names the signal whose members were last read, and is
    // empty before any were.
    QString signalSource() const;
    QString virtualSource() const;
    QString memberSource() const;
    // The members read from here on are those of the current signal.
    void readMembersOfSignal() { membersOf_ = signal_.pc; }
    // The names the member grid shows for the virtual signal keys: every virtual signal by its
    // key, and a key that the current signal's members hold of no virtual signal (none, or one
    // deleted) as an empty name.
    std::vector<VirtualSignalName> memberVirtualNames(dao::Database& db) const;

    // The page in front and the grid that last had the focus (Page codes).
    qint32 page() const { return page_; }
    void setPage(qint32 page);
    qint32 focusGrid() const { return focusGrid_; }
    void setFocusGrid(qint32 grid);

    bool editMode() const { return editMode_; }
    void setEditMode(bool on);

    // The slot's change counters as the window last caught up with them.
    SyncCounters& sync() { return sync_; }
    const SyncCounters& sync() const { return sync_; }
    // Takes the slot's counters as they are now.
    void catchUp();
    // Whether another window added signals since the last catch-up.
    bool signalsAddedElsewhere() const;
    // Counts a change of the kinds `flags` that this window made, so that it does not read it
    // back itself.
    void bump(qint32 flags);

signals:
    void signalChanged(qint32 previousPC);
    void memberChanged();
    void virtualChanged();
    void signalOrderChosen();
    void virtualOrderChosen();
    void memberOrderChosen();
    void pageChanged(qint32 page);
    void focusGridChanged(qint32 grid);
    void editModeChanged(bool on);

private:
    qint16 slot_ = 0;
    bool loaded_ = false;
    SignalRow signal_;
    SignalMemberRow member_;
    VirtualSignalRow virtual_;
    QString signalOrder_;
    QString virtualOrder_;
    QString memberOrder_;
    qint32 membersOf_ = 0;
    qint32 page_ = kSignals;
    qint32 focusGrid_ = kSignals;
    bool editMode_ = false;
    SyncCounters sync_;
};
