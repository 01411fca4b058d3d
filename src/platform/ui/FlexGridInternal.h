#pragma once
// What the parts of the flex grid share: the conversions of its sizes and keys, its selection
// model and the delegate that draws and edits its cells.  Only the grid's own files include it.
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QStyledItemDelegate>

#include "platform/ui/FlexGrid.h"
#include "platform/ui/Twips.h"

namespace flexgrid {

inline constexpr qint32 kInvalidIndexError = 381;

inline int Twips(int pixels) { return qRound(PixelsToTwipsX(pixels)); }

inline int TwipsY(int pixels) { return qRound(PixelsToTwipsY(pixels)); }

// The single character a key press types, 0 for keys that type nothing.
inline int TypedCharacter(const QKeyEvent* event)
{
    const QString text = event->text();
    return text.size() == 1 ? text.at(0).unicode() : 0;
}

}  // namespace flexgrid

// Keeps the current cell from changing when the grid's BeforeRowColChange cancels the move.
class FlexSelectionModel : public QItemSelectionModel {
public:
    FlexSelectionModel(QAbstractItemModel* model, FlexGrid* grid) : QItemSelectionModel(model, grid), m_grid(grid) {}
    void setCurrentIndex(const QModelIndex& index, SelectionFlags command) override
    {
        if (index != currentIndex() && !m_grid->allowCurrentChange(index))
            return;
        QItemSelectionModel::setCurrentIndex(index, command);
    }

private:
    FlexGrid* m_grid;
};

// Draws cell pictures at their alignment and the current cell's frame, and routes editing
// through the grid's edit events.
class FlexGridDelegate : public QStyledItemDelegate {
public:
    explicit FlexGridDelegate(FlexGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override;

private:
    FlexGrid* m_grid;
};
