/*
 * Keeps the state of a Signals window and tells its observers when a part of it changes. The
 * setters compare first and stay silent on an equal value, so a grid may report the same row
 * repeatedly without causing rereads. Choosing an order stores its text, and the source methods
 * append that text to the SQL when they are called, so an observer has to ask for the source after
 * the signal arrives.
 */
#include "signals/SignalsView.h"

#include "platform/dao/Connection.h"
#include "platform/dao/Database.h"
#include "signals/SignalSort.h"

namespace {

// The order `choice` of `texts` into `order`; false for a choice outside them.
bool takeOrder(const QStringList& texts, int choice, QString& order)
{
    // Tested before `order` is touched, so a refused choice leaves the order in use as it was.
    if (choice < 0 || choice >= texts.size())
        return false;
    order = texts[choice];
    return true;
}

}  // namespace

void SignalsView::open(const QString& signalOrder, const QString& virtualOrder)
{
    setEditMode(false);
    signalOrder_ = SignalSortTextChecked(signalOrder, "f_signals SRT");
    virtualOrder_ = SignalSortTextChecked(virtualOrder, "f_signals ST");
    memberOrder_.clear();
}

void SignalsView::setSignal(const SignalRow& row)
{
    if (row == signal_)
        return;
    // The old key is saved before the row is replaced; with it the observer can tell another
    // signal from a changed name or colour of the same one.
    const qint32 previous = signal_.pc;
    signal_ = row;
    emit signalChanged(previous);
}

void SignalsView::setSignalColours(qint32 foreColour, qint32 backColour)
{
    // Works on a copy, so that setSignal still sees a difference and emits signalChanged, here
    // with an unchanged key.
    SignalRow row = signal_;
    row.foreColour = foreColour;
    row.backColour = backColour;
    setSignal(row);
}

void SignalsView::setMember(const SignalMemberRow& row)
{
    if (row == member_)
        return;
    member_ = row;
    emit memberChanged();
}

void SignalsView::setVirtualSignal(const VirtualSignalRow& row)
{
    if (row == virtual_)
        return;
    virtual_ = row;
    emit virtualChanged();
}

bool SignalsView::chooseSignalOrder(int choice)
{
    if (!takeOrder(kSignalSortTexts, choice, signalOrder_))
        return false;
    emit signalOrderChosen();
    return true;
}

bool SignalsView::chooseVirtualOrder(int choice)
{
    if (!takeOrder(kSignalSortTexts, choice, virtualOrder_))
        return false;
    emit virtualOrderChosen();
    return true;
}

bool SignalsView::chooseMemberOrder(int choice)
{
    if (!takeOrder(kMemberSortTexts, choice, memberOrder_))
        return false;
    emit memberOrderChosen();
    return true;
}

QString SignalsView::signalSource() const { return "SELECT * FROM SD_ where CA = 0" + signalOrder_; }

QString SignalsView::virtualSource() const { return "SELECT * FROM SDB_" + virtualOrder_; }

QString SignalsView::memberSource() const
{
    // membersOf_ is 0 until readMembersOfSignal has run under a signal; the caller has to treat
    // the empty text as nothing to read.
    if (membersOf_ < 1)
        return QString();
    return "select * from SD_ where ( (CA = 1) and (CPC = " + QString::number(membersOf_) + "))" + memberOrder_;
}

std::vector<VirtualSignalName> SignalsView::memberVirtualNames(dao::Database& db) const
{
    std::vector<VirtualSignalName> names;
    // The second half adds the keys that members of the current signal hold but SDB_ lacks. A
    // member still holding deleted key 17 gives the pair 17 and an empty name, so the grid has an
    // entry for that key as well.
    dao::Statement rows = db.connection().prepare(db.translate(
        "SELECT G_TZZPC, NA FROM SDB_ UNION ALL SELECT DISTINCT BPC, '' FROM SD_ WHERE CA = 1 AND CPC = ?1 "
        "AND BPC NOT IN (SELECT G_TZZPC FROM SDB_)"));
    rows.bind(1, signal_.pc);
    while (rows.step())
        names.push_back({rows.value(0), rows.text(1)});
    return names;
}

void SignalsView::setPage(qint32 page)
{
    if (page == page_)
        return;
    page_ = page;
    emit pageChanged(page);
}

void SignalsView::setFocusGrid(qint32 grid)
{
    if (grid == focusGrid_)
        return;
    focusGrid_ = grid;
    emit focusGridChanged(grid);
}

void SignalsView::setEditMode(bool on)
{
    if (on == editMode_)
        return;
    editMode_ = on;
    emit editModeChanged(on);
}

void SignalsView::catchUp() { SYNC_GetAll(slot_, sync_); }

bool SignalsView::signalsAddedElsewhere() const { return !SYNC_SameC9(slot_, sync_); }

void SignalsView::bump(qint32 flags) { SYNC_Bump(flags, slot_, sync_); }
