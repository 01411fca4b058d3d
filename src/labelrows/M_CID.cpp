/*
 * Composes cable IDs from a mode, two texts, a number and a padding width, and moves those parts
 * between the settings, the labels of table A and CIDRecord. CID_Make alone puts the text
 * together; CID_Next and CID_ComposeStored both end in it. A record with an out-of-range mode or
 * negative padding takes that part from gCIDDefault, so what CID_Init loaded there decides how
 * such a record comes out.
 */
#include "labelrows/M_CID.h"

#include <limits>

#include "core/data/M_ErrorLog.h"
#include "core/data/M_Misc.h"
#include "core/data/M_SQL.h"
#include "platform/dao/DaoConstants.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/vb/VbConvert.h"
#include "platform/vb/VbError.h"

namespace {

// The number in decimal, padded with zeros to `digits`; a negative number keeps its sign in
// front of the padding.
QString paddedNumber(qint32 number, qint16 digits)
{
    // Widened to 64 bits before the sign is dropped, since the lowest qint32 has no positive
    // counterpart in 32 bits.
    const qint64 magnitude = number < 0 ? -qint64(number) : qint64(number);
    // The width only pads and never cuts: with 6 digits, 42 gives "000042", -42 gives "-000042"
    // and 1234567 stays whole.
    const QString padded = QString::number(magnitude).rightJustified(std::max<int>(digits, 0), u'0');
    return number < 0 ? u'-' + padded : padded;
}

// The Cable ID parts of the current label of `labels`.
CIDRecord PartsOf(const dao::Recordset& labels)
{
    const auto text = [&](const char* column) { return labels.Fields(column).Value().toString(); };
    CIDRecord record;
    // A Null value converts to 0 here, so a Null mode reads as mode 0 and CID_ApplyDefaults leaves
    // it alone.
    record.Mode = qint16(labels.Fields("LZZIM").Value().toInt());
    record.LeadZeros = qint16(labels.Fields("LZZINZ").Value().toInt());
    record.Text1 = text("LZZIT1");
    record.Text2 = text("LZZIT2");
    record.Number = labels.Fields("LZZIN").Value().toInt();
    record.CableID = text("LZZIC");
    return record;
}

QString withoutTrailingSpaces(QString text)
{
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

}  // namespace

bool CID_Init()
{
    try {
        gCIDDefault.Mode = XSettingGet("cid_dm", qint16(1), 0, 4);
        gCIDDefault.Text2 = XSettingGet("cid_dt2", " ");
        gCIDDefault.LeadZeros = XSettingGet("cid_dnz", qint16(6), 0, 9);
        gCIDDefault.Text1 = XSettingGet("cid_dt1", "Cable ID - ");
        gCIDDefault.Number = XSettingGet("cid_dn", qint32(0), 0, 999999999);
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "CID_Init");
        return false;
    }
}

bool CID_Init_De()
{
    try {
        XSettingSave("cid_dm", qint32(gCIDDefault.Mode));
        XSettingSave("cid_dnz", qint32(gCIDDefault.LeadZeros));
        XSettingSave("cid_dt1", gCIDDefault.Text1);
        XSettingSave("cid_dn", gCIDDefault.Number);
        XSettingSave("cid_dt2", gCIDDefault.Text2);
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "CID_Init_De");
        return false;
    }
}

void CID_ApplyDefaults(CIDRecord& record)
{
    // Zero is a valid width meaning no padding, so only a negative one counts as not given.
    if (record.LeadZeros < 0)
        record.LeadZeros = gCIDDefault.LeadZeros;
    if (record.Mode < 0 || record.Mode > 4)
        record.Mode = gCIDDefault.Mode;
}

bool CID_Make(CIDRecord& record)
{
    // The defaults go into the caller's record itself, which afterwards shows the mode and padding
    // really used.
    CID_ApplyDefaults(record);
    const QString number = paddedNumber(record.Number, record.LeadZeros);
    QString cableId;
    // With Text1 "AB-", number 42, 6 digits and Text2 "X ", modes 0 to 4 give "AB-000042",
    // "AB-000042X", "000042X", "000042" and "AB-".
    switch (record.Mode) {
    case 0:
        cableId = record.Text1 + number;
        break;
    case 1:
        cableId = record.Text1 + number + withoutTrailingSpaces(record.Text2);
        break;
    case 2:
        cableId = number + withoutTrailingSpaces(record.Text2);
        break;
    case 3:
        cableId = number;
        break;
    case 4:
        cableId = record.Text1;
        break;
    default:
        break;  // only when the default mode itself is out of range
    }
    // An overlong ID loses its end; the parts in the record stay uncut.
    record.CableID = cableId.left(CIDMaxLength);
    return true;
}

bool CID_Next(CIDRecord& record)
{
    // Tested before the step, as stepping past the largest qint32 is undefined; after the throw
    // the record still holds its old number and ID.
    if (record.Number == std::numeric_limits<qint32>::max())
        throw VbError(vbErr::Overflow);
    ++record.Number;
    return CID_Make(record);
}

bool CID_NextRS(dao::Database& db, const QString& table, qint32& highest)
{
    return gSQL_GetMyMax_DB(db, table, highest);
}

bool CID_GetFromPC(qint32 recordId, const QString& keyColumn, CIDRecord& record, dao::Recordset& rs)
{
    try {
        const dao::RecordsetPtr labels = rs.Clone();
        labels->MoveFirst();
        if (labels->BOF() || labels->EOF_())
            return false;
        labels->FindFirst(keyColumn + " = " + QString::number(recordId));
        if (labels->NoMatch())
            return false;
        // Assigned only after a match, so on false the caller's record is as it was.
        record = PartsOf(*labels);
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "CID_GetFromPC");
        return false;
    }
}

CIDRecord CID_ReadStored(dao::Database& db, qint32 key)
{
    const dao::RecordsetPtr label = db.OpenRecordset(
        "SELECT LZZIM, LZZINZ, LZZIT1, LZZIT2, LZZIN, LZZIC FROM A WHERE G_TZZPC = ?", dao::dbOpenSnapshot, 0, {key});
    return label->EOF_() ? CIDRecord{} : PartsOf(*label);
}

void CID_ComposeStored(dao::Database& db, qint32 key)
{
    // For a missing key this is an empty record: an ID is still composed, but the UPDATE then
    // matches no row.
    CIDRecord cid = CID_ReadStored(db, key);
    // Only LZZIC is written, so a default that CID_Make put in for the mode or padding does not
    // reach the stored label.
    if (CID_Make(cid))
        db.Execute("UPDATE A SET LZZIC = ? WHERE G_TZZPC = ?", {cid.CableID, key}, dao::dbFailOnError);
}
