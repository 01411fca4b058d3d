#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "labels/grid/M_LabelEnds.h"

// The cell buttons of the label grid and the buttons of its top bar: one routine offers, per
// column, a menu or a picker for the column's value (equipment and signal of the ends, library
// and preset lists, layout and label stock, a whole Cable ID of another label, today's date and
// time, the values already used in the column) and writes the choice into the current row.

// The multiple-label window as its cell buttons see it: the current row, the editors and panel
// the buttons drive, and the pickers they open.  Values go by the field of the label row; a
// column number or a top-bar button number (a place) only says where the user pressed.
class CellPopupWindow : public LabelEndsRow {
public:
    virtual bool popupAllowUpdate() const = 0;
    // The shown text of a field of the current row.
    virtual QString cellText(const QString& field) const = 0;
    virtual void hideFloaters() = 0;
    virtual void showFloaters(qint16 index, bool fromGrid) = 0;
    // The signal-flow menu of the connection panel between the two end names.
    virtual void showFlowMenu(const QString& nameA, const QString& nameB) = 0;
    // Brings the panel's termination box of an end into step with the grid.
    virtual void syncTermBox(const QString& termField) = 0;
    // The finishing step of a change made from place `place`: quick view, label changed, toolbar
    // state.
    virtual void finishCell(int place) = 0;
    // Opens a view of the window's slot (2 signals, 3 equipment, 4 schematic, 7 layouts).
    virtual void openView(qint16 kind) = 0;
    // The notes go-to key of the slot, which the Equipment window takes when it shows.
    virtual void setGotoKey(qint32 key) = 0;
    // The value list of a field (the field-value browser): the value and the key of a label that
    // holds it; false when cancelled.
    virtual bool browseColumn(const QString& field, QString& value, qint32& recordId) = 0;
    // The library list of kind 1 cables, 2 connectors, 3 attribute presets; false when cancelled,
    // `details` when the user asked for the library editor instead.
    virtual bool pickFromLibrary(qint16 kind, QString& selection, bool& details) = 0;
    // The database's layouts; false when cancelled.
    virtual bool pickLayout(QString& name, bool& details) = 0;
    // The label stock picker starting on `stock`; false when cancelled.
    virtual bool pickStockType(QString& stock) = 0;
    // The Cable ID parts of label `recordId`: composed, text 1, number, text 2, leading zeros,
    // mode; false when it is not found.
    virtual bool cableIdOf(qint32 recordId, QVariantList& parts) = 0;
};

// TDbG_MLabs_ButtonClick: a cell button of column `colIndex` or a top-bar button (102 to 109)
// was pressed.
void TDbG_MLabs_ButtonClick(CellPopupWindow& window, int colIndex);

// The menus' contents and the commands their answers run, each usable on its own.

// The end equipment menu: captions for the end's name and enabled items.
QStringList EquipMenuCaptions(const QString& name);
qint32 EquipMenuMask(bool hasEquipment, bool allowUpdate);
// Item `item` of the end equipment menu of end `end`, opened from place `index`.
void EquipMenuApply(CellPopupWindow& window, LabelEnd end, int index, int item);
// The field menu's items for the column of a library field (connector, attributes, cable type)
// or a termination.
qint32 FieldMenuMask(int column, bool hasEquipment);
// The field menu's answer `bit` for the field of column `column`.
void FieldMenuApply(CellPopupWindow& window, int column, qint32 bit);
// "Get an entire Cable ID": the six Cable ID fields from label `recordId`.
bool CableIdCopyFrom(CellPopupWindow& window, qint32 recordId);
// The date (field CLField::Date) or time (any other) text that "Insert Today's Date" and "Insert
// Time Now" write: month-day-year with hyphens (not the day/month/year a new label gets) and
// hours:minutes:seconds.
QString DateTimeCellText(const QString& field, const QDateTime& moment);
// The layout menu's answer: 256 opens the Layouts window, 32 picks a layout.
void LayoutMenuApply(CellPopupWindow& window, qint32 bit);
// The stock type picker on the label type.
void StockTypePick(CellPopupWindow& window);
// Browse this column: the value list of its field, the pick written into the field.
void BrowseColumnApply(CellPopupWindow& window, int column);
// The signal menu's item: 0 show the signal's data, 1 select a signal, 2 remove it.
void SignalMenuApply(CellPopupWindow& window, int index, int item);
