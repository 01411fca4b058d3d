#include "schematic/model/M_SchemConnList.h"

#include <QElapsedTimer>
#include <QHash>
#include <QStringList>
#include <algorithm>

#include "core/data/M_ErrorLog.h"
#include "core/data/M_SQL.h"
#include "platform/dao/Connection.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "schematic/model/M_SchemQueries.h"
#include "schematic/model/M_Schematic.h"

namespace {

// A finder failed and has logged why.
struct ListingFailed {};

// What a group of the list writes for each of its cables.
enum class FarEnd { Free, Loop, Equipment };
struct ListGroup {
    FarEnd far;
    qint32 directionalDR;  // DR of a cable with a flow direction
    qint32 bothWaysDR;     // DR of a both-ways cable
};

struct ListedCable {
    OtmpConnect connect;
    ListGroup group;
};

// The cable fields a row of the list takes.
struct CableEnds {
    QString id;
    qint32 endA = 0;
    QString termA, termB;
};

QString Text(const QVariant& value) { return value.isNull() ? QString() : value.toString(); }

qint32 Long(const QVariant& value) { return value.isNull() ? 0 : value.toInt(); }

// The rows of `select` (Jet SQL) in one statement.
dao::Statement ReadRows(dao::Database& db, const QString& select)
{
    return db.connection().prepare(db.translate(select));
}

// The cable fields of the labels `condition` selects (over A), in one statement.
QHash<qint32, CableEnds> ReadCables(dao::Database& db, const QString& condition)
{
    QHash<qint32, CableEnds> cables;
    dao::Statement rows = ReadRows(db, "SELECT G_TZZPC, LZZIC, LZZAPPI, LZZAD, LZZBD FROM A WHERE " + condition);
    while (rows.step())
        cables.insert(qint32(rows.int64(0)), {rows.text(1), qint32(rows.int64(2)), rows.text(3), rows.text(4)});
    return cables;
}

// The cable fields of the labels with an end at `equipment`, through the adjacency table.
QHash<qint32, CableEnds> CablesAt(dao::Database& db, qint32 equipment)
{
    QHash<qint32, CableEnds> cables;
    dao::Statement rows = ReadRows(db, QStringLiteral("SELECT A.G_TZZPC, A.LZZIC, A.LZZAPPI, A.LZZAD, A.LZZBD FROM "
                                                      "TEAL_ AS T INNER JOIN A ON A.G_TZZPC = T.CPC WHERE T.REPC = ?"));
    rows.bind(1, equipment);
    while (rows.step())
        cables.insert(qint32(rows.int64(0)), {rows.text(1), qint32(rows.int64(2)), rows.text(3), rows.text(4)});
    return cables;
}

// The names of the equipment `condition` selects (over TEQ), in one statement.
QHash<qint32, QString> ReadNames(dao::Database& db, const QString& condition)
{
    QHash<qint32, QString> names;
    dao::Statement rows = ReadRows(db, "SELECT G_TZZPC, TEQNA FROM TEQ WHERE " + condition);
    while (rows.step())
        names.insert(qint32(rows.int64(0)), rows.text(1));
    return names;
}

// "G_TZZPC IN (...)" over the keys that `key` gives of the listed cables it takes.
template <typename Key>
QString KeysIn(const std::vector<ListedCable>& listed, Key key)
{
    QStringList keys;
    for (const ListedCable& cable : listed)
        if (const qint32 k = key(cable); k != 0)
            keys << QString::number(k);
    return keys.isEmpty() ? QStringLiteral("0 = 1") : "G_TZZPC IN (" + keys.join(",") + ")";
}

// What the rows of the lists take of the cables and far equipment beside the connections.
struct ListTexts {
    QHash<qint32, CableEnds> cables;
    QHash<qint32, QString> farNames;
};

// The texts of the listed cables and of the equipment at their far ends.
ListTexts TextsOf(dao::Database& db, const std::vector<ListedCable>& listed)
{
    return {ReadCables(db, KeysIn(listed, [](const ListedCable& cable) { return cable.connect.CabPC; })),
            ReadNames(db, KeysIn(listed, [](const ListedCable& cable) {
                          return cable.group.far == FarEnd::Equipment ? cable.connect.EquPC : 0;
                      }))};
}

// The equipment's cables in the list's six groups, each listed cable placed.
std::vector<ListedCable> ListConnections(SchemConnections& connections, qint32 equipment)
{
    constexpr ListGroup kFreeIn{FarEnd::Free, 1, 1}, kFreeBoth{FarEnd::Free, 0, 0}, kLoops{FarEnd::Loop, 1, 0},
        kInputs{FarEnd::Equipment, 1, 0}, kFreeOut{FarEnd::Free, 2, 2}, kOutputs{FarEnd::Equipment, 2, 0};
    std::vector<ListedCable> listed;
    OtmpConnectList found;
    const auto take = [&](bool done, const ListGroup& group) {
        if (!done)
            throw ListingFailed{};
        for (const OtmpConnect& connect : found)
            listed.push_back({connect, group});
    };
    take(GetEquUnconnected_ADJL(connections, equipment, kFlowInto, found), kFreeIn);
    take(GetEquUnconnected_ADJL(connections, equipment, kFlowBothWays, found), kFreeBoth);
    take(GetEquLoops_ADJL(connections, equipment, found), kLoops);
    take(GetEquIO_ADJL(connections, equipment, true, found, -1), kInputs);
    take(GetEquUnconnected_ADJL(connections, equipment, kFlowOutOf, found), kFreeOut);
    take(GetEquIO_ADJL(connections, equipment, false, found, -1), kOutputs);
    return listed;
}

// The insert of the lists' rows, made once for all the rows a list or a run of lists writes.
dao::Statement ListInsert(dao::Database& db)
{
    db.readPendingKeys();
    return db.connection().prepare(
        db.translate(QStringLiteral("INSERT INTO TSER (DR, REEPC, REENA, OEEPC, OEENA, CPC, "
                                    "OECT, CID, RECT) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")));
}

// One row of the lists as TSER takes it.
struct ListRow {
    qint32 dr = 0;
    qint32 equipment = 0;
    QString name;
    qint32 farPC = 0;
    QString farName;
    qint32 cable = 0;
    QString farTerm, id, refTerm;
};

// Appends the rows of the equipment's list to `rows`.
void AddList(std::vector<ListRow>& rows, qint32 equipment, const QString& name, const std::vector<ListedCable>& listed,
             const ListTexts& texts)
{
    for (const auto& [connect, group] : listed) {
        ListRow row{.dr = connect.CabDir == 0 ? group.bothWaysDR : group.directionalDR,
                    .equipment = equipment,
                    .name = name,
                    .cable = connect.CabPC};
        if (group.far == FarEnd::Loop) {
            row.farPC = equipment;
            row.farName = name;
        } else if (group.far == FarEnd::Equipment) {
            row.farPC = connect.EquPC;
            row.farName = texts.farNames.value(row.farPC);
        }
        if (const auto cable = texts.cables.constFind(connect.CabPC); cable != texts.cables.cend()) {
            row.id = cable->id;
            const bool refIsA = group.far == FarEnd::Loop || cable->endA == equipment;
            row.refTerm = refIsA ? cable->termA : cable->termB;
            if (group.far != FarEnd::Free)
                row.farTerm = refIsA ? cable->termB : cable->termA;
        }
        rows.push_back(std::move(row));
    }
}

// Writes `rows` from `from` up to `to` into TSER, in the unit of work the caller runs.
void InsertRows(dao::Database& db, const std::vector<ListRow>& rows, size_t from, size_t to)
{
    dao::Statement insert = ListInsert(db);
    for (size_t n = from; n < to; ++n) {
        const ListRow& row = rows[n];
        insert.bind(1, row.dr).bind(2, row.equipment).bind(3, row.name).bind(4, row.farPC).bind(5, row.farName);
        insert.bind(6, row.cable).bind(7, row.farTerm).bind(8, row.id).bind(9, row.refTerm).run();
    }
}

// The list was stopped by the user.
struct ListingStopped {};

// The keys of the rows TSER holds: the lists before a run of lists, which keep their place until
// the run has written its own (keys are never reused, so the run's rows come after them).
struct ListRows {
    qint64 first = 0;
    qint64 last = 0;
};

ListRows StoredListRows(dao::Database& db)
{
    dao::Statement keys = ReadRows(db, QStringLiteral("SELECT MIN(G_TZZPC), MAX(G_TZZPC) FROM TSER"));
    if (!keys.step() || keys.isNull(0))
        return {};
    return {keys.int64(0), keys.int64(1)};
}

// Deletes the TSER rows with keys from `first` to `last`, a share at a time, each share a commit
// of its own with `between` run after it: no lock on the file outlasts a share.
void DeleteListRows(dao::Database& db, qint64 first, qint64 last, const std::function<void()>& between)
{
    constexpr qint64 kShare = 50000;
    for (qint64 from = first; from <= last && last > 0; from += kShare) {
        db.atomically([&](dao::Connection&) {
            dao::Statement rows = db.connection().prepare(
                db.translate(QStringLiteral("DELETE FROM TSER WHERE G_TZZPC >= ? AND G_TZZPC <= ?")));
            rows.bind(1, from).bind(2, std::min(last, from + kShare - 1)).run();
        });
        between();
    }
}

// Takes away the rows a stopped or failed run wrote after the lists it found: TSER holds those
// lists as they were.  False after a logged failure.
bool DropNewRows(dao::Database& db, const ListRows& earlier, const std::function<void()>& between)
{
    try {
        const ListRows now = StoredListRows(db);
        DeleteListRows(db, std::max(earlier.last + 1, now.first), now.last, between);
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, " M_Schematic - SchemListEach");
        return false;
    }
}

// A share of work between two turns of the message loop, sized to take about a fiftieth of a
// second: it starts small, so that the first progress shows at once, and grows or shrinks with
// the time the last share took.
class Share {
public:
    explicit Share(size_t first) : size_(first) {}
    size_t size() const { return size_; }
    void start() { took_.start(); }
    void done()
    {
        constexpr qint64 kTargetMs = 20;
        const qint64 elapsed = std::max<qint64>(took_.elapsed(), 1);
        size_ = std::clamp<size_t>(size_t(double(size_) * kTargetMs / double(elapsed)), 1, size_ * 4);
    }

private:
    size_t size_;
    QElapsedTimer took_;
};

// The rows a run of lists has made and not yet written.  They are written about four times a
// second, some thousands of rows a commit followed by a turn of the message loop: a commit for
// every share of lists would cost more than the lists.
class PendingRows {
public:
    PendingRows(dao::Database& db, std::function<void()> between) : db_(db), between_(std::move(between))
    {
        sinceWrite_.start();
    }
    std::vector<ListRow>& rows() { return rows_; }
    // Writes the rows when they have waited long enough.
    void writeWhenDue()
    {
        constexpr qint64 kWriteEveryMs = 250;
        if (sinceWrite_.elapsed() >= kWriteEveryMs)
            writeAll();
    }
    void writeAll()
    {
        constexpr size_t kMostRows = 10000;
        for (size_t written = 0; written < rows_.size();) {
            const size_t to = std::min(rows_.size(), written + kMostRows);
            db_.atomically([&](dao::Connection&) { InsertRows(db_, rows_, written, to); });
            written = to;
            between_();
        }
        rows_.clear();
        sinceWrite_.restart();
    }

private:
    dao::Database& db_;
    std::function<void()> between_;
    std::vector<ListRow> rows_;
    QElapsedTimer sinceWrite_;
};
}  // namespace

bool SchemLocalCreate(qint16 clear, dao::Database& db, qint32 equipment, const QString& name)
{
    try {
        db.atomically([&](dao::Connection&) {
            if (clear == -1)
                db.Execute(gSQL_DelAll("TSER"), dao::dbFailOnError);
            SchemConnections connections(db);
            connections.loadAt(equipment);
            const std::vector<ListedCable> listed = ListConnections(connections, equipment);
            connections.replacePlacedMarks();
            std::vector<ListRow> rows;
            AddList(rows, equipment, name, listed, TextsOf(db, listed));
            InsertRows(db, rows, 0, rows.size());
        });
        return true;
    } catch (const ListingFailed&) {
        return false;
    } catch (const std::exception& error) {
        ELogTrapped(error, " M_Schematic - SchemLocalCreate");
        return false;
    }
}

SchemListResult SchemListEach(dao::Database& db, const std::vector<SchemListedEquipment>& equipment,
                              const QString& adjacency, const std::function<bool(size_t listed)>& goOn)
{
    const auto yield = [&goOn, &equipment] { (void)goOn(equipment.size()); };
    ListRows earlier;
    bool started = false;
    try {
        earlier = StoredListRows(db);
        started = true;
        SchemConnections connections(db);
        connections.limitTo(adjacency);
        // The names of the equipment at the far ends, read once.
        const QHash<qint32, QString> names = ReadNames(db, QStringLiteral("G_TZZPC <> 0"));
        size_t listed = 0;
        PendingRows pending(db, [&goOn, &listed] {
            if (!goOn(listed))
                throw ListingStopped{};
        });
        Share batch(1);
        for (size_t n = 0; n < equipment.size();) {
            batch.start();
            const size_t end = std::min(equipment.size(), n + batch.size());
            for (size_t i = n; i < end; ++i) {
                // Each list starts with every cable free, as each equipment's list made alone.
                connections.clearPlaced();
                const std::vector<ListedCable> listed = ListConnections(connections, equipment[i].key);
                AddList(pending.rows(), equipment[i].key, equipment[i].name, listed,
                        {CablesAt(db, equipment[i].key), names});
            }
            connections.forgetRows();
            batch.done();
            listed = n = end;
            if (!goOn(listed))
                throw ListingStopped{};
            pending.writeWhenDue();
        }
        pending.writeAll();
        // The marks stay as the last list left them.
        db.atomically([&](dao::Connection&) { connections.replacePlacedMarks(); });
        DeleteListRows(db, earlier.first, earlier.last, yield);
        return SchemListResult::Listed;
    } catch (const ListingStopped&) {
        return DropNewRows(db, earlier, yield) ? SchemListResult::Stopped : SchemListResult::Failed;
    } catch (const ListingFailed&) {
        if (started)
            DropNewRows(db, earlier, yield);
        return SchemListResult::Failed;
    } catch (const std::exception& error) {
        ELogTrapped(error, " M_Schematic - SchemListEach");
        if (started)
            DropNewRows(db, earlier, yield);
        return SchemListResult::Failed;
    }
}

bool SchemLocalLoadObject(SchemEquipConns& record, dao::Database& db, const SchemCableReference& cableReference)
{
    try {
        dao::RecordsetPtr rows = db.OpenRecordset(
            "SELECT TSER.DR, TSER.CPC, TSER.RECT, TSER.CID, TSER.OECT, TSER.OEENA, TSER.OEEPC, TEQ.G_TZZPC, "
            "TEQ.TEQEQBC, TEQ.TEQEQFC FROM TSER LEFT JOIN TEQ ON TEQ.G_TZZPC = TSER.OEEPC ORDER BY TSER.G_TZZPC",
            dao::dbOpenForwardOnly, dao::dbReadOnly);
        if (rows->EOF_())
            return true;
        for (; !rows->EOF_(); rows->MoveNext()) {
            auto connection = std::make_unique<OEquipConn>();
            connection->CablePC = Long(rows->Fields(1).Value());
            connection->CurEndTerm = Text(rows->Fields(2).Value());
            connection->CableID = Text(rows->Fields(3).Value());
            connection->FarEndTerm = Text(rows->Fields(4).Value());
            connection->FarEndEquip = Text(rows->Fields(5).Value());
            connection->FarEndEquipPC = Long(rows->Fields(6).Value());
            if (cableReference && !cableReference(connection->CablePC, connection->CableGridRef))
                return false;
            if (!rows->Fields(7).Value().isNull()) {
                connection->FarEndEqBGColour = Long(rows->Fields(8).Value());
                connection->FarEndEqFGColour = Long(rows->Fields(9).Value());
            }
            switch (Long(rows->Fields(0).Value())) {
            case 0:
                record.BiConns.push_back(std::move(connection));
                break;
            case 1:
                record.InputConns.push_back(std::move(connection));
                break;
            case 2:
                record.OutputConns.push_back(std::move(connection));
                break;
            default:
                break;
            }
        }
        record.DetailsLoaded = -1;
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, " M_Schematic - SchemLocalLoadObject");
        return false;
    }
}
