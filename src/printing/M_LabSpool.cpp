#include "printing/M_LabSpool.h"

#include <QSet>

#include "core/M_DBKit.h"
#include "core/M_ErrorLog.h"
#include "core/M_SQL.h"
#include "core/M_SlotRecord.h"
#include "core/M_XScreen.h"
#include "layouts/M_Layout.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/ui/Prompts.h"
#include "platform/vb/VbError.h"
#include "printing/LabelPrintSource.h"
#include "printing/M_LabPrinter.h"
#include "printing/stock/M_CLTypes.h"

namespace {

constexpr qint16 kLastOneTypePage = 4;
constexpr qint16 kLastPageType = 7;

// One more of a 16-bit count; a count past its range raises Overflow.
void CountUp(qint16& count)
{
    if (count == std::numeric_limits<qint16>::max())
        throw VbError(vbErr::Overflow);
    ++count;
}

QString SelectionCriterion(qint16 selectMode)
{
    switch (selectMode) {
    case 0:
        return "LZZPF = 1";
    case 1:
        return "LZZPF = 1 OR LZZPF = 2";
    default:
        return "G_TZZPC <> 0";
    }
}

QString FieldText(dao::Recordset& rs, const char* field) { return rs.Fields(field).Value().toString(); }

// The label as the prompts show it.
QString LabelSummary(dao::Recordset& rs)
{
    return "Record# : " + FieldText(rs, "G_TZZPC") + "\r\nEnd A : " + FieldText(rs, "LZZAD") + "\r\nEnd B : "
           + FieldText(rs, "LZZBD") + "\r\nCable ID : " + FieldText(rs, "LZZIC") + "\r\nLayout : "
           + FieldText(rs, "LZZLY") + "\r\nType : " + FieldText(rs, "LZZTY") + "\r\n\r\n";
}

// Asks whether to skip the label (true) or stop the spool (false).
bool SkipLabel(const QString& title, const QString& firstLine, const QString& summary)
{
    return MsgBox(firstLine + "\r\n\r\n" + summary + "Skip this Vosta Label or CANCEL Printing",
                  vb::vbOKCancel | vb::vbExclamation, title)
           == vb::vbOK;
}

// The stock codes of the labels in the queue.  The spool is the queue's only writer: it reads
// them once and adds those it queues.
class QueuedStocks {
public:
    explicit QueuedStocks(dao::Database& db)
    {
        dao::RecordsetPtr rs = db.OpenRecordset("SELECT DISTINCT LZZTY FROM AA", dao::dbOpenForwardOnly);
        for (; !rs->EOF_(); rs->MoveNext()) {
            const QVariant code = rs->Fields(0).Value();
            if (!code.isNull())
                codes_.insert(code.toString());
        }
    }
    const QSet<QString>& codes() const { return codes_; }
    void add(const QString& code) { codes_.insert(code); }

private:
    QSet<QString> codes_;
};

// The stock types, layouts, sizes and colours the spool checks before it queues a label: the
// first check that fails asks whether to skip the label or stop the spool.
enum class LabelCheck { Queue, Skip, Stop };

LabelCheck CheckLabel(dao::Database& db, dao::Recordset& label, const QueuedStocks& queued)
{
    const QString summary = LabelSummary(label);
    const QString stockCode = FieldText(label, "LZZTY");
    const QString layout = FieldText(label, "LZZLY");
    const auto ask = [&](const QString& title, const QString& firstLine) {
        return SkipLabel(title, firstLine, summary) ? LabelCheck::Skip : LabelCheck::Stop;
    };
    LabelTypeDim stock;
    if (!CLGetLabDim(stockCode, stock))
        return ask("Cannot Find Label Type", "Cannot find Vosta Label Type: " + stockCode);
    if (!gSQL_LayoutExists(db, layout))
        return ask("Cannot Find Layout", "Cannot find Vosta Label Layout: " + layout);
    bool fitsPage = true;
    bool oneColour = true;
    if (!LPB_LabelCompat(queued.codes(), stockCode, fitsPage, oneColour))
        return LabelCheck::Stop;
    if (!fitsPage && gLabPrtWork.SizeWarn)
        return ask("Different Vosta Label Size", "Vosta Label Size does not match the Print Queue Paper Size.");
    if (!oneColour && gLabPrtWork.ColourWarn)
        return ask("Different Vosta Label Colour",
                   "The Colour of this Vosta Label is different to those alreay in the Print Queue.");
    return LabelCheck::Queue;
}

// The key of the row just added to a queue table; a table without rows raises an error.
qint32 NewKey(dao::Database& db, const QString& table)
{
    qint32 key = 0;
    if (!gSQL_GetMax_PC(db, key, table))
        throw std::runtime_error(("No new row in " + table).toStdString());
    return key;
}

// Queues the equipment name of one end of the new queued label `queuedKey` when the end has equipment.
void QueueEndEquipment(dao::Database& db, qint32 equipmentKey, const char* endColumn, qint32 queuedKey)
{
    if (equipmentKey <= 0)
        return;
    QString name;
    if (!gSQL_GetEqStr(db, "TEQ", equipmentKey, name))
        throw std::runtime_error("The equipment of a label end cannot be found");
    db.Execute("INSERT INTO TEQ_ATT (TEQNA) VALUES (?)", QVariantList{name}, dao::dbFailOnError);
    db.Execute(gSQL_UpdLongByPC(endColumn, NewKey(db, "TEQ_ATT"), queuedKey, "AA"), dao::dbFailOnError);
}

// One copy of the label `labelKey` into the queue, all of it or nothing: its label row, its end
// equipment names and its layout, with the label marked printed on its first copy.  It runs inside
// the spool's own transaction, whose copies are kept also when a later one fails.
void QueueCopy(dao::Database& db, qint32 labelKey, const QString& layout, qint16 copy)
{
    db.BeginTrans();
    try {
        db.Execute(gSQL_CopyLabelToAA(labelKey), dao::dbFailOnError);
        const qint32 queued = NewKey(db, "AA");
        qint32 endA = -1;
        qint32 endB = -1;
        if (!gSQL_GetAEqPCBEqPC(db, "AA", queued, endA, endB))
            throw std::runtime_error("The ends of a queued label cannot be read");
        QueueEndEquipment(db, endA, "LZZAPPI", queued);
        QueueEndEquipment(db, endB, "LZZBPPI", queued);
        db.Execute(LaySQLCopyToQueue(layout), dao::dbFailOnError);
        db.Execute(gSQL_UpdLongByPC("YZZLI", queued, NewKey(db, "BA"), "BA"), dao::dbFailOnError);
        db.Execute(gSQL_UpdIntByPC("LZZPS", copy, queued, "AA"), dao::dbFailOnError);
        if (copy == 0)
            db.Execute(gSQL_UpdLabelPrinted(labelKey, true), dao::dbFailOnError);
        db.CommitTrans();
    } catch (...) {
        db.Rollback();
        throw;
    }
}

bool AttachQueue(dao::Database& db)
{
    return DBAttachJet(db, gPrintQueuePath, "AA", "A") && DBAttachJet(db, gPrintQueuePath, "BA", "B")
           && DBAttachJet(db, gPrintQueuePath, "TEQ_ATT", "TEQ");
}

// The spool's writes as one transaction, kept whether the spool ends normally or on a failure:
// one write to the disk instead of one for every copy.
class SpoolTransaction {
public:
    explicit SpoolTransaction(dao::Database& db) : db_(db) { db_.BeginTrans(); }
    ~SpoolTransaction()
    {
        try {
            commit();
        } catch (const std::exception& error) {
            ELogTrapped(error, "LabelsPrintSpool");
        }
    }
    SpoolTransaction(const SpoolTransaction&) = delete;
    SpoolTransaction& operator=(const SpoolTransaction&) = delete;
    void commit()
    {
        if (open_) {
            open_ = false;
            db_.CommitTrans();
        }
    }

private:
    dao::Database& db_;
    bool open_ = true;
};

// The busy flag and pointer of a spool, cleared and restored on every path.
class SpoolRun {
public:
    SpoolRun()
    {
        gLabPrtBusy = true;
        XHourglass(true, pointer_);
    }
    ~SpoolRun()
    {
        XHourglass(false, pointer_);
        gLabPrtBusy = false;
    }
    SpoolRun(const SpoolRun&) = delete;
    SpoolRun& operator=(const SpoolRun&) = delete;

private:
    qint16 pointer_ = 0;
};

}  // namespace

bool LPB_LabelCompat(const QSet<QString>& queuedCodes, const QString& stockCode, bool& fitsPage, bool& oneColour)
{
    const QString code = stockCode.trimmed();
    if (code.isEmpty())
        return false;
    const bool longStock = CLTypeIsLong(code);
    const qint16 pageType = gLabPrtWork.PageType;
    if (pageType >= 0 && pageType <= kLastOneTypePage)
        fitsPage = !longStock;
    else if (pageType > kLastOneTypePage && pageType <= kLastPageType)
        fitsPage = longStock;
    const QString colourPrefix = "KT7-" + code.mid(4);
    oneColour = std::all_of(queuedCodes.begin(), queuedCodes.end(), [&](const QString& queued) {
        return queued.startsWith(colourPrefix, Qt::CaseInsensitive);
    });
    return true;
}

bool LabelsPrintSpool(LabelPrintSource& source)
{
    try {
        SpoolRun run;
        dao::Database& db = source.LabelDatabase();
        const QString criterion = SelectionCriterion(gLabPrtWork.SelectMode);
        dao::RecordsetPtr labels = source.LabelRecordset().Clone();
        labels->FindFirst(criterion);
        if (!AttachQueue(db))
            return false;
        QueuedStocks queued(db);
        SpoolTransaction transaction(db);
        qint16 labelCount = 0;
        qint16 total = 0;
        qint16 copy = 0;
        qint32 firstKey = 0;
        bool stopped = false;
        for (; !labels->NoMatch() && !stopped; labels->FindNext(criterion)) {
            CountUp(labelCount);
            XPrompt(false, "Processing Vosta Label " + QString::number(labelCount));
            const qint32 key = labels->Fields("G_TZZPC").Value().toInt();
            if (labelCount == 1)
                firstKey = key;
            const LabelCheck check = CheckLabel(db, *labels, queued);
            if (check == LabelCheck::Skip)
                continue;
            if (check == LabelCheck::Stop)
                break;
            const QString stockCode = FieldText(*labels, "LZZTY");
            const QString layout = FieldText(*labels, "LZZLY");
            for (copy = 0; copy < gLabPrtWork.Copies; ++copy) {
                QueueCopy(db, key, layout, copy);
                queued.add(stockCode);
                CountUp(total);
                XPrompt(false, "Sending Vosta Label: " + QString::number(labelCount) + ", Copy: "
                                   + QString::number(copy + 1) + " to Print Queue ( Total Copied: "
                                   + QString::number(total) + "))");
                if (gLabPrtCancel) {
                    stopped = true;
                    break;
                }
            }
        }
        transaction.commit();
        XPrompt(false, "Updating status in Database");
        source.SetPaintEnabled(false);
        source.LabelRecordset().Requery();
        source.SetPaintEnabled(true);
        source.LabelRecordset().FindFirst("G_TZZPC = " + QString::number(firstKey));
        XPrompt(false, "Copying Vosta Label: " + QString::number(labelCount) + ", Copy: " + QString::number(copy)
                           + " to Print Queue (Total Copied: " + QString::number(total) + ")");
        return !gLabPrtCancel;
    } catch (const std::exception& error) {
        ELogTrapped(error, "LabelsPrintSpool");
        return false;
    }
}
