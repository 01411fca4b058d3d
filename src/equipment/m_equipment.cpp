/*
 * Keeps the equipment column tables and the rules of the column layout string, adds, copies and
 * finds equipment rows in TEQ, compares the cables on an equipment with its defined ports, and
 * builds termination texts. The port check runs in steps: EQ_CountEquipConnects counts cable ends
 * through EQ_AddCableConnects, EQConnectsOk turns the counts into states, and EQ_GetEqIOCount
 * shows both in a grid. Several functions work on a recordset of the caller: some move its current
 * row, and EQConnectsOk depends on the row it stands on. Exceptions in the database functions are
 * caught and logged here, so callers have only the results to go by.
 */
#include "equipment/m_equipment.h"

#include <QAbstractItemView>

#include "core/data/M_ErrorLog.h"
#include "core/data/M_SQL.h"
#include "core/data/M_System.h"
#include "core/M_XRecSet.h"
#include "core/data/M_XStrings.h"
#include "platform/dao/Connection.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/VbColour.h"
#include "platform/vb/VbString.h"

namespace {

// One equipment column: its TEQ field and a caption of one or two lines.
struct ColumnEntry {
    const char* field;
    const char* line1;
    // Null for a caption of a single line.
    const char* line2;
};

// The order is part of the stored data's meaning: a column's index here is also its character
// position in a layout string and its index in gEQColField and gEQColCaption. Inserting or moving
// an entry would make existing layouts describe other columns.
constexpr ColumnEntry kColumns[kEQColumnCount] = {
    {"TEQNA", "Equipment", "Name"},       {"TEQDOC", "Documents", nullptr},    {"TEQANA", "Name", "(Abbrev)"},
    {"TEQLOC", "Equipment", "Location"},  {"TEQALOC", "Location", "(Abbrev)"}, {"TEQCUNC", "Description", nullptr},
    {"TEQIOMOD", "I/O Connect", "Mode"},  {"TEQIN", "Defined", "Inputs"},      {"TEQAIN", "Input", "(Abbrev)"},
    {"TEQOUT", "Defined", "Outputs"},     {"TEQAOUT", "Output", "(Abbrev)"},   {"TEQBI", "Defined", "BI-Dir I/O"},
    {"TEQABI", "BI-Dir I/O", "(Abbrev)"}, {"TEQPT", "Power", "Source"},        {"TEQPC", "Power", "Consumption"},
    {"TEQHO", "Heat", "Generated"},       {"TEQMA", "Equipment", "Make"},      {"TEQMO", "Equipment", "Model"},
    {"TEQPN", "Part", "Number"},          {"TEQSN", "Serial", "Number"},       {"TEQAN", "Asset", "Number"},
    {"TEQSUP", "Equipment", "Supplier"},  {"TEQPB", "Purchased", "By"},        {"TEQPD", "Purchase", "Date"},
    {"TEQPP", "Purchase", "Price"},       {"TEQEQFC", "FGC", nullptr},         {"TEQEQBC", "BGC", nullptr},
    {"G_TZZPC", "PC", nullptr},
};

// Indexed by insert mode and kept in step with kInsertModeParts: entry 5, "Insert: Location, IO,
// Name", goes with "LIN".
constexpr const char* kInsertModes[kEQInsertModeCount] = {
    "No Text Inserted",
    "Insert: Location",
    "Insert: Location, Name",
    "Insert: Location, I/O",
    "Insert: Location, Name, I/O",
    "Insert: Location, IO, Name",
    "Insert: Name",
    "Insert: Name, Location",
    "Insert: Name, I/O",
    "Insert: Name, Location, I/O",
    "Insert: Name, I/O, Location",
    "Insert: I/O",
    "Insert: I/O, Location",
    "Insert: I/O, Name",
    "Insert: I/O, Location, Name",
    "Insert: I/O, Name, Location",
};

// The parts of a termination text by insert mode: L location, N name, I the port abbreviation.
constexpr const char* kInsertModeParts[kEQInsertModeCount] = {
    "", "L", "LN", "LI", "LNI", "LIN", "N", "NL", "NI", "NLI", "NIL", "I", "IL", "IN", "ILN", "INL",
};

// Every copied column of an equipment: all but the key, the document list and the working
// copies of the marks.
const QString kCopyColumns = QStringLiteral(
    "TEQNA,TEQANA,TEQLOC,TEQALOC,TEQCUNC,TEQEQBC,TEQEQFC,TEQGPL,TEQSELEC,TEQGPL2,TEQIOMOD,TEQIN,TEQAIN,TEQOUT,"
    "TEQAOUT,TEQBI,TEQABI,TEQPT,TEQPC,TEQHO,TEQMA,TEQMO,TEQPN,TEQSN,TEQAN,TEQSUP,TEQPB,TEQPD,TEQPP");

// Longest termination text in characters; EQ_GetTermAutoDataRs cuts off the rest.
constexpr int kTermTextLength = 30;

QString textOf(const dao::Recordset& recordset, const char* column)
{
    const QVariant value = recordset.Fields(column).Value();
    return value.isNull() ? QString() : value.toString();
}

qint32 longOf(const dao::Recordset& recordset, const char* column)
{
    return XNullToLong(recordset.Fields(column).Value());
}

// A colour of the equipment; one that another program left Null reads as the program's colour for
// equipment without one, as the colour box lists it.
qint32 colourOf(const dao::Recordset& recordset, const char* column, qint32 unset)
{
    const QVariant value = recordset.Fields(column).Value();
    return value.isNull() ? unset : XNullToLong(value);
}

// Moves the recordset onto equipment `pc`; false when there is none.
bool findEquipment(dao::Recordset& recordset, qint32 pc)
{
    // This moves the current row of the recordset passed in, so a caller that must keep its place
    // has to pass a clone.
    recordset.FindFirst("G_TZZPC = " + QString::number(pc));
    return !recordset.NoMatch();
}

void setTexts(dao::Recordset& recordset, std::initializer_list<const char*> columns, const QString& text)
{
    for (const char* column : columns)
        recordset.Fields(column).setValue(text);
}

void setLongs(dao::Recordset& recordset, std::initializer_list<const char*> columns, qint32 value)
{
    for (const char* column : columns)
        recordset.Fields(column).setValue(value);
}

// The display place of a layout letter, either case.
qint16 letterOrder(QChar letter)
{
    bool shown = false;
    qint16 order = 0;
    EQ_ColLetterDecode(QString(letter), shown, order);
    return order;
}

// The letter of display place `order`, in the case of `like`.
QChar letterFor(qint16 order, QChar like)
{
    // The case carries the column's visibility and must survive a move: place 2 in the case of 'k'
    // gives 'c', in the case of 'K' gives 'C'.
    const QChar upper(u'A' + order);
    return like.isUpper() ? upper : upper.toLower();
}

// The column index that the current row of a list carries; -1 without one.
qint32 listColumn(const QAbstractItemView* list)
{
    if (!list || !list->currentIndex().isValid())
        return -1;
    // The list's rows may stand in another order than the columns, so each row has to carry its
    // column index under Qt::UserRole.
    return list->currentIndex().data(Qt::UserRole).toInt();
}

}  // namespace

// Filled during static initialisation, like the two arrays below, so static initialisers in other
// source files must not rely on their contents.
const std::array<QString, kEQColumnCount> gEQColField = [] {
    std::array<QString, kEQColumnCount> fields;
    for (int i = 0; i < kEQColumnCount; ++i)
        fields[i] = kColumns[i].field;
    return fields;
}();

const std::array<QString, kEQColumnCount> gEQColCaption = [] {
    std::array<QString, kEQColumnCount> captions;
    for (int i = 0; i < kEQColumnCount; ++i)
        captions[i] =
            kColumns[i].line2 ? QString(kColumns[i].line1) + "\r\n" + kColumns[i].line2 : QString(kColumns[i].line1);
    return captions;
}();

const std::array<QString, kEQInsertModeCount> gEQInsertModeName = [] {
    std::array<QString, kEQInsertModeCount> names;
    for (int i = 0; i < kEQInsertModeCount; ++i)
        names[i] = kInsertModes[i];
    return names;
}();

// An upper-case letter means shown, a lower-case one hidden, and its distance from 'A' or 'a' is
// the display place: "C" gives shown at 2, "c" hidden at 2. An empty string reads as "A", shown at
// 0. A character below 'A' gives a negative place, which matches no row in EQ_ColLetterSwapAt.
void EQ_ColLetterDecode(const QString& letter, bool& shown, qint16& order)
{
    const QChar c = letter.isEmpty() ? QChar(u'A') : letter.at(0);
    shown = c.unicode() < u'a';
    order = qint16(c.unicode() - (shown ? u'A' : u'a'));
}

// A negative index means the current row of the list. Without one the column is -1, the position
// becomes 0 and the layout stays as it is. Only the case of the letter changes, so the column
// keeps its display place: showing index 2 of "ABc" gives "ABC".
void EQ_ColLetterSetShow(bool show, QString& layout, const QAbstractItemView* list, qint32 index)
{
    const qint32 column = index < 0 ? listColumn(list) : index;
    const qint32 position = column + 1;
    if (position < 1 || position > layout.size())
        return;
    const QChar letter = layout.at(position - 1);
    layout[position - 1] = show ? letter.toUpper() : letter.toLower();
}

// `row` is a display place, not a position in the string. The first row cannot go up and the last
// data column cannot go down.
void EQ_ColLetterSwapAt(bool up, QString& layout, qint32 row)
{
    if (up ? row < 1 : (row < 0 || row > kEQDataColumnCount - 2))
        return;
    const qint32 neighbour = up ? row - 1 : row + 1;
    qsizetype moving = -1;
    qsizetype other = -1;
    // The string is ordered by column, so the two display places have to be searched for. Moving
    // row 2 up in "bAC" finds 'C' at position 2 and 'b' at position 0; exchanging the places but
    // not the cases gives "cAB".
    for (qsizetype i = 0; i < layout.size(); ++i) {
        const qint16 order = letterOrder(layout.at(i));
        if (order == row)
            moving = i;
        else if (order == neighbour)
            other = i;
    }
    // A layout that lacks one of the two places is left untouched; changing just one letter would
    // give two columns the same place.
    if (moving < 0 || other < 0)
        return;
    layout[moving] = letterFor(qint16(neighbour), layout.at(moving));
    layout[other] = letterFor(qint16(row), layout.at(other));
}

// Column 0 and anything outside the data columns give 0, the fallback sort column.
qint32 EQ_ValidSortCol(qint32 col) { return col >= 1 && col <= kEQDataColumnCount - 1 ? col : 0; }

// Stores a new row through the caller's recordset and leaves that recordset standing on it. `pc`
// stays -1 until the key of the new row has been read.
bool TEQ_AddEquipment(dao::Database&, dao::Recordset& rsTEQ, const QString& name, const QString& description,
                      qint32 backColour, qint32 foreColour, qint32& pc)
{
    pc = -1;
    try {
        rsTEQ.AddNew();
        rsTEQ.Fields("TEQNA").setValue(name);
        rsTEQ.Fields("TEQCUNC").setValue(description);
        rsTEQ.Fields("TEQEQBC").setValue(backColour);
        rsTEQ.Fields("TEQEQFC").setValue(foreColour);
        rsTEQ.Fields("TEQAIN").setValue(QStringLiteral("IN"));
        rsTEQ.Fields("TEQAOUT").setValue(QStringLiteral("OUT"));
        rsTEQ.Fields("TEQABI").setValue(QStringLiteral("IO"));
        // The remaining columns get a zero or an empty text so that they do not stay Null;
        // QString("") is empty but, unlike QString(), not null. TEQDOC and the key are not set
        // here.
        setLongs(rsTEQ, {"TEQGPL", "TEQGPL2", "TEQGPL2_T", "TEQSELEC", "TEQIOMOD", "TEQIN", "TEQOUT", "TEQBI"}, 0);
        setTexts(rsTEQ,
                 {"TEQANA", "TEQLOC", "TEQALOC", "TEQPT", "TEQPC", "TEQHO", "TEQMA", "TEQMO", "TEQPN", "TEQSN", "TEQAN",
                  "TEQSUP", "TEQPB", "TEQPD", "TEQPP"},
                 QString(""));
        rsTEQ.Update();
        // The key of the row just stored, not the largest key: another user of the database
        // may add equipment at the same moment.
        rsTEQ.setBookmark(rsTEQ.LastModified());
        pc = rsTEQ.Fields("G_TZZPC").Value().toInt();
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, " M_equipment - TEQ_AddEquipment");
        return false;
    }
}

// Duplicates the row first, then finds the key of the copy, since the rename and the reset of
// TEQGPL2 address the copy by that key.
bool TEQ_AddEquipment_Copy(dao::Database& db, const QString& newName, qint32 pc, qint32& newPC)
{
    newPC = -1;
    try {
        db.Execute(gSQL_DupRecord("TEQ", kCopyColumns, pc), dao::dbFailOnError);
        // No inserted row means that there was no equipment `pc` to copy.
        if (db.RecordsAffected() < 1)
            return false;
        if (!gSQL_GetMax_PC(db, newPC, "TEQ"))
            return false;
        db.Execute(gSQL_UpdTextByPC("TEQNA", newName, newPC, "TEQ"));
        // Read before the next Execute, which replaces the count. The function's result depends on
        // this rename, not on the reset that follows.
        const bool renamed = db.RecordsAffected() > 0;
        // TEQGPL2 is among the copied columns, so the copy would otherwise start with the mark of
        // its source.
        db.Execute(gSQL_UpdLongByPC("TEQGPL2", 0, newPC, "TEQ"));
        return renamed;
    } catch (const std::exception& error) {
        ELogTrapped(error, " M_equipment - TEQ_AddEquipment_Copy");
        return false;
    }
}

bool TEQ_IMP_FindAddEquipment(dao::Database& db, const QString& name, const QString& description, qint32 backColour,
                              qint32 foreColour, qint32& pc)
{
    pc = -1;
    try {
        // Opens a recordset for this one call; a caller with many names can keep one open and use
        // the other overload.
        dao::RecordsetPtr rsTEQ = db.OpenRecordset("TEQ", dao::dbOpenDynaset);
        return TEQ_IMP_FindAddEquipment(db, *rsTEQ, name, description, backColour, foreColour, pc);
    } catch (const std::exception& error) {
        ELogTrapped(error, " M_equipment - TEQ_IMP_FindAddEquipment");
        return false;
    }
}

bool TEQ_IMP_FindAddEquipment(dao::Database& db, dao::Recordset& rsTEQ, const QString& name, const QString& description,
                              qint32 backColour, qint32 foreColour, qint32& pc)
{
    pc = -1;
    try {
        const QString trimmed = Trim(name);
        // A blank name counts as success but leaves `pc` at -1, so callers must look at `pc` as
        // well as at the result.
        if (trimmed.isEmpty())
            return true;
        // The name as a quoted literal: "=" matches apostrophes, brackets and wildcards as they are.
        rsTEQ.FindFirst("TEQNA = '" + XStrSQLQuote(trimmed) + "'");
        // An existing equipment is returned as it is: the description and colours passed in are
        // used only for a new row.
        if (!rsTEQ.NoMatch()) {
            pc = rsTEQ.Fields("G_TZZPC").Value().toInt();
            return true;
        }
        return TEQ_AddEquipment(db, rsTEQ, trimmed, description, backColour, foreColour, pc);
    } catch (const std::exception& error) {
        ELogTrapped(error, " M_equipment - TEQ_IMP_FindAddEquipment");
        return false;
    }
}

// Adds one cable to the counts of equipment `pc`. Flow 1 runs from end A to end B, 2 from B to A,
// and 0 both ways. With pc 7, A 7 and B 9, flow 1 adds an output and flow 2 an input. An A other
// than `pc` is taken to mean that `pc` is at B, so the caller must pass only cables that touch it.
// A Null or any other flow counts nothing.
void EQ_AddCableConnects(qint32 pc, qint32 a, qint32 b, const QVariant& flow, EquipConnects& counts)
{
    if (flow.isNull())
        return;
    switch (flow.toInt()) {
    case 1:
        // Both ends are on this equipment, so the cable takes one output and one input whichever
        // way it runs.
        if (a == b) {
            ++counts.Inputs;
            ++counts.Outputs;
        } else if (a == pc) {
            ++counts.Outputs;
        } else {
            ++counts.Inputs;
        }
        break;
    case 2:
        if (a == b) {
            ++counts.Inputs;
            ++counts.Outputs;
        } else if (a == pc) {
            ++counts.Inputs;
        } else {
            ++counts.Outputs;
        }
        break;
    case 0:
        // A cable that returns to the same equipment occupies two of its bidirectional ports.
        counts.BiDir += a == b ? 2 : 1;
        break;
    default:
        break;
    }
}

bool EQ_CountEquipConnects(dao::Database& db, qint32 pc, qint32& inputs, qint32& outputs, qint32& bidirectional)
{
    inputs = 0;
    outputs = 0;
    bidirectional = 0;
    try {
        // Read straight through, as the counting passes over each cable once and keeps none.
        dao::Statement cables = db.connection().prepare(
            db.translate("SELECT LZZAPPI, LZZBPPI, LZZPDIR FROM A WHERE LZZAPPI = ?1 OR LZZBPPI = ?1"));
        // ?1 stands twice in the statement, so one bind covers both cable ends.
        cables.bind(1, pc);
        EquipConnects counts;
        // The results are zeroed above and updated per cable: without cables they are 0, and after
        // an exception they hold the count so far, so they are valid only with a true result.
        while (cables.step()) {
            EQ_AddCableConnects(pc, XNullToLong(cables.value(0)), XNullToLong(cables.value(1)), cables.value(2),
                                counts);
            inputs = counts.Inputs;
            outputs = counts.Outputs;
            bidirectional = counts.BiDir;
        }
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "M_equipment EQ_CountEquipConnects");
        return false;
    }
}

// With 4 ports defined, 3 used is spare, 4 is full and 5 is over. An equipment with no ports and
// no cables counts as full.
qint32 EQ_IOState(qint32 defined, qint32 used)
{
    if (used < defined)
        return kEQIOSpare;
    return used == defined ? kEQIOFull : kEQIOOver;
}

qint32 EQ_IOStateColour(qint32 state)
{
    // The values are in Visual Basic's blue-green-red order, so 0x0000E8 is a red and 0x5BCDFF a
    // light orange; VbColorToQColor converts them for the grid.
    switch (state) {
    case kEQIOSpare:
        return 0x00CE00;
    case kEQIOFull:
        return 0x5BCDFF;
    default:
        return 0x0000E8;
    }
}

// Compares used with defined ports for the row that rsTEQ stands on; it does not look for `pc`, so
// the caller must have moved there. With `pc` of 1 or more the cables are counted through `db` and
// the passed counts are replaced; with a lower `pc` the passed counts are used and `db` may be
// null.
bool EQConnectsOk(dao::Database* db, dao::Recordset& rsTEQ, qint32 pc, qint32& inState, qint32& outState,
                  qint32& biState, qint32& inDefined, qint32& outDefined, qint32& biDefined, qint32 usedIn,
                  qint32 usedOut, qint32 usedBi)
{
    // An early return leaves these values behind: every state full and nothing defined.
    inState = outState = biState = kEQIOFull;
    inDefined = outDefined = biDefined = 0;
    try {
        if (!XRSHasRecords(&rsTEQ))
            return false;
        if (pc >= 1 && (!db || !EQ_CountEquipConnects(*db, pc, usedIn, usedOut, usedBi)))
            return false;
        inDefined = longOf(rsTEQ, "TEQIN");
        outDefined = longOf(rsTEQ, "TEQOUT");
        biDefined = longOf(rsTEQ, "TEQBI");
        inState = EQ_IOState(inDefined, usedIn);
        outState = EQ_IOState(outDefined, usedOut);
        biState = EQ_IOState(biDefined, usedBi);
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "m_equipment EQConnectsOk");
        return false;
    }
}

void EQ_GetEqIOCount(dao::Database& db, dao::Recordset* rsTEQ, FlexGrid& grid, qint32 pc, qint32 emptyColour)
{
    try {
        // findEquipment also places the recordset on `pc`, which EQConnectsOk relies on further
        // down. Without an equipment both rows of the three columns are blanked and coloured with
        // emptyColour.
        if (pc <= 0 || !XRSHasRecords(rsTEQ) || !findEquipment(*rsTEQ, pc)) {
            grid.setCell(FlexCellSetting::Text, 0, 0, 1, 2, QString());
            grid.setCell(FlexCellSetting::BackColor, 0, 0, 1, 2, VbColorToQColor(emptyColour));
            return;
        }
        grid.setTextMatrix(0, 0, QStringLiteral("Inputs"));
        grid.setTextMatrix(0, 1, QStringLiteral("Outputs"));
        grid.setTextMatrix(0, 2, QStringLiteral("Bi-Dir"));
        qint32 used[3] = {};
        if (!EQ_CountEquipConnects(db, pc, used[0], used[1], used[2]))
            return;
        qint32 state[3] = {};
        qint32 defined[3] = {};
        // A null database and pc 0 make it use the counts just read instead of counting the cables
        // a second time.
        if (!EQConnectsOk(nullptr, *rsTEQ, 0, state[0], state[1], state[2], defined[0], defined[1], defined[2], used[0],
                          used[1], used[2]))
            return;
        grid.setRedraw(false);
        for (int col = 0; col < 3; ++col) {
            // The used count comes first, then the defined one in brackets: 3 cables on 4 ports
            // shows "3 [4]".
            grid.setTextMatrix(1, col, QString::number(used[col]) + " [" + QString::number(defined[col]) + "]");
            grid.setCell(FlexCellSetting::BackColor, 0, col, 1, col, VbColorToQColor(EQ_IOStateColour(state[col])));
        }
        grid.setRedraw(true);
        grid.setVisible(true);
    } catch (const std::exception& error) {
        // The exception may have come while redrawing was off, and the grid would then stay
        // frozen.
        grid.setRedraw(true);
        ELogTrapped(error, "m_equipment - EQ_GetEqIOCount");
    }
}

// Replaces both colours only for an equipment flagged 1 in display mode 0; in other cases the
// caller's values stand.
void EQ_DisplayColours(qint32 excludedFlag, qint32 displayMode, qint32& foreColour, qint32& backColour)
{
    if (displayMode == 0 && excludedFlag == 1) {
        foreColour = 0;
        backColour = kEQExcludedBackColour;
    }
}

// True does not mean found: an unknown `pc` also returns true, with an empty name and both colours
// left as the caller set them. False comes only from an exception. A successful search leaves the
// caller's recordset on the equipment.
bool EQ_BasicEquInfo(qint32 pc, dao::Recordset* rsTEQ, QString& name, qint32& foreColour, qint32& backColour,
                     qint32 displayMode)
{
    name.clear();
    try {
        if (!rsTEQ || !XRSHasRecords(rsTEQ) || !findEquipment(*rsTEQ, pc))
            return true;
        name = textOf(*rsTEQ, "TEQNA");
        foreColour = colourOf(*rsTEQ, "TEQEQFC", gDefForeColour);
        backColour = colourOf(*rsTEQ, "TEQEQBC", gDefBackColour);
        EQ_DisplayColours(longOf(*rsTEQ, "TEQGPL2_T"), displayMode, foreColour, backColour);
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "m_equipment EQ_BasicEquInfo");
        return false;
    }
}

// Builds the text for one cable end at equipment `pc` and the cable's flow code. `text` is cleared
// at once, whereas `direction` is written only on success, so after false it still holds the
// caller's value.
bool EQ_GetTermAutoDataRs(dao::Recordset& rsTEQ, qint32 pc, bool endA, qint32 endCode, qint32 insertMode,
                          const QString& separator, QString& text, qint32& direction)
{
    text.clear();
    try {
        if (!XRSHasRecords(&rsTEQ) || pc <= 0 || endCode == 0)
            return false;
        // The search runs on a clone, which has its own current row, so the caller's recordset
        // keeps its place.
        dao::RecordsetPtr clone = rsTEQ.Clone();
        if (!findEquipment(*clone, pc))
            return false;
        const QString name = textOf(*clone, "TEQANA");
        const QString location = textOf(*clone, "TEQALOC");
        QString port;
        qint32 dir = 0;
        switch (endCode) {
        case kEQEndInput:
            port = textOf(*clone, "TEQAIN");
            // The flow codes agree with EQ_AddCableConnects: an input at end A means that the
            // signal runs from B to A, which is 2, and an input at end B gives 1. The output case
            // below is the mirror image, and a bidirectional port keeps 0.
            dir = endA ? 2 : 1;
            break;
        case kEQEndBiDir:
            port = textOf(*clone, "TEQABI");
            break;
        case kEQEndOutput:
            port = textOf(*clone, "TEQAOUT");
            dir = endA ? 1 : 2;
            break;
        default:
            break;
        }
        if (insertMode == 0)
            return false;
        QStringList parts;
        // A mode outside the table leaves the text empty but still returns true with a direction,
        // unlike mode 0, which returned false above.
        if (insertMode > 0 && insertMode < kEQInsertModeCount) {
            for (const char* part = kInsertModeParts[insertMode]; *part; ++part)
                parts << (*part == 'L' ? location : *part == 'N' ? name : port);
        }
        // Mode 4, "LNI", with location "R1", name "MIX", port "IN" and separator "-" gives
        // "R1-MIX-IN". An empty part keeps its separator, and the cut to 30 characters comes after
        // joining, so it shortens the last parts first.
        text = parts.join(separator).left(kTermTextLength);
        direction = dir;
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "m_equipment EQ_GetTermAutoDataRs");
        return false;
    }
}

bool EQ_GetTermAutoDataDB(dao::Database& db, qint32 pc, bool endA, qint32 endCode, qint32 insertMode,
                          const QString& separator, QString& text, qint32& direction)
{
    text.clear();
    try {
        // Opens TEQ for this single lookup; a caller that already has a recordset can call
        // EQ_GetTermAutoDataRs directly.
        dao::RecordsetPtr rsTEQ = db.OpenRecordset("TEQ", dao::dbOpenDynaset);
        return EQ_GetTermAutoDataRs(*rsTEQ, pc, endA, endCode, insertMode, separator, text, direction);
    } catch (const std::exception& error) {
        ELogTrapped(error, "m_equipment EQ_GetTermAutoDataDB");
        return false;
    }
}
