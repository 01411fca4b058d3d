/*
 * Holds one block drawing while it is edited: setters write a field, then call markChanged, which
 * flags the drawing for saving, lays it out and asks for a repaint. The selection is held twice,
 * as currentEntry_ (an index into entries_) and as drawing_.CurElement (a slot), so entry numbers
 * and slots must not be mixed. activate has to come first, since load, save and delete work on the
 * stores it opens. A drag runs through press, moveTo and release, which share dragState_.
 */
#include "designtools/designer/BlockDesign.h"

#include <algorithm>

#include "designtools/designer/M_BlockPaint.h"

namespace {

// A font the user chose, in the fields of a label or of the title block.
void TakeFont(const QFont& font, QString& name, float& size, bool& bold, bool& italic, bool& strikeOut, bool& underline)
{
    name = font.family();
    size = float(font.pointSizeF());
    bold = font.bold();
    italic = font.italic();
    strikeOut = font.strikeOut();
    underline = font.underline();
}

}  // namespace

BlockDesign::~BlockDesign() { stores_.Close(); }

bool BlockDesign::activate(const QString& source)
{
    // Once activated_ is set the || skips BlockStoresOpen, so a second call returns false without
    // opening again. After a failed open the flag stays false and a later call tries anew.
    if (activated_ || !BlockStoresOpen(stores_, source))
        return false;
    for (int slot = 0; slot < kBlockSlots; ++slot)
        drawing_.Elements[slot].InUse = false;
    activated_ = true;
    return true;
}

void BlockDesign::setZoomEntry(int entry)
{
    // A combo box with no current item reports -1, which counts as entry 0 and gives 10 per cent.
    // Entry 4 gives (4 + 1) / 10 = 0.5.
    zoom_ = float(std::max(0, entry) + 1) / 10;
    relayout();
}

void BlockDesign::relayout()
{
    const QSizeF page = PageSizeTwips(drawing_);
    pageSize_ = QSizeF(float(page.width() * zoom_), float(page.height() * zoom_));
    BlockLayout(drawing_, zoom_, windowFont_);
    emit layoutChanged();
}

bool BlockDesign::load(qint32 pc)
{
    const bool loaded = DwgDataLoad(stores_, drawing_, pc);
    fillEntries();
    emit fieldsChanged();
    return loaded;
}

bool BlockDesign::save(const QString& name)
{
    const bool saved = DwgDataSave(stores_, drawing_, name);
    emit fieldsChanged();
    return saved;
}

void BlockDesign::clearForNew()
{
    drawing_.clearForNew();
    emit fieldsChanged();
}

bool BlockDesign::deleteDrawing()
{
    if (!PageDelete(stores_, drawing_))
        return false;
    // The drawing is gone from the store: nothing of it is offered for saving any more.
    drawing_.DataChanged = false;
    return true;
}

bool BlockDesign::settleChanges(const QString& title, const std::function<bool()>& save)
{
    return HandleDataChanged(drawing_, title, save);
}

void BlockDesign::markChanged()
{
    drawing_.DataChanged = true;
    // Runs without layoutChanged, so pageSize_ and the page's scroll ranges stay as they are;
    // relayout is the call that renews them.
    BlockLayout(drawing_, zoom_, windowFont_);
    emit drawingChanged();
}

void BlockDesign::setName(const QString& name)
{
    drawing_.MN = name;
    markChanged();
}

void BlockDesign::setNotes(const QString& notes)
{
    drawing_.MC = notes;
    markChanged();
}

void BlockDesign::setProjectInfo(int field, const QString& text)
{
    drawing_.PI.at(size_t(field)) = text;
    markChanged();
}

void BlockDesign::setTitleBlockShown(bool shown)
{
    drawing_.MTB = shown;
    markChanged();
}

void BlockDesign::setTitleBlockFont(const QFont& font)
{
    BlockDrawing& d = drawing_;
    TakeFont(font, d.MTBFN, d.MTBFS, d.MTBFB, d.MTBFI, d.MTBFST, d.MTBFU);
    markChanged();
}

void BlockDesign::fillEntries()
{
    entries_.clear();
    currentEntry_ = -1;
    if (drawing_.DrawingLoaded) {
        entries_.append(-1);
        for (qint16 slot = 0; slot < drawing_.ElementCount; ++slot)
            if (drawing_.Elements[slot].InUse)
                addEntry(slot);
    }
    emit entriesChanged();
}

void BlockDesign::addEntry(qint16 slot)
{
    // The list keeps its entries in the order of their names, the blank entry first; a name
    // equal to one listed goes after it.
    const QString& name = drawing_.Elements[slot].EN;
    // The search starts behind the blank entry, or at 0 in an empty list. With A, C, C at entries
    // 1 to 3, a new C goes in at 4 and a B at 2.
    qsizetype at = std::min<qsizetype>(1, entries_.size());
    while (at < entries_.size() && QString::localeAwareCompare(drawing_.Elements[entries_[at]].EN, name) <= 0)
        ++at;
    entries_.insert(at, slot);
    // An insertion at or before the current entry pushes it down: with entry 2 chosen, a name
    // inserted at 1 makes it entry 3. Otherwise currentEntry_ would point at another block.
    if (currentEntry_ >= at)
        ++currentEntry_;
}

void BlockDesign::selectEntry(int entry)
{
    currentEntry_ = qint16(entry);
    if (entry > 0 && entry < entries_.size()) {
        drawing_.CurElement = entries_[entry];
        // Only a selection made by press arms a drag; choosing from the list does not start one.
        if (mouseSelecting_)
            dragState_ = 2;
    } else {
        dragState_ = 0;
        drawing_.CurElement = -1;
    }
    emit currentChanged();
}

BlockElement* BlockDesign::currentElement()
{
    const qint16 slot = drawing_.CurElement;
    return slot >= 0 && slot < kBlockSlots ? &drawing_.Elements[slot] : nullptr;
}

void BlockDesign::place(qint16 slot, const BlockElement& element)
{
    markChanged();
    // Stored before addEntry, which reads the name from the slot to find its place in the list.
    // markChanged has laid the page out without this block, so the relayout at the end takes it
    // in.
    drawing_.Elements[slot] = element;
    addEntry(slot);
    emit entriesChanged();
    relayout();
}

void BlockDesign::pasteCurrent(qint16 slot, float left, float top)
{
    const BlockElement* element = currentElement();
    if (!element)
        return;
    BlockElement& copy = drawing_.Elements[slot];
    copy = *element;
    copy.EL = left;
    copy.ET = top;
    addEntry(slot);
    emit entriesChanged();
    markChanged();
    relayout();
}

void BlockDesign::deleteCurrent()
{
    BlockElement* element = currentElement();
    if (!element)
        return;
    element->InUse = false;
    if (currentEntry_ > 0 && currentEntry_ < entries_.size()) {
        entries_.removeAt(currentEntry_);
        // Set before entriesChanged, so a receiver that rebuilds its list finds a valid index;
        // after removing the last entry the old one would lie past the end.
        currentEntry_ = 0;
        emit entriesChanged();
    }
    selectEntry(0);
    markChanged();
}

void BlockDesign::markBlockDeleted(const QString& name)
{
    XMarkBlkDeleted(drawing_, name);
    emit drawingChanged();
}

void BlockDesign::setUserName(const QString& name)
{
    if (BlockElement* element = currentElement()) {
        element->EUN = name;
        markChanged();
    }
}

void BlockDesign::setDesignNotes(const QString& notes)
{
    if (BlockElement* element = currentElement()) {
        element->EUDN = notes;
        markChanged();
    }
}

void BlockDesign::setLabelVisible(bool visible)
{
    BlockElement* element = currentElement();
    if (!element)
        return;
    element->EUNV = visible;
    markChanged();
    placeLabel(element->EUFP);
}

void BlockDesign::placeLabel(qint16 position)
{
    if (BlockElement* element = currentElement())
        element->EUFP = LabelPositionPlaced(position);
    emit labelPlaced();
}

void BlockDesign::setLabelFont(qint16 slot, const QFont& font)
{
    if (slot < 0 || slot >= kBlockSlots)
        return;
    BlockElement& e = drawing_.Elements[slot];
    TakeFont(font, e.EUFN, e.EUFS, e.EUFB, e.EUFI, e.EUFST, e.EUFU);
    markChanged();
}

void BlockDesign::shareWithAll(Shared what)
{
    const BlockElement* current = currentElement();
    if (!current)
        return;
    const BlockElement source = *current;
    // Unused slots take the setting too, and the chosen block gets its own values back.
    for (int slot = 0; slot < kBlockSlots; ++slot) {
        BlockElement& e = drawing_.Elements[slot];
        switch (what) {
        case Shared::Visibility:
            e.EUNV = source.EUNV;
            break;
        case Shared::Font:
            e.EUFN = source.EUFN;
            e.EUFS = source.EUFS;
            e.EUFB = source.EUFB;
            e.EUFI = source.EUFI;
            e.EUFU = source.EUFU;
            e.EUFST = source.EUFST;
            break;
        case Shared::Position:
            e.EUFP = source.EUFP;
            break;
        }
    }
    markChanged();
}

void BlockDesign::press(QPointF at)
{
    dragX_ = float(at.x());
    dragY_ = float(at.y());
    // The block drawn on top is the one hit: the highest slot that holds the point.
    qint16 hit = -1;
    // Runs downwards and stops at the first hit: if slots 2 and 5 both hold the point, 5 is taken.
    // The edges count as inside.
    for (int slot = kBlockSlots - 1; slot >= 0 && hit < 0; --slot) {
        const BlockElement& e = drawing_.Elements[slot];
        if (e.InUse && e.ScaledLeft <= dragX_ && dragX_ <= e.ScaledLeft + e.ScaledWidth && e.ScaledTop <= dragY_
            && dragY_ <= e.ScaledTop + e.ScaledHeight)
            hit = qint16(slot);
    }
    if (entries_.isEmpty())
        return;
    mouseSelecting_ = true;
    // A press beside the blocks leaves hit at -1, the value of the blank entry at index 0, so the
    // selection is cleared. A slot missing from the list ends at 0 as well.
    selectEntry(int(std::max<qsizetype>(0, entries_.indexOf(hit))));
    mouseSelecting_ = false;
}

bool BlockDesign::moveTo(QPointF at)
{
    BlockElement* element = currentElement();
    if (dragState_ == 0 || !drawing_.CanEdit || !element)
        return false;
    dragState_ = 1;
    // Called before the position changes, so its layout still uses the old place; the scaled
    // fields are therefore set by hand below until release lays the page out.
    markChanged();
    // The mouse moves in zoomed twips while EL is at full size: at zoom 0.5 a move of 100 adds 200
    // to EL and 100 to ScaledLeft. dragX_ then takes the new point, so the next move adds only its
    // own distance.
    element->EL += float((at.x() - dragX_) / zoom_);
    element->ScaledLeft = element->EL * zoom_;
    dragX_ = float(at.x());
    element->ET += float((at.y() - dragY_) / zoom_);
    element->ScaledTop = element->ET * zoom_;
    dragY_ = float(at.y());
    emit drawingChanged();
    return true;
}

void BlockDesign::release()
{
    if (dragState_ == 0)
        return;
    const bool moved = dragState_ == 1;
    dragState_ = 0;
    if (moved)
        relayout();
}
