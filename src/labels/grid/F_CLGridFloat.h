#pragma once
#include <functional>

#include "labels/grid/M_LabelEnds.h"
#include "recwin/FloatEditor.h"

// The type-ahead editors of a label window's connection fields (the places of the end equipment
// names and the signal name) over every equipment or signal name.  Enter on a new name offers to add it
// to the database's equipment or signals and then applies it; a click on an entry is remembered
// as the slot's last pick of its kind.
class CLFloatEditors : public FloatEditor {
    Q_OBJECT
public:
    // What the window does with a pick.
    struct Hooks {
        // Ties an end to the equipment.
        std::function<void(LabelEnd end, qint32 equipPC)> applyEquipment;
        std::function<void(qint32 signalPC)> applySignal;
        // Counts a change (SYNC_Bump) for the other windows of the slot.
        std::function<void(qint32 flags)> bump;
    };

    CLFloatEditors(QWidget* host, Hooks hooks);

    // The database the lists are read from and names are added to, and the window's slot.
    void setSource(dao::Database* db, qint16 slot);
    // The grid row of the label the editor was opened for.
    void setOpenedRow(int row) { openedRow_ = row; }
    int openedRow() const { return openedRow_; }

protected:
    bool servesField(qint16 fieldIndex) const override;
    NameSource namesOf(qint16 fieldIndex) const override;
    void picked(qint16 fieldIndex, qint32 key, bool clicked) override;
    void newNameEntered(qint16 fieldIndex, const QString& name) override;

private:
    void applyPick(qint16 field, qint32 pc);

    Hooks hooks_;
    qint16 slot_ = 0;
    int openedRow_ = -1;
};
