#pragma once
#include <QFont>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <functional>

#include "designtools/blocks/M_BlockStore.h"

// The state of one block designer apart from its controls: the open stores, the drawing and its
// blocks, the zoom and the page's size at it, the list of placed blocks in name order with the
// entry chosen, and a drag of the chosen block.  Every change is told by a signal; the window
// follows them.
class BlockDesign : public QObject {
    Q_OBJECT
public:
    // A change to the drawing made in place: drawingChanged is emitted once the edit ends.
    class Edit {
    public:
        explicit Edit(BlockDesign& design) : design_(design) {}
        Edit(const Edit&) = delete;
        Edit& operator=(const Edit&) = delete;
        ~Edit() { emit design_.drawingChanged(); }
        BlockDrawing* operator->() { return &design_.drawing_; }
        BlockDrawing& operator*() { return design_.drawing_; }

    private:
        BlockDesign& design_;
    };

    // Which of the chosen block's label settings every block takes.
    enum class Shared { Visibility, Font, Position };

    explicit BlockDesign(QObject* parent = nullptr) : QObject(parent) {}
    ~BlockDesign() override;

    // The font the labels are measured in when no font of their own is named.
    void setWindowFont(const QFont& font) { windowFont_ = font; }

    BlockStores& stores() { return stores_; }
    const BlockDrawing& drawing() const { return drawing_; }
    Edit editDrawing() { return Edit(*this); }

    // Opens the stores once: true when they were opened now.  A design whose stores could not be
    // opened stays inactive.
    bool activate(const QString& source);
    bool activated() const { return activated_; }

    // The zoom of a zoom list entry: entry n draws the page at (n + 1) * 10 per cent.
    void setZoomEntry(int entry);
    float zoom() const { return zoom_; }
    // The page's width and height in twips at the zoom.
    QSizeF pageSize() const { return pageSize_; }
    // Lays the page and its blocks out again at the zoom.
    void relayout();

    // The drawing's whole state: loading, saving, a new blank drawing and its deletion.
    bool load(qint32 pc);
    bool save(const QString& name);
    void clearForNew();
    bool deleteDrawing();
    // Asks to save unsaved changes through `save`; true when the caller may go on.
    bool settleChanges(const QString& title, const std::function<bool()>& save);

    // The drawing's own fields as the user types them; each is a change to save.
    void setName(const QString& name);
    void setNotes(const QString& notes);
    void setProjectInfo(int field, const QString& text);
    void setTitleBlockShown(bool shown);
    void setTitleBlockFont(const QFont& font);

    // The list of placed blocks: per entry its slot, the blank entry (-1) first, then the blocks
    // in the order of their names.  Empty while no drawing is loaded.
    const QList<qint16>& entries() const { return entries_; }
    qint16 currentEntry() const { return currentEntry_; }
    // Chooses an entry: the blank entry (or none) chooses no block.
    void selectEntry(int entry);
    BlockElement* currentElement();

    // A block taken from a library into the free slot `slot`, and a copy of the chosen block at
    // `left`, `top` (twips at full size) into `slot`.
    void place(qint16 slot, const BlockElement& element);
    void pasteCurrent(qint16 slot, float left, float top);
    // Removes the chosen block; the blank entry is chosen.
    void deleteCurrent();
    // A library block named `name` was deleted: the blocks that use it lose their picture.
    void markBlockDeleted(const QString& name);

    // The chosen block's label.
    void setUserName(const QString& name);
    void setDesignNotes(const QString& notes);
    void setLabelVisible(bool visible);
    // Places the chosen block's label at `position` (0 to 8; another value as it is placed).
    void placeLabel(qint16 position);
    void setLabelFont(qint16 slot, const QFont& font);
    void shareWithAll(Shared what);

    // A press at `at` (twips at the zoom) chooses the block drawn on top there and arms a drag of
    // it; a move drags it when the drawing may be edited; the release lays the page out again
    // after a drag.  0 no drag, 2 armed, 1 moving.
    void press(QPointF at);
    bool moveTo(QPointF at);
    void release();
    qint32 dragState() const { return dragState_; }

    // The drawing was changed by the user: it is laid out again and marked to save.
    void markChanged();

signals:
    // The blocks or the drawing's fields changed: to paint again.
    void drawingChanged();
    // A drawing was loaded, saved, emptied or deleted: its fields are to show again.
    void fieldsChanged();
    // The zoom, the page's size or the layout changed.
    void layoutChanged();
    void entriesChanged();
    void currentChanged();
    // The chosen block's label position was set.
    void labelPlaced();

private:
    void fillEntries();
    void addEntry(qint16 slot);

    BlockStores stores_;
    BlockDrawing drawing_;
    QFont windowFont_;
    bool activated_ = false;
    float zoom_ = 1;
    QSizeF pageSize_;
    QList<qint16> entries_;
    qint16 currentEntry_ = -1;
    qint32 dragState_ = 0;
    float dragX_ = 0, dragY_ = 0;
    bool mouseSelecting_ = false;
};
