#include "schematic/model/M_SchemConnList.h"

#include <QHash>
#include <QStringList>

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

void WriteList(dao::Statement& insert, qint32 equipment, const QString& name, const std::vector<ListedCable>& listed,
               const ListTexts& texts)
{
    for (const auto& [connect, group] : listed) {
        const qint32 dr = connect.CabDir == 0 ? group.bothWaysDR : group.directionalDR;
        qint32 farPC = 0;
        QString farName;
        if (group.far == FarEnd::Loop) {
            farPC = equipment;
            farName = name;
        } else if (group.far == FarEnd::Equipment) {
            farPC = connect.EquPC;
            farName = texts.farNames.value(farPC);
        }
        QString id, refTerm, farTerm;
        if (const auto cable = texts.cables.constFind(connect.CabPC); cable != texts.cables.cend()) {
            id = cable->id;
            const bool refIsA = group.far == FarEnd::Loop || cable->endA == equipment;
            refTerm = refIsA ? cable->termA : cable->termB;
            if (group.far != FarEnd::Free)
                farTerm = refIsA ? cable->termB : cable->termA;
        }
        insert.bind(1, dr).bind(2, equipment).bind(3, name).bind(4, farPC).bind(5, farName);
        insert.bind(6, connect.CabPC).bind(7, farTerm).bind(8, id).bind(9, refTerm).run();
    }
}

// The list was stopped by the user.
struct ListingStopped {};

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
            const ListTexts texts{
                ReadCables(db, KeysIn(listed, [](const ListedCable& cable) { return cable.connect.CabPC; })),
                ReadNames(db, KeysIn(listed, [](const ListedCable& cable) {
                              return cable.group.far == FarEnd::Equipment ? cable.connect.EquPC : 0;
                          }))};
            dao::Statement insert = ListInsert(db);
            WriteList(insert, equipment, name, listed, texts);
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
    try {
        db.atomically([&](dao::Connection&) {
            db.Execute(gSQL_DelAll("TSER"), dao::dbFailOnError);
            SchemConnections connections(db);
            connections.loadEvery(adjacency);
            const QString cables = adjacency.isEmpty()
                                       ? QStringLiteral("G_TZZPC <> 0")
                                       : "G_TZZPC IN (SELECT CPC FROM TEAL_ AS T WHERE " + adjacency + ")";
            const ListTexts texts{ReadCables(db, cables), ReadNames(db, QStringLiteral("G_TZZPC <> 0"))};
            dao::Statement insert = ListInsert(db);
            for (size_t n = 0; n < equipment.size(); ++n) {
                // Each list starts with every cable free, as each equipment's list made alone.
                connections.clearPlaced();
                const std::vector<ListedCable> listed = ListConnections(connections, equipment[n].key);
                WriteList(insert, equipment[n].key, equipment[n].name, listed, texts);
                if (!goOn(n + 1))
                    throw ListingStopped{};
            }
            // The marks stay as the last list left them.
            connections.replacePlacedMarks();
        });
        return SchemListResult::Listed;
    } catch (const ListingStopped&) {
        return SchemListResult::Stopped;
    } catch (const ListingFailed&) {
        return SchemListResult::Failed;
    } catch (const std::exception& error) {
        ELogTrapped(error, " M_Schematic - SchemListEach");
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
