#pragma once
#include <QString>
#include <QVariant>

#include "core/data/M_Sync.h"

namespace dao {
class Database;
}

// The two ends of the current cable as the label windows change them: tying an end to an
// equipment (with the termination text and flow the equipment gives), setting the signal, and
// swapping or copying the end fields.  Every change of an end's equipment rewrites the cable's
// rows of the adjacency table that the schematic reads.

// One end of a cable and the fields of the label row that belong to it.
enum class LabelEnd { A, B };
struct LabelEndFields {
    QString equipName;  // the joined name of the end's equipment
    QString equipKey;   // the key of the end's equipment
    QString termination;
    QString connector;
    QString attributes;
    QString note;
};
const LabelEndFields& EndFieldsOf(LabelEnd end);

// The swap and copy commands, by the bit of their menu item.
enum EndFieldsCommand : qint32 {
    kEndSwapAll = 1024,
    kEndSwapTermination = 2048,
    kEndSwapConnector = 4096,
    kEndSwapAttributes = 8192,
    kEndCopyAToB = 16384,
    kEndCopyBToA = 32768,
    kEndSwapEquipment = 65536,
};

// The current row of the multiple-label window as the end commands see it: its values by the
// field of the label row (CLField, a pending edit included), the write of the row and the
// window's bookkeeping.
class LabelEndsRow {
public:
    virtual ~LabelEndsRow() = default;
    virtual QVariant endValue(const QString& field) const = 0;
    virtual void setEndValue(const QString& field, const QVariant& value) = 0;
    virtual bool endsDataChanged() const = 0;
    virtual void setEndsDataChanged(bool changed) = 0;
    // Writes the row (the data source moved by zero rows).
    virtual void commitEnds() = 0;
    // Shows the stored value of a field again (the joined names after a change of key).
    virtual void refreshEndField(const QString& field) = 0;
    // SetLabChanged(True) of the window.
    virtual void markEndsChanged() = 0;
    virtual dao::Database* endsDatabase() = 0;
    virtual qint16 endsSlot() const = 0;
    virtual SyncCounters& endsSync() = 0;
};

// The single-label window's end fields by the field of the label row: the text of a field's box,
// or of its hidden value for the end equipment keys.
class LabelEndBoxes {
public:
    virtual ~LabelEndBoxes() = default;
    virtual QString endText(const QString& field) const = 0;
    virtual void setEndText(const QString& field, const QString& text) = 0;
    virtual bool boxesDataChanged() const = 0;
    // Writes the label (the data source moved by zero rows), through the window's validation.
    virtual void writeLabel() = 0;
};

// Copies the value of field `from` into field `to`, and with `swap` the old `to` into `from`;
// as texts or as 32-bit numbers.  False after a logged failure.
bool SwapAndCopy(LabelEndsRow& row, const QString& from, const QString& to, bool swap, bool asText);
// Carries out one swap or copy command on the current row; any other code does nothing.
// Returns 0.
qint32 SwapFields(LabelEndsRow& row, qint32 code);
// The single-label window's variant on its boxes.  Returns 0.
qint32 SwapFields(LabelEndBoxes& boxes, qint32 code);

// The three below throw a failure to their caller, which logs it under its own name.
// Ties end `end` to equipment `equipPC` (with SetEquipment, emptying the end's note) and writes the termination text of port kind `ioKind` (1 input, 20 output, 3
// bidirectional) with the slot's insert mode and separator, and with `setFlow` the flow that goes
// with it; then writes the row and rewrites the cable's adjacency rows.
void EquipEndSet(LabelEndsRow& row, LabelEnd end, qint32 equipPC, qint32 ioKind, bool setFlow, bool setEquipment);
// Sets the cable's signal (0 removes it) and writes the row.
void SignalPCSet(LabelEndsRow& row, qint32 signalPC);
// Unties an end from its equipment and empties its note; writes the row and rewrites the
// cable's adjacency rows.
void EquipEndDisconnect(LabelEndsRow& row, LabelEnd end);
