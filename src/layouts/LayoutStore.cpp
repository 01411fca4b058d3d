/*
 * Moves layouts between rows of table B and the records in memory: the elements, the logo record
 * and the colour band. The get functions read the row on which the recordset stands and replace
 * Null by usable values. The put functions only set fields, so the caller must open the row with
 * Edit or AddNew before and call Update after. These four log their exceptions and return false,
 * while the band and slot functions let theirs through to the caller.
 */
#include "core/data/M_ErrorLog.h"
#include "core/data/M_FileConnections.h"
#include "core/data/M_SlotRecord.h"
#include "core/data/M_System.h"
#include "core/M_XScreen.h"
#include "core/data/M_XStrings.h"
#include "layouts/LayoutColumns.h"
#include "layouts/M_Layout.h"
#include "library/PickList.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Recordset.h"
#include "platform/prompts/Prompts.h"
#include "platform/vb/Cp1252.h"
#include "platform/vb/VbError.h"

namespace {

// Positions of an element's columns in LayElementColumns.
enum ElementColumn { BT, PL, PT, EW, EH, FN, FS, FC };

// A band text of this many bytes or more cannot be counted by the reader.
constexpr qint32 kBandTextLimit = 32758;

bool isElement(qint16 element) { return element >= 0 && element < LayElementCount; }

// The column names of element `element`, made once for all reads and writes.
const QStringList& elementColumns(qint16 element)
{
    static const std::array<QStringList, LayElementCount> names = [] {
        std::array<QStringList, LayElementCount> all;
        for (int each = 0; each < LayElementCount; ++each)
            all[size_t(each)] = LayElementColumns(LayElementCode(each));
        return all;
    }();
    return names[size_t(element)];
}

// A layout's values; one that another program left Null reads as 0 (an empty font name: the
// program's own font).
QVariant storedValue(dao::Recordset& rs, const QString& column)
{
    const QVariant value = rs.Fields(column).Value();
    return value.isNull() ? QVariant(0) : value;
}

qint16 integerValue(dao::Recordset& rs, const QString& column) { return qint16(storedValue(rs, column).toInt()); }

float singleValue(dao::Recordset& rs, const QString& column) { return storedValue(rs, column).toFloat(); }

// A logo box side; a negative stored side reads as 15 mm.
float logoSide(dao::Recordset& rs, const QString& column)
{
    const float side = singleValue(rs, column);
    // Zero is kept, and so is a Null, which has already become 0.
    return side < 0 ? XMMToTwips(15) : side;
}

// Component 0 is the lowest byte: 0x332211 gives 0x11, 0x22 and 0x33 for components 0, 1 and 2.
quint8 colourByte(qint32 colour, int component) { return quint8((quint32(colour) >> (8 * component)) & 0xFF); }

// The database path of a slot; a slot outside the table raises "Subscript out of range".
const QString& slotPath(qint16 slot)
{
    if (!SlotIsValid(slot))
        throw VbError(vbErr::SubscriptOutOfRange);
    return gDBSlots[slot].Path;
}

}  // namespace

bool LayLineGet(dao::Recordset& rs, qint16 element, LayoutLine& line)
{
    if (!isElement(element))
        return false;
    try {
        const QStringList& column = elementColumns(element);
        line.PL = integerValue(rs, column[PL]);
        line.PT = integerValue(rs, column[PT]);
        line.EW = integerValue(rs, column[EW]);
        line.EH = integerValue(rs, column[EH]);
        // Read without storedValue, because a Null must become an empty name and not the text "0".
        line.FN = rs.Fields(column[FN]).Value().toString();
        line.FS = singleValue(rs, column[FS]);
        line.FC = storedValue(rs, column[FC]).toInt();
        LayFlagsUnpack(storedValue(rs, column[BT]).toInt(), line.Flags);
        // A stored partner above LayNoElement is cut down to it and so counts as no partner.
        line.Flags.ToggleWith = std::min(line.Flags.ToggleWith, LayNoElement);
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "LayLineGet");
        return false;
    }
}

bool LayLinePut(dao::Recordset& rs, qint16 element, const LayoutLine& line)
{
    if (!isElement(element))
        return false;
    try {
        const QStringList& column = elementColumns(element);
        // If one of these throws, the fields before it are already set, so the caller must not
        // update the row after a false.
        rs.Fields(column[PL]).setValue(line.PL);
        rs.Fields(column[PT]).setValue(line.PT);
        rs.Fields(column[EW]).setValue(line.EW);
        rs.Fields(column[EH]).setValue(line.EH);
        rs.Fields(column[FN]).setValue(line.FN);
        rs.Fields(column[FS]).setValue(line.FS);
        rs.Fields(column[FC]).setValue(line.FC);
        rs.Fields(column[BT]).setValue(LayFlagsPack(line.Flags));
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "LayLinePut");
        return false;
    }
}

bool LayGraphicGet(dao::Recordset& rs, LayoutGraphic& graphic, BandColours& colours)
{
    try {
        graphic.Version = storedValue(rs, "G_TZZV").toInt();
        const QVariant hasLogo = rs.Fields("YZZGDA").Value();
        // Only a stored 0 rules the logo out at once; with Null or another value the size of the
        // stored picture decides.
        graphic.LogoSize = !hasLogo.isNull() && hasLogo.toInt() == 0 ? 0 : rs.Fields("YZZGD").FieldSize();
        graphic.LogoLeft = singleValue(rs, "YZZGPL");
        graphic.LogoTop = singleValue(rs, "YZZGPT");
        graphic.LogoWidth = logoSide(rs, "YZZGPW");
        graphic.LogoHeight = logoSide(rs, "YZZGPH");
        // A Null or empty band text makes the whole band grey. One that is too long throws, and
        // the logo fields above are then already filled.
        LayBandColours(rs.Fields("YZZCB").Value().toString(), colours);
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "LayGraphicGet");
        return false;
    }
}

bool LayGraphicPut(dao::Recordset& rs, const LayoutGraphic& graphic, const BandColours& colours)
{
    try {
        rs.Fields("G_TZZV").setValue(graphic.Version);
        // Only the presence of a logo is written, as -1 or 0; the picture column YZZGD is not
        // touched.
        rs.Fields("YZZGDA").setValue(graphic.LogoSize != 0 ? -1 : 0);
        rs.Fields("YZZGPL").setValue(graphic.LogoLeft);
        rs.Fields("YZZGPT").setValue(graphic.LogoTop);
        rs.Fields("YZZGPW").setValue(graphic.LogoWidth);
        rs.Fields("YZZGPH").setValue(graphic.LogoHeight);
        rs.Fields("YZZCB").setValue(LayBandText(colours));
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "LayGraphicPut");
        return false;
    }
}

// Writes three characters per colour, lowest byte first and zero bytes included, because
// LayBandColours finds each colour by its fixed offset of index * 3.
QString LayBandText(const BandColours& colours)
{
    QString text;
    text.reserve(int(colours.size()) * 3);
    for (const qint32 colour : colours)
        for (int component = 0; component < 3; ++component)
            text += Cp1252ToChar(colourByte(colour, component));
    return text;
}

void LayBandColours(const QString& text, BandColours& colours)
{
    const QByteArray bytes = Cp1252Encode(text);
    if (bytes.size() >= kBandTextLimit)
        throw VbError(vbErr::Overflow);
    // Only whole triples count: 7 bytes give 2 colours, the seventh byte is ignored and the
    // remaining entries turn grey. Bytes beyond the last entry are ignored too.
    const qsizetype complete = std::min<qsizetype>(bytes.size() / 3, qsizetype(colours.size()));
    for (qsizetype index = 0; index < qsizetype(colours.size()); ++index) {
        if (index >= complete) {
            colours[size_t(index)] = LayBandGrey;
            continue;
        }
        // Without the step through quint8 a byte of 0xFF would widen to -1 where char is signed,
        // and overwrite the other components.
        const auto byte = [&](int component) { return qint32(quint8(bytes[index * 3 + component])); };
        colours[size_t(index)] = byte(0) | byte(1) << 8 | byte(2) << 16;
    }
}

QString LaySQLDuplicate(qint32 key)
{
    return "INSERT INTO B SELECT " + gLayColumns + " FROM B WHERE (G_TZZPC = " + QString::number(key) + ")";
}

// Nothing is caught here: an invalid slot or a database error goes on to the caller.
bool LayShowList(PickList& list, qint16 slot)
{
    const QString& path = slotPath(slot);
    QString names;
    {
        // The inner block releases the recordset and the database before the dialog opens, so this
        // function does not hold them while the user reads.
        dao::DatabasePtr db = FileConnection(path, FileUse::Shared, true);
        dao::RecordsetPtr layouts = db->OpenRecordset("B", dao::dbOpenSnapshot, dao::dbForwardOnly | dao::dbReadOnly);
        // A tab follows every name, the last one too; an empty table gives an empty list.
        for (; !layouts->EOF_(); layouts->MoveNext())
            names += layouts->Fields("YZZNA").Value().toString() + u'\t';
    }
    list.IMyCaption = "Vosta Label Layouts: " + path;
    list.IDataString = names;
    list.showModal();
    return true;
}

bool LayEditMsg(const QString& text, qint16 slot)
{
    MsgBox("Edit " + text, vb::vbOKOnly, slotPath(slot) + " Layouts");
    return true;
}
