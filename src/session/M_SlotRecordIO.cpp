#include "session/M_SlotRecordIO.h"

#include <QSet>

#include "core/M_DBUpgradeTables.h"
#include "core/data/M_ErrorLog.h"
#include "core/data/M_FileConnections.h"
#include "core/M_XRecSet.h"
#include "labelrows/M_CID.h"
#include "labelrows/m_AdjList.h"
#include "labels/cid/M_SortFindDB.h"
#include "labels/grid/M_GridSettings.h"
#include "platform/dao/DaoConstants.h"
#include "platform/dao/Recordset.h"
#include "platform/vb/VbConvert.h"
#include "platform/vb/VbError.h"

namespace {

// The fault-find summary is kept to this length, whatever its column could hold.
constexpr int kFaultSummaryLongest = 2550;

// How a text column of the system record is read and written.
struct TextRule {
    bool nullReadsEmpty = false;
    int longest = 0;  // 0: as long as the column allows
};
constexpr TextRule kTextRequired{};
constexpr TextRule kTextOptional{true};

// The columns of the system record and the members they fill, visited in the order the load
// reads them.  A visitor offers flag (a Yes/No column), int16, int32 and text.

// The window and dialog settings every slot reads from its row.
template <typename Visit>
void visitWindowSettings(DBSlotInfo& s, Visit&& visit)
{
    visit.flag("DZZFIT", s.DZZFIT);
    visit.flag("DZZALT", s.DZZALT);
    visit.choice("DZZVW", s.DZZVW, 0, 5);
    visit.int32("DZZFLO", s.DZZFLO);
    visit.int32("DZZESIX", s.DZZESIX);
    visit.text("EQCORVIS", s.EQCORVIS, kTextOptional);
    visit.text("EQCORWID", s.EQCORWID, kTextOptional);
    visit.int32("EQIOADD", s.EQIOADD);
    visit.text("EQDELI", s.EQDELI, kTextRequired);
    visit.flag("DZZSINF", s.DZZSINF);
    visit.flag("DZZSNVW", s.DZZSNVW);
    visit.flag("DZZABVW", s.DZZABVW);
    visit.flag("DZZSCDA", s.DZZSCDA);
    visit.int32("DZZCEPC", s.DZZCEPC);
    visit.text("DSFNT", s.DSFNT, kTextRequired);
    visit.int32("DSFNTS", s.DSFNTS);
    visit.int32("DSLOMO", s.DSLOMO);
    visit.int32("DSIPS", s.DSIPS);
    visit.int32("DSIPSM", s.DSIPSM);
    visit.int32("DZZSFDM", s.DZZSFDM);
    visit.int32("DZZBFSV", s.DZZBFSV);
    visit.text("SRT", s.SRT, kTextRequired);
    visit.text("ST", s.ST, kTextRequired);
    visit.int32("CSIG", s.CSIG);
    visit.int32("LLABPC", s.LLABPC);
    visit.int32("EQSE", s.EQSE);
    visit.int32("SSM", s.SSM);
    visit.int32("ESM", s.ESM);
    visit.int32("FPC", s.FPC);
    visit.int32("TPC", s.TPC);
    visit.text("FFMSG", s.FFMSG, kTextOptional);
    visit.text("FFFINF", s.FFFINF, {true, kFaultSummaryLongest});
}

template <typename Visit>
void visitUniqueSettings(UniqueSettings& u, Visit&& visit)
{
    static constexpr const char* flagColumns[kUniqueFieldCount] = {"SZZUA",  "SZZUAC", "SZZUAA", "SZZUB", "SZZUBC",
                                                                   "SZZUBA", "SZZUI",  "SZZU1",  "SZZU2", "SZZU3",
                                                                   "SZZU4",  "SZZU5",  "SZZUT",  "SZZUL"};
    for (int i = 0; i < kUniqueFieldCount; ++i)
        visit.flag(flagColumns[i], u.FieldFlags[i]);
    visit.int16("SZZUIM", u.CIDTestMode);
    visit.int16("SZZUISM", u.SpacesMode);
    visit.flag("SZZUIUL", u.IgnoreCase);
}

// The rights a user database grants, each a Yes/No column.
struct SlotRight {
    const char* column;
    qint16 DBSlotInfo::*member;
};
constexpr SlotRight kSlotRights[] = {{"PUZZAA", &DBSlotInfo::PUZZAA}, {"PUZZAE", &DBSlotInfo::PUZZAE},
                                     {"PUZZAD", &DBSlotInfo::PUZZAD}, {"PUZZBA", &DBSlotInfo::PUZZBA},
                                     {"PUZZBE", &DBSlotInfo::PUZZBE}, {"PUZZBD", &DBSlotInfo::PUZZBD},
                                     {"PUZZTA", &DBSlotInfo::PUZZTA}, {"PUZZTE", &DBSlotInfo::PUZZTE},
                                     {"PUZZTD", &DBSlotInfo::PUZZTD}, {"PUZZSE", &DBSlotInfo::PUZZSE}};

// The rights, the view lock and the defaults of new labels: a user database's own, fixed for the
// Temp Store.
template <typename Visit>
void visitUserSettings(DBSlotInfo& s, Visit&& visit)
{
    for (const SlotRight& right : kSlotRights)
        visit.flag(right.column, s.*right.member);
    visit.text("PUZZSP", s.PUZZSP, kTextOptional);
    visit.flag("DZZMOD", s.DZZMOD);
    visit.text("SZZDLA", s.SZZDLA, kTextRequired);
    visit.text("SZZDCL", s.SZZDCL, kTextRequired);
    visit.flag("SZZDS", s.SZZDS);
    visit.flag("SZZAI", s.SZZAI);
    visit.flag("SZZCU", s.SZZCU);
}

template <typename Visit>
void visitCableIdTemplate(CIDRecord& cid, Visit&& visit)
{
    visit.int16("LZZIM", cid.Mode);
    visit.int16("LZZINZ", cid.LeadZeros);
    visit.text("LZZIT1", cid.Text1, kTextRequired);
    visit.text("LZZIT2", cid.Text2, kTextRequired);
    visit.int32("LZZIN", cid.Number);
    visit.text("LZZIC", cid.CableID, kTextRequired);
}

// The Temp Store takes every label and is never locked: all rights, normal mode, the built-in
// layout and stock type for new labels.
void setTempStoreSettings(DBSlotInfo& s)
{
    for (const SlotRight& right : kSlotRights)
        s.*right.member = -1;
    s.DZZMOD = 0;
    s.SZZDLA = QStringLiteral("CLASSIC");
    s.SZZDCL = QStringLiteral("KT7-W");
    s.SZZDS = -1;
    s.SZZAI = -1;
    s.SZZCU = -1;
}

// Reads the current row; a Null where the member needs a value is an invalid use of Null.
struct ColumnReader {
    dao::Recordset& rs;

    QVariant value(const char* column) const { return rs.Fields(QLatin1String(column)).Value(); }
    double number(const char* column) const
    {
        bool ok = false;
        const double result = XRequiredValue(rs, QLatin1String(column)).toDouble(&ok);
        if (!ok)
            throw VbError(vbErr::TypeMismatch);
        return result;
    }
    // A stored number outside the member's range raises the overflow naming its column.
    template <typename Convert>
    auto converted(const char* column, Convert convert) const
    {
        const double stored = number(column);
        try {
            return convert(stored);
        } catch (const VbError& error) {
            if (error.Number != vbErr::Overflow)
                throw;
            throw VbError(vbErr::Overflow, QStringLiteral("Overflow in the field %1 (%2)")
                                               .arg(QLatin1String(column), QString::number(stored, 'f', 0)));
        }
    }

    void flag(const char* column, qint16& member) const { member = number(column) != 0 ? -1 : 0; }
    void int16(const char* column, qint16& member) const
    {
        member = converted(column, [](double v) { return CInt(v); });
    }
    void int32(const char* column, qint32& member) const
    {
        member = converted(column, [](double v) { return CLng(v); });
    }
    // One of the choices first to last that the program offers; another value reads as the first,
    // logged, so that the close writes back a choice.
    void choice(const char* column, qint16& member, qint16 first, qint16 last) const
    {
        int16(column, member);
        if (member >= first && member <= last)
            return;
        ELogStatusOnly(QStringLiteral("%1 %2 is not one of %3 to %4: read as %3 - DBSysInfoLoad")
                           .arg(QLatin1String(column))
                           .arg(member)
                           .arg(first)
                           .arg(last));
        member = first;
    }
    void text(const char* column, QString& member, TextRule rule) const
    {
        const QVariant stored = value(column);
        if (stored.isNull() && !rule.nullReadsEmpty)
            throw VbError(vbErr::InvalidUseOfNull);
        member = stored.toString();
    }
};

// Reads the row as ColumnReader does, but passes over a missing column that the upgrade adds.
struct UpgradableRowReader {
    ColumnReader read;
    QSet<QString> passedOver;

    explicit UpgradableRowReader(dao::Recordset& rs) : read{rs}
    {
        for (const DBUpgradeColumn& column : DBUpgradeSystemColumns())
            passedOver.insert(column.name.toUpper());
        for (int i = 0; i < rs.Fields().Count(); ++i)
            passedOver.remove(rs.Fields(i).Name().toUpper());
    }
    bool has(const char* column) const { return !passedOver.contains(QString::fromLatin1(column)); }

    void flag(const char* column, qint16& member) const
    {
        if (has(column))
            read.flag(column, member);
    }
    void int16(const char* column, qint16& member) const
    {
        if (has(column))
            read.int16(column, member);
    }
    void int32(const char* column, qint32& member) const
    {
        if (has(column))
            read.int32(column, member);
    }
    void choice(const char* column, qint16& member, qint16, qint16) const { int16(column, member); }
    void text(const char* column, QString& member, TextRule rule) const
    {
        if (has(column))
            read.text(column, member, rule);
    }
};

// Writes into the row being edited.  A text is cut to what its column holds (and to the rule's
// own limit), so that one long setting cannot fail the whole row.
struct ColumnWriter {
    dao::Recordset& rs;

    void flag(const char* column, qint16 member) const { rs.Fields(QLatin1String(column)).setValue(member != 0); }
    void int16(const char* column, qint16 member) const { rs.Fields(QLatin1String(column)).setValue(member); }
    void int32(const char* column, qint32 member) const { rs.Fields(QLatin1String(column)).setValue(member); }
    void choice(const char* column, qint16 member, qint16, qint16) const { int16(column, member); }
    void text(const char* column, const QString& member, TextRule rule) const
    {
        XSetTextCut(rs, QLatin1String(column), member, rule.longest);
    }
};

}  // namespace

void SlotRecordRead(dao::Recordset& rs, qint16 slot)
{
    if (!SlotIsValid(slot))
        throw VbError(vbErr::SubscriptOutOfRange);
    DBSlotInfo& info = gDBSlots[slot];
    const ColumnReader read{rs};

    visitWindowSettings(info, read);
    info.NotesSortColumn = 6;
    info.NotesSortAscending = -1;
    info.FloatEquipPC = 0;
    info.FloatSignalPC = 0;
    info.FFASM = 1;
    info.FaultDepth = 0;

    visitUniqueSettings(gSlotUnique[slot], read);

    if (slot == kTempStoreSlot)
        setTempStoreSettings(info);
    else
        visitUserSettings(info, read);

    visitCableIdTemplate(gSlotCID[slot], read);
}

void SlotRecordCheck(dao::Recordset& rs, qint16 slot)
{
    DBSlotInfo info;
    UniqueSettings unique;
    CIDRecord cid;
    const UpgradableRowReader read(rs);
    visitWindowSettings(info, read);
    visitUniqueSettings(unique, read);
    if (slot != kTempStoreSlot)
        visitUserSettings(info, read);
    visitCableIdTemplate(cid, read);
}

bool DBSysInfoSave(DBSlotInfo& info, qint16 slot)
{
    try {
        if (!SlotIsValid(slot))
            throw VbError(vbErr::SubscriptOutOfRange);
        // The settings go back only into the file that was opened, not into one put in its place.
        if (const dao::FileLock* hold = gSlots[slot].Hold.get(); hold && !hold->StillAt(info.Path)) {
            ELogFailure(0, info.Path + ": the file was moved or replaced while open; its settings were not saved",
                        QStringLiteral("DBSysInfoSave"));
            return false;
        }
        const dao::DatabasePtr db = FileConnection(info.Path);
        const dao::RecordsetPtr rs = db->OpenRecordset(QStringLiteral("C"), dao::dbOpenDynaset);
        if (rs->BOF() && rs->EOF_())
            return false;
        rs->MoveFirst();
        rs->Edit();

        const ColumnWriter write{*rs};
        visitUserSettings(info, write);
        visitWindowSettings(info, write);
        write.int32("FFASM", info.FFASM);
        visitCableIdTemplate(gSlotCID[slot], write);
        visitUniqueSettings(gSlotUnique[slot], write);

        const bool gridWritten = TDBG_DBStatSave(*rs, slot);
        const bool sortWritten = GetSortDB_StatSave(*rs, slot);
        if (!gridWritten || !sortWritten) {
            rs->CancelUpdate();
            return false;
        }
        rs->Update();
        rs->Close();

        if (!EAL_ReBuildAdjList(db.get()))
            ELogStatus(info.Path + ": Failed to Rebuild QZF DATA  - DBSysInfoSave");
        db->Close();
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "DBSysInfoSave");
        return false;
    }
}
