#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <unordered_map>

#include "core/data/M_Sync.h"
#include "platform/ui/DBGridStyle.h"

class DBGrid;
namespace dao {
class Database;
}

// Row and cell colours of a data-bound record grid: the colours the user gave each equipment
// and signal, and a styler that answers the grid's style requests with them.

// A signal without colours of its own is black on light grey (&HBBGGRR).
inline constexpr qint32 kSignalDefaultFore = 0;
inline constexpr qint32 kSignalDefaultBack = 0xF0F0F0;

// The fore and back colours of every equipment (table TEQ) and signal (table SD_) of a
// database, read in one statement each, so that painting looks them up without a query.
class ConnectionColours {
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

// Answers a grid's row and cell style requests through rowStyle and cellStyle, which a window
// gives from the grid's own cells.  The connection colours are read again whenever the slot's
// equipment or signal counters moved since they were read, or the grid's data control opened its
// database again.  An error in either is logged under `logSource` with the handler's name.
class GridStyler : public QObject {
    Q_OBJECT
public:
    // `slot` tells the window's slot, which is known only once the window has been made.
    GridStyler(DBGrid* grid, std::function<qint16()> slot, std::function<QString(const char* handler)> logSource);

    // Reads the equipment and signal colours again.
    void reloadColours();

    void fetchRowStyle(int split, const QByteArray& bookmark, DBGridStyle& rowStyle);
    void fetchCellStyle(int condition, int split, const QByteArray& bookmark, int col, DBGridStyle& cellStyle);

protected:
    virtual void rowStyle(const QByteArray& bookmark, DBGridStyle& style) = 0;
    virtual void cellStyle(const QByteArray& bookmark, int col, DBGridStyle& style) = 0;

    DBGrid& grid() const { return *grid_; }
    bool isCurrentRow(const QByteArray& bookmark) const;
    // A Yes/No cell of row `bookmark` holds Yes (-1).
    bool cellFlag(int col, const QByteArray& bookmark) const;
    // A key cell of row `bookmark` as a number.
    qint32 cellKey(int col, const QByteArray& bookmark) const;
    // The connection colours, read again first when they are out of date.
    const ConnectionColours& colours();

private:
    dao::Database* database() const;

    DBGrid* grid_;
    std::function<qint16()> slot_;
    std::function<QString(const char*)> logSource_;
    ConnectionColours colours_;
    SyncCounters seen_;
    // The database the colours were read from; they are read again when the grid shows another.
    dao::Database* loadedFrom_ = nullptr;
};
