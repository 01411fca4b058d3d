/*
 * Holds the state behind the cable selection and moves the current label as finds succeed.
 * Searches run on finder_, a clone of labels_, and labels_ moves only once a match is known, so a
 * miss leaves the grid's record alone. The targets must be set before the remembered key is read
 * or written, because their slot indexes gDBSlots. After labels_ moves, readCurrent() has to run
 * for cablePC_ and equipmentPC_ to follow.
 */
#include "schematic/model/CableSelection.h"

#include <utility>

#include "core/data/M_ErrorLog.h"
#include "core/data/M_SlotRecord.h"
#include "platform/vb/VbString.h"

namespace {

qint32 LongOr(const QVariant& value, qint32 nullValue) { return value.isNull() ? nullValue : value.toInt(); }

QString KeyCriteria(qint32 key) { return "G_TZZPC = " + QString::number(key); }

}  // namespace

std::array<qint32, 4> CableSelection::targetColours() const
{
    std::array<qint32, 4> colours{0, 0xFFFFFF, 0, 0xFFFFFF};
    const dao::RecordsetPtr& table = targets_.equipment;
    if (!table || (table->EOF_() && table->BOF()))
        return colours;
    // Searching a clone keeps the current record of the shared equipment table where it is.
    const dao::RecordsetPtr equipment = table->Clone();
    // The second value is the index of the target's fore colour, with its back colour right after
    // it. A right target with a null fore colour and back colour 255 gives {0, 0xFFFFFF, 0, 255}.
    for (const auto& [key, first] : {std::pair{targets_.leftPC, 0}, std::pair{targets_.rightPC, 2}}) {
        if (key <= 0)
            continue;
        equipment->FindFirst(KeyCriteria(key));
        if (equipment->NoMatch())
            continue;
        colours[size_t(first)] = LongOr(equipment->Fields("TEQEQFC").Value(), colours[size_t(first)]);
        colours[size_t(first) + 1] = LongOr(equipment->Fields("TEQEQBC").Value(), colours[size_t(first) + 1]);
    }
    return colours;
}

void CableSelection::setLabels(dao::RecordsetPtr labels)
{
    labels_ = std::move(labels);
    finder_ = labels_ ? labels_->Clone() : nullptr;
}

bool CableSelection::onLabel() const { return labels_ && !labels_->EOF_() && !labels_->BOF(); }

qint32 CableSelection::currentKey() const { return onLabel() ? LongOr(labels_->Fields("G_TZZPC").Value(), -1) : -1; }

bool CableSelection::returnToRemembered()
{
    // readCurrent() overwrites this key, with -1 when there is no label, so the return has to come
    // before it.
    const qint32 remembered = gDBSlots[targets_.slot].CableSelPC;
    if (remembered <= 0 || !finder_)
        return false;
    finder_->FindFirst(KeyCriteria(remembered));
    if (finder_->NoMatch())
        return false;
    labels_->FindFirst(KeyCriteria(remembered));
    return true;
}

void CableSelection::setChoice(Choice choice)
{
    // An unchanged choice emits nothing, so an observer that sets the same choice again cannot
    // start a loop.
    if (choice == choice_)
        return;
    choice_ = choice;
    emit choiceChanged(choice);
}

// From any choice other than Connect, including the view choices, this goes to Connect.
void CableSelection::swapEnds() { setChoice(choice_ == Connect ? ConnectSwapped : Connect); }

void CableSelection::readCurrent(End end)
{
    cablePC_ = currentKey();
    gDBSlots[targets_.slot].CableSelPC = cablePC_;
    end_ = end;
    const bool onCable = cablePC_ > 0;
    if (onCable && end == End::A)
        equipmentPC_ = LongOr(labels_->Fields("LZZAPPI").Value(), -1);
    else if (onCable && end == End::B)
        equipmentPC_ = LongOr(labels_->Fields("LZZBPPI").Value(), -1);
    else
        equipmentPC_ = 0;
    emit currentChanged();
}

CableSelPreview CableSelection::preview() const
{
    CableSelPreview shown;
    if (!onLabel())
        return shown;
    const auto text = [this](const char* field) { return Trim(labels_->Fields(field).Value().toString()); };
    const QString termA = text("LZZAD"), termB = text("LZZBD");
    // The name is taken only when the end's equipment key is not null; otherwise that side stays
    // blank.
    const QString equipA = labels_->Fields("LZZAPPI").Value().isNull() ? QString() : text("TEQ.TEQNA");
    const QString equipB = labels_->Fields("LZZBPPI").Value().isNull() ? QString() : text("TEQ_A.TEQNA");
    shown.cableId = text("LZZIC");
    shown.swapped = choice_ != Connect;
    shown.leftTerm = shown.swapped ? termB : termA;
    shown.rightTerm = shown.swapped ? termA : termB;
    shown.leftEquip = shown.swapped ? equipB : equipA;
    shown.rightEquip = shown.swapped ? equipA : equipB;
    return shown;
}

void CableSelection::setFocusedBox(int box)
{
    focusedBox_ = box;
    emit focusedBoxChanged(box);
}

CableSelection::Found CableSelection::findTyped(int box, const QString& text)
{
    // Clearing first means a rejected text also drops the box's earlier criteria, so later steps
    // find nothing to search for.
    finds_.clear(box);
    if (!CabFindTextValid(text))
        return Found::Nothing;
    finds_.setCriteria(box, text);
    return find(box, CableFinder::kFirst);
}

CableSelection::Found CableSelection::findStep(int box, int step) { return find(box, step); }

CableSelection::Found CableSelection::find(int box, int step)
{
    try {
        // This must be tested before the search: CableFinder::find() also gives 0 for empty
        // criteria, and NoMatch() would then still tell of an earlier search.
        if (finds_.criteriaInUse(box, withoutEquipment_).isEmpty() || !finder_)
            return Found::Nothing;
        const qint32 found =
            finds_.find(*finder_, onLabel() ? labels_->Bookmark() : QByteArray(), box, step, withoutEquipment_);
        if (found < 1) {
            // A record matched but gave no usable key, for example a null one; that is not
            // reported as a miss and no signal is sent.
            if (!finder_->NoMatch())
                return Found::Nothing;
            emit findEnded(box, Found::No);
            return Found::No;
        }
        labels_->FindFirst(KeyCriteria(found));
        emit findEnded(box, Found::Yes);
        return Found::Yes;
    } catch (const std::exception& error) {
        // A text the database cannot search for leaves the selection as it was.
        ELogTrapped(error, "fm_CableSel CabFindDrv");
        return Found::Nothing;
    }
}

std::optional<QString> CableSelection::boxTextToShow(int box, const QString& shown)
{
    if (!onLabel() || !finder_)
        return std::nullopt;
    const QString current = labels_->Fields(kCableFindFields[size_t(box)]).Value().toString();
    // Text differing only in case counts as the same, so with tb1 shown for TB1 the box keeps the
    // criteria it has.
    if (shown.compare(current, Qt::CaseInsensitive) == 0)
        return std::nullopt;
    const qint32 key = currentKey();
    if (key < 1)
        return std::nullopt;
    finder_->FindFirst(KeyCriteria(key));
    if (finder_->NoMatch())
        return std::nullopt;
    // The criteria are replaced along with the text, so the next findStep() searches for what the
    // box now shows.
    finds_.setCriteria(box, current);
    return current;
}
