/*
 * Builds the column lists for a schema upgrade and carries out the additions, one transaction a
 * call. A table name is looked up in kUpgradeTables, whose row leads to the function that builds
 * its columns; name and list then go to DBTableCreate, while columns for an existing table go to
 * DBFieldsCreate. Both ways pass through InOneTransaction, which turns a raised error into a
 * logged false. The lists are built afresh at the call, so defaults that depend on the clock or on
 * program settings are those of that moment.
 */
#include "core/M_DBUpgradeTables.h"

#include <QDateTime>
#include <functional>

#include "core/data/M_DBKit.h"
#include "core/data/M_DBTransaction.h"
#include "core/data/M_ErrorLog.h"
#include "core/M_SlotDatabase.h"
#include "core/data/M_System.h"
#include "platform/dao/DBEngine.h"

namespace {

// Column makers: the value is what every existing row receives.
DBUpgradeColumn Text(const char* name, qint16 size, const QString& value = QStringLiteral(""))
{
    return {QString::fromLatin1(name), dao::dbText, size, value};
}
DBUpgradeColumn Memo(const char* name) { return {QString::fromLatin1(name), dao::dbMemo, 0, QStringLiteral("")}; }
DBUpgradeColumn Long(const char* name, qint32 value = 0) { return {QString::fromLatin1(name), dao::dbLong, 0, value}; }
DBUpgradeColumn Integer(const char* name, qint16 value = 0)
{
    return {QString::fromLatin1(name), dao::dbInteger, 0, value};
}
DBUpgradeColumn YesNo(const char* name, bool value) { return {QString::fromLatin1(name), dao::dbBoolean, 0, value}; }
DBUpgradeColumn Moment(const char* name, const QDateTime& value)
{
    return {QString::fromLatin1(name), dao::dbDate, 0, value};
}

// The order of the names becomes the order of the columns, and the default is 0 throughout: {"NL",
// "OL", "OT"} gives three dbLong columns in that order.
DBUpgradeColumns LongColumns(std::initializer_list<const char*> names)
{
    DBUpgradeColumns columns;
    for (const char* name : names)
        columns.push_back(Long(name));
    return columns;
}

// Light grey, the back colour of a new signal.
constexpr qint32 kSignalBackColour = 0xF0F0F0;
// Pale yellow, the back colour of new equipment.
constexpr qint32 kEquipmentBackColour = 0xC0FFFF;

DBUpgradeColumns SignalColumns()
{
    return {Text("NA", 30), Text("NO", 255), Long("L1"),     Long("CA"),
            Long("SFI"),    Long("SFI_T"),   Long("AC"),     Long("BC", kSignalBackColour),
            Long("SFV"),    Memo("ST"),      Text("FM", 30), Text("SY", 30),
            Text("EN", 30), Text("MO", 30),  Text("TR", 30), Long("CPC"),
            Long("BPC"),    Long("SIGS_"),   Long("SIGS_T"), Long("SIGS_A"),
            Long("SIGS_AT")};
}

// SY, FM, EN, MO and TR are yes/no columns here but 30-character texts in SignalColumns, so the
// two lists cannot share these entries.
DBUpgradeColumns SignalPresetColumns()
{
    return {Text("NA", 30),     Text("NO", 255),    YesNo("SY", false), YesNo("FM", false),
            YesNo("EN", false), YesNo("MO", false), YesNo("TR", false), Long("LO")};
}

// The ten columns also stand in SignalColumns with the same types and defaults, but in another
// order: here SIGS_ and SIGS_T come before AC and BC. Code that handles both tables has to go by
// name, not by position.
DBUpgradeColumns VirtualSignalColumns()
{
    return {Text("NA", 30), Text("NO", 255), Long("L1"),     Long("SFI"), Long("SFI_T"),
            Long("SFV"),    Long("SIGS_"),   Long("SIGS_T"), Long("AC"),  Long("BC", kSignalBackColour)};
}

DBUpgradeColumns NoteLinkColumns() { return LongColumns({"NL", "OL", "OT"}); }

DBUpgradeColumns NoteColumns()
{
    // The clock is read once so that O and M get exactly the same moment; two readings could
    // differ by milliseconds.
    const QDateTime now = QDateTime::currentDateTime();
    return {Text("C", 30), Moment("O", now), Moment("M", now), Text("T", 30), Text("S", 30), Text("D", 255)};
}

DBUpgradeColumns NotePresetColumns() { return {Text("T", 30), Text("A", 30), Text("M", 30)}; }

DBUpgradeColumns SchematicDrawingColumns()
{
    return LongColumns({"DCI_E2_EQU_", "DCI_E2_E1_CAB_", "DCI_E1_EQU_", "DCI_E1_E3_CAB_", "DCI_E3_EQU_",
                        "DCI_E1_E0_CAB_", "DCI_E0_EQU_", "DCI_E0_E4_CAB_", "DCI_E5_EQU_", "DCI_E5_E4_CAB_",
                        "DCI_E4_EQU_", "DCI_E4_E6_CAB_", "DCI_E6_EQU_", "DCI_RI_"});
}

DBUpgradeColumns EquipmentConnectionColumns()
{
    return {Long("DR"),  Long("REEPC"),    Text("REENA", 30), Long("OEEPC"),   Text("OEENA", 30),
            Long("CPC"), Text("OECT", 30), Text("CID", 30),   Text("RECT", 30)};
}

DBUpgradeColumns EquipmentColumns()
{
    // TEQEQBC gets 0xC0FFFF, which is pale yellow with red in the lowest byte: blue C0, green FF,
    // red FF. Read with red in the highest byte, the same number would be a light cyan.
    return {Text("TEQNA", 30),
            Memo("TEQDOC"),
            Text("TEQANA", 30),
            Text("TEQLOC", 255),
            Text("TEQALOC", 30),
            Text("TEQCUNC", 255),
            Long("TEQEQBC", kEquipmentBackColour),
            Long("TEQEQFC"),
            Long("TEQIOMOD"),
            Long("TEQIN"),
            Text("TEQAIN", 30, "IN"),
            Long("TEQOUT"),
            Text("TEQAOUT", 30, "OUT"),
            Long("TEQBI"),
            Text("TEQABI", 30, "IO"),
            Text("TEQPT", 30),
            Text("TEQPC", 30),
            Text("TEQHO", 30),
            Text("TEQMA", 30),
            Text("TEQMO", 30),
            Text("TEQPN", 30),
            Text("TEQSN", 30),
            Text("TEQAN", 30),
            Text("TEQSUP", 255),
            Text("TEQPB", 30),
            Text("TEQPD", 30),
            Text("TEQPP", 30),
            Long("TEQGPL"),
            Long("TEQGPL2"),
            Long("TEQGPL2_T"),
            Long("TEQSELEC"),
            Long("TEQSELEC_T")};
}

DBUpgradeColumns AdjacencyColumns() { return LongColumns({"REPC", "OEPC", "CPC", "LFLG", "LTT", "TENDS", "LTMPP"}); }

DBUpgradeColumns WiringPrintColumns()
{
    return {Long("WIRPRTCAT"),    Text("WIRPRTID", 30), Text("WIRPRTDES", 30), Text("WIRPRTAJ", 30),
            Text("WIRPRTAC", 60), Text("WIRPRTCP", 60), Text("WIRPRTBC", 60),  Text("WIRPRTBJ", 30)};
}

struct UpgradeTable {
    const char* name;
    // A function instead of a finished list: the array can then be constexpr, and the dates in
    // NoteColumns are taken when the columns are asked for, not at program start.
    DBUpgradeColumns (*columns)();
};

// Names and columns both come from this array, so a table is added by one row and its column
// function. The row order is the order DBUpgradeTableNames gives.
constexpr UpgradeTable kUpgradeTables[] = {
    {"SD_", SignalColumns},
    {"SDP_", SignalPresetColumns},
    {"SDB_", VirtualSignalColumns},
    {"NIL_", NoteLinkColumns},
    {"NOD_", NoteColumns},
    {"NOP_", NotePresetColumns},
    {"S_C_H_", SchematicDrawingColumns},
    {"TSER", EquipmentConnectionColumns},
    {"TEQ", EquipmentColumns},
    {"TEAL_", AdjacencyColumns},
    {"TWIRPRTWIR", WiringPrintColumns},
};

// Runs `addition` on the file, opened exclusively, as one transaction: kept when it succeeds,
// undone when it reports a failure or raises an error.
// An addition whose file cannot be opened is logged under the kit's procedure that would have
// made it, with its statement and default still empty: "DBTableCreate" for a table,
// "DBFieldCreate" for columns.
bool InOneTransaction(dao::Database& db, const QString& failureSource,
                      const std::function<bool(dao::Database&)>& addition)
{
    // The try block covers starting the transaction, the addition and the commit. When one of them
    // throws, the transaction object is destroyed before the handler runs, so the error is logged
    // after the transaction has ended.
    try {
        DBTransaction transaction(db);
        // A false from the addition leaves without the commit and without an entry in the log from
        // here; the handler below logs exceptions alone.
        if (!addition(db))
            return false;
        transaction.commit();
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, failureSource);
        return false;
    }
}

bool InOneTransaction(const QString& path, const QString& failureSource,
                      const std::function<bool(dao::Database&)>& addition)
{
    // The same failureSource serves twice: for a file that cannot be opened, and for an error
    // raised later inside the transaction.
    return DBWorkOnFile(path, true, failureSource,
                        [&](dao::Database& db) { return InOneTransaction(db, failureSource, addition); });
}

}  // namespace

const QStringList& DBUpgradeTableNames()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers that hold it.
    static const QStringList names = [] {
        QStringList all;
        for (const UpgradeTable& table : kUpgradeTables)
            all << QString::fromLatin1(table.name);
        return all;
    }();
    return names;
}

DBUpgradeColumns DBUpgradeTableColumns(const QString& table)
{
    for (const UpgradeTable& known : kUpgradeTables) {
        // The comparison is exact and respects case: "TEQ" finds the equipment columns, "teq"
        // falls through to the empty list.
        if (table == QLatin1String(known.name))
            return known.columns();
    }
    return {};
}

DBUpgradeColumns DBUpgradeLabelColumns()
{
    return {Integer("LZZPF", -1), Long("LZZAPPI"), Text("LZZAPNO", 255), Long("LZZBPPI"),  Text("LZZBPNO", 255),
            Integer("LZZPDIR"),   Long("LZZST"),   Long("LZZEXCL"),      Long("LZZEXCL_T")};
}

DBUpgradeColumns DBUpgradeSystemColumns()
{
    // The program-wide settings must be loaded before this call, since their values are copied
    // into the list here. gOptCac and gOptFc become yes/no by the test against 0, so 1 and -1 both
    // give true. The defaults of ST and SRT begin with a space, which keeps "order" apart from any
    // text they are joined to.
    return {
        // Deleting, adding and copying labels; the uniqueness test.
        YesNo("SZZDS", true),
        YesNo("SZZAI", true),
        YesNo("SZZCU", true),
        Integer("SZZUIM", 1),
        YesNo("SZZUAC", false),
        YesNo("SZZUAA", false),
        YesNo("SZZUBC", false),
        YesNo("SZZUBA", false),
        Integer("SZZUISM", 2),
        YesNo("SZZUIUL", true),
        // The label grid.
        Text("SZZGSFN", 255),
        Integer("SZZGFS"),
        YesNo("SZZGFB", false),
        YesNo("SZZGFI", false),
        YesNo("SZZGFST", false),
        YesNo("SZZGFU", false),
        Integer("SZZGCLT"),
        Text("SZZGCV", 255),
        Text("SZZGCO", 255),
        Text("SZZGCWT", 255),
        Text("SZZGCWM", 255),
        // Permissions of equipment, signals and the schematic.
        YesNo("PUZZTA", true),
        YesNo("PUZZTE", true),
        YesNo("PUZZTD", true),
        Text("PUZZTN", 255),
        Text("PUZZTP", 30),
        YesNo("PUZZSE", true),
        Text("PUZZSCN", 255),
        Text("PUZZSP", 30),
        // Views, from the program-wide settings of the moment.
        YesNo("DZZALT", gOptCac != 0),
        YesNo("DZZFIT", gOptFc != 0),
        YesNo("DZZMOD", false),
        Integer("DZZVW", gDefaultView),
        Long("DZZFLO", gOptDfl),
        YesNo("DZZESRT", true),
        Long("DZZESIX"),
        // The schematic.
        Long("DZZCEPC"),
        Text("DSFNT", 255, "Arial"),
        Long("DSFNTS", 7),
        YesNo("DZZSINF", false),
        YesNo("DZZSNVW", true),
        YesNo("DZZABVW", false),
        YesNo("DZZSCDA", false),
        Long("DSLOMO"),
        Long("DSIPS"),
        Long("DSIPSM"),
        // Signals and the label to go to.
        Long("CSIG"),
        Text("ST", 255, " order by NA asc"),
        Text("SRT", 255, " order by NA asc"),
        Long("LLABPC"),
        // Fault finding and filters.
        Long("EQSE"),
        Long("SSM"),
        Long("ESM"),
        Long("FPC"),
        Long("TPC"),
        Text("FFMSG", 255),
        Memo("FFFINF"),
        Long("FFASM"),
        Long("DZZSFDM"),
        Long("DZZBFSV"),
        // The equipment window.
        Text("EQCORVIS", 255, "ABCDEFGHIJKLMNOPQRSTUVWXY"),
        Text("EQCORWID", 255),
        Long("EQIOADD"),
        Text("EQDELI", 255, " - "),
    };
}

bool DBUpgradeTableCreate(const QString& path, const QString& table)
{
    // The columns come from the lookup alone, so `table` has to be spelled as in
    // DBUpgradeTableNames.
    const DBUpgradeColumns columns = DBUpgradeTableColumns(table);
    return InOneTransaction(path, QStringLiteral("DBTableCreate\r\n"),
                            [&](dao::Database& db) { return DBTableCreate(db, table, columns); });
}

bool DBUpgradeColumnsAdd(dao::Database& db, const QString& table, std::span<const DBUpgradeColumn> columns)
{
    // The transaction spans the whole list: when the third of three columns reports a failure, the
    // first two are undone with it. The database is the caller's and is not closed here.
    return InOneTransaction(db, QStringLiteral("DBFieldCreate\r\n\r\n"),
                            [&](dao::Database& open) { return DBFieldsCreate(open, table, columns); });
}

bool DBUpgradeColumnsAdd(const QString& path, const QString& table, std::span<const DBUpgradeColumn> columns)
{
    // The span does not own its columns; the list behind it has to live until this call returns,
    // which a temporary vector in the call expression does.
    return InOneTransaction(path, QStringLiteral("DBFieldCreate\r\n\r\n"),
                            [&](dao::Database& db) { return DBFieldsCreate(db, table, columns); });
}
