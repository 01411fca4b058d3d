#pragma once
#include <QByteArray>
#include <QObject>
#include <functional>
#include <unordered_map>

#include "core/M_Sync.h"
#include "platform/ui/DBGridStyle.h"

class DBGrid;
namespace dao {
class Database;
}

// The colours of the label grid: each row by the state of its label, and the two equipment
// cells and the signal cell of each row in the colours the user gave that equipment or signal.

// Label state colours, the same in every label view (&HBBGGRR).
inline constexpr qint32 kLabelCurrentBack = 0x101010;
inline constexpr qint32 kLabelCurrentFore = 0xFFFFFF;
inline constexpr qint32 kLabelDeletedFore = 0x0000FF;
inline constexpr qint32 kLabelPrintedFore = 0x018000;
inline constexpr qint32 kLabelTaggedBack = 0xC0FFFF;
inline constexpr qint32 kSignalDefaultFore = 0;
inline constexpr qint32 kSignalDefaultBack = 0xF0F0F0;

// Grid columns whose cells or values the colours use.
inline constexpr int kColEquipA = 0;
inline constexpr int kColSignalType = 6;
inline constexpr int kColEquipB = 7;
inline constexpr int kColPrinted = 27;
inline constexpr int kColDeleted = 29;
inline constexpr int kColTagged = 30;
inline constexpr int kColEquipAKey = 35;
inline constexpr int kColEquipBKey = 36;
inline constexpr int kColSignalKey = 37;

struct LabelRowMarks {
    bool current = false;
    bool deleted = false;
    bool printed = false;
    bool tagged = false;
};

// The current row is white on near-black whatever its marks; otherwise deleted text is red over
// printed green, and a tagged row is light yellow.  Colours not set keep the grid's own.
DBGridStyle LabelRowStyle(const LabelRowMarks& marks);

// The fore and back colours of every equipment (table TEQ) and signal (table SD_) of a
// database, read in one statement each, so that painting looks them up without a query.
class LabelColourTable {
public:
    void load(dao::Database& db);
    // The colours of equipment `key`; false (style unchanged) for no key or an unknown one, so
    // that the cell keeps the row's colours.
    bool equipmentStyle(qint32 key, DBGridStyle& style) const;
    // The colours of signal `key`: black on light grey for no key or an unknown one; a signal
    // without a colour of its own keeps that default.
    void signalStyle(qint32 key, DBGridStyle& style) const;

private:
    struct Colours {
        qint32 fore = 0;
        qint32 back = 0;
    };
    std::unordered_map<qint32, Colours> equipment_;
    std::unordered_map<qint32, Colours> signals_;
};

// Answers the label grid's row and cell style requests from the grid's own cells.  The colour
// table is read again whenever the slot's equipment or signal counters moved since it was read,
// or the grid's data control opened its database again.
class CLGridStyler : public QObject {
    Q_OBJECT
public:
    // The colours are read from the database of the grid's data control; `slot` tells the
    // window's slot, which is known only once the window has been made.
    CLGridStyler(DBGrid* grid, std::function<qint16()> slot);

    // Reads the equipment and signal colours again.
    void reloadColours();

    void fetchRowStyle(int split, const QByteArray& bookmark, DBGridStyle& rowStyle);
    void fetchCellStyle(int condition, int split, const QByteArray& bookmark, int col, DBGridStyle& cellStyle);

private:
    bool markSet(int col, const QByteArray& bookmark) const;
    qint32 keyIn(int col, const QByteArray& bookmark) const;
    void reloadIfChanged();
    dao::Database* database() const;

    DBGrid* grid_;
    std::function<qint16()> slot_;
    LabelColourTable colours_;
    SyncCounters seen_;
    // The database the colours were read from; they are read again when the grid shows another.
    dao::Database* loadedFrom_ = nullptr;
};
