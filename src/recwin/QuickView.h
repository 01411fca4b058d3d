#pragma once
#include <QScrollArea>
#include <QString>
#include <functional>
#include <vector>

class DBGrid;
class DBGridColumn;
class QLabel;
class QLineEdit;

// What a window's quick view shows differently from the grid's cells.
struct QuickViewRules {
    // The columns whose boxes change together with column `col`; the column alone when empty.
    std::function<std::vector<int>(int col)> group;
    // The box text of column `col`; the column's shown text when empty.
    std::function<QString(const DBGridColumn& column, int col)> text;
    // What the log sources of a failure begin with ("f_clgrid - ").
    QString logPrefix;
};

// The quick view beside a record grid: one caption and one value box per visible grid column,
// stacked top to bottom in the grid's display order, showing the current record.  Pair k stands
// at display position k; its caption and box carry the column index in their "Tag" property.
// Places inside the panel are in pixels.
class QuickViewPanel : public QScrollArea {
    Q_OBJECT
public:
    // The panel reads its columns and values from `grid`; it starts hidden.
    explicit QuickViewPanel(DBGrid* grid, QuickViewRules rules = {}, QWidget* parent = nullptr);

    // With hide true hides the panel; otherwise lays it out afresh from the grid's columns, in
    // the grid's font, and shows it with the current label.  Pairs no column uses are hidden.
    bool QuickViewBuild(bool hide);
    // Copies the shown text of a column, or of its group of related columns, into the boxes.
    void QViewRefresh(int colIndex);
    // Shows the current record in every box in use.
    void showCurrentRecord();
    // Marks the pair of column `col` red and that of `lastCol` (when 0 or more) black again.
    void markCurrentColumn(int lastCol, int col);

    // The pair at display position k, and the position of column `col` (-1 when not shown).
    QLabel* captionAt(int position) const { return captions_.at(size_t(position)); }
    QLineEdit* boxAt(int position) const { return boxes_.at(size_t(position)); }
    int positionOf(int col) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Slot {
        QString caption;
        QString dataField;
        int colIndex = -1;
    };
    void makePairs(int count);
    void layOut(const std::vector<Slot>& entries);
    void claimWidth();
    QString valueText(int col) const;
    void setPairColour(int col, const QColor& colour);
    void setPositionColour(int position, const QColor& colour);

    DBGrid* grid_;
    QuickViewRules rules_;
    QWidget* sheet_;
    std::vector<QLabel*> captions_;
    std::vector<QLineEdit*> boxes_;
};
