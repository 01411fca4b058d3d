#pragma once
#include <QByteArray>
#include <QColor>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

#include "platform/vb/ValueItems.h"

class DBGrid;

// Horizontal alignment of a grid column's cells; "general" puts numbers right, texts left.
enum DBGridAlignment { dbgLeft = 0, dbgRight = 1, dbgCenter = 2, dbgGeneral = 3 };

// A column of a data-bound grid: the field it shows, how it shows it and whether it may be
// typed into.  Widths are in twips.  Value, Text, CellValue and CellText read the grid's rows.
class DBGridColumn {
public:
    DBGridColumn(DBGrid* grid, QString dataField) : grid_(grid), dataField_(std::move(dataField)) {}

    // The column's place in the grid's Columns collection.
    int ColIndex() const;

    QString Caption() const { return caption_; }
    void setCaption(const QString& caption);
    QString DataField() const { return dataField_; }
    void setDataField(const QString& field);
    int Width() const;
    void setWidth(int twips);
    bool Visible() const { return visible_; }
    void setVisible(bool visible);
    bool Locked() const { return locked_; }
    void setLocked(bool locked);
    // A cell button that raises the grid's ButtonClick.
    bool Button() const { return button_; }
    void setButton(bool button);
    int Alignment() const { return alignment_; }
    void setAlignment(int alignment);
    // How numbers show (as Format writes them); empty: as stored.
    QString NumberFormat() const { return numberFormat_; }
    void setNumberFormat(const QString& format);
    // Whether the grid raises FetchCellStyle for this column's cells.
    bool FetchStyle() const { return fetchStyle_; }
    void setFetchStyle(bool fetch);
    // The most characters the cell editor takes (0: no limit of the grid's own).
    int DataWidth() const { return dataWidth_; }
    void setDataWidth(int characters) { dataWidth_ = characters; }
    QColor BackColor() const { return backColor_; }
    void setBackColor(const QColor& color);
    QColor ForeColor() const { return foreColor_; }
    void setForeColor(const QColor& color);
    // The display position among the grid's columns.
    int Order() const;
    void setOrder(int position);
    // The column's left edge in twips, relative to the grid.
    int Left() const;
    // Fits the width to the caption and the texts of the rows now shown.
    void AutoSize();
    // The value list: translation, check box or drop-down; call ValueItemsChanged after editing it.
    ValueItems& valueItems() { return valueItems_; }
    const ValueItems& valueItems() const { return valueItems_; }
    void ValueItemsChanged();
    // A drop-down list of texts for the cell editor (empty: none).
    QStringList DropDown() const { return dropDown_; }
    void setDropDown(const QStringList& items) { dropDown_ = items; }

    // The value and shown text in the current row (with an edit not yet written); setting Value
    // or Text changes the current row's cell as typing would, without the typing events.
    QVariant Value() const;
    void setValue(const QVariant& value);
    QString Text() const;
    void setText(const QString& text);
    // The value and shown text in the row of `bookmark`.
    QVariant CellValue(const QByteArray& bookmark) const;
    QString CellText(const QByteArray& bookmark) const;

    // The text a stored value shows as in this column.
    QString displayText(const QVariant& value) const;

private:
    void changed();

    DBGrid* grid_;
    QString caption_;
    QString dataField_;
    int width_ = 1440;
    bool visible_ = true;
    bool locked_ = false;
    bool button_ = false;
    int alignment_ = dbgGeneral;
    QString numberFormat_;
    bool fetchStyle_ = false;
    int dataWidth_ = 0;
    QColor backColor_;
    QColor foreColor_;
    ValueItems valueItems_;
    QStringList dropDown_;

    friend class DBGrid;
};

// The columns of a data-bound grid, from 0.  An index out of range raises 9.
class DBGridColumns {
public:
    explicit DBGridColumns(DBGrid* grid) : grid_(grid) {}

    int Count() const { return int(columns_.size()); }
    DBGridColumn& operator()(int index) const;
    // Inserts a column at `index` (Count: at the end) over `dataField`.
    DBGridColumn& Add(int index, const QString& dataField = QString());
    // Adds a column at the end over each of `dataFields`, in their order, in one insertion: the
    // grid lays out its header once for them all rather than once per column.
    void Append(const QStringList& dataFields);
    void Remove(int index);
    void Clear();
    int indexOf(const DBGridColumn* column) const;

private:
    void checkIndex(int index) const;

    DBGrid* grid_;
    std::vector<std::unique_ptr<DBGridColumn>> columns_;
};
