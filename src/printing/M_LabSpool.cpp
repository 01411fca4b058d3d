#include "printing/M_LabSpool.h"

#include <QHash>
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
#include "stock/M_CLTypes.h"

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

// An end equipment key of the label on which `rs` stands; -1 when it has none.
qint32 EndKey(dao::Recordset& rs, const char* column)
{
    const QVariant key = rs.Fields(column).Value();
    return key.isNull() ? -1 : key.toInt();
}

// What the spool needs of a chosen label: its key, stock type, layout and end equipment.  The
// texts of many labels are most often the same few and share their storage.
struct ChosenLabel {
    qint32 key = 0;
    qint32 endA = -1;
    qint32 endB = -1;
    QString stockCode;
    QString layout;
};

// The label `key` as the prompts show it.
QString LabelSummary(dao::Database& db, qint32 key)
{
    dao::RecordsetPtr rs = db.OpenRecordset("SELECT G_TZZPC, LZZAD, LZZBD, LZZIC, LZZLY, LZZTY FROM A WHERE G_TZZPC = ?",
                                            dao::dbOpenDynaset, dao::dbReadOnly, QVariantList{key});
    if (rs->EOF_())
        return "Record# : " + QString::number(key) + "\r\n\r\n";
    return "Record# : " + FieldText(*rs, "G_TZZPC") + "\r\nEnd A : " + FieldText(*rs, "LZZAD") + "\r\nEnd B : "
           + FieldText(*rs, "LZZBD") + "\r\nCable ID : " + FieldText(*rs, "LZZIC") + "\r\nLayout : "
           + FieldText(*rs, "LZZLY") + "\r\nType : " + FieldText(*rs, "LZZTY") + "\r\n\r\n";
}

// The labels of the view's recordset that the selection mode chooses, in the view's order, read
// before the spool writes anything (a write makes the recordset read its rows again).
std::vector<ChosenLabel> ChosenLabels(dao::Recordset& view, qint16 selectMode)
{
    const QString criterion = SelectionCriterion(selectMode);
    std::vector<ChosenLabel> chosen;
    QSet<QString> texts;
    const auto shared = [&texts](const QString& text) { return *texts.insert(text); };
    dao::RecordsetPtr labels = view.Clone();
    for (labels->FindFirst(criterion); !labels->NoMatch(); labels->FindNext(criterion))
        chosen.push_back({labels->Fields("G_TZZPC").Value().toInt(), EndKey(*labels, "LZZAPPI"),
                          EndKey(*labels, "LZZBPPI"), shared(FieldText(*labels, "LZZTY")),
                          shared(FieldText(*labels, "LZZLY"))});
    return chosen;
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

// `columns` (a comma-separated list) with each of `bound` selected as a bound value of its name.
QString WithBoundColumns(const QString& columns, const QStringList& bound)
{
    QStringList items = columns.split(u',');
    for (QString& item : items)
        if (bound.contains(item, Qt::CaseInsensitive))
            item = "? AS " + item;
    return items.join(u',');
}

// The queue as the spool writes it through the attached tables of the label database: a copy in
// as few statements as it takes (each row written once, with its copy number, queued ends and
// owner bound into its INSERT ... SELECT), each compiled once, and what the spool looks up again
// and again (the layouts that exist, the equipment names) read once.
class QueueWriter {
public:
    explicit QueueWriter(dao::Database& db)
        : db_(db),
          insertLabel_("INSERT INTO AA SELECT " + WithBoundColumns(gSQL_LabelColumns, {"LZZPS", "LZZAPPI", "LZZBPPI"})
                       + " FROM A WHERE A.G_TZZPC = ?"),
          insertLayout_("INSERT INTO BA SELECT " + WithBoundColumns(gLayColumns, {"YZZLI"}) + " FROM B WHERE YZZNA = ?")
    {
    }

    bool layoutExists(const QString& name)
    {
        const QString key = name.toLower();
        auto known = layouts_.constFind(key);
        if (known == layouts_.cend())
            known = layouts_.insert(key, gSQL_LayoutExists(db_, name));
        return *known;
    }

    // One copy of the label `labelKey` into the queue, all of it or nothing: its end equipment
    // names, its label row and its layout, with the label marked printed on its first copy.  It
    // runs inside the spool's own transaction, whose copies are kept also when a later one fails.
    void queueCopy(qint32 labelKey, const QString& layout, qint32 endA, qint32 endB, qint16 copy)
    {
        db_.BeginTrans();
        try {
            const QVariant queuedEndA = queueEquipment(endA);
            const QVariant queuedEndB = queueEquipment(endB);
            const qint32 queued = insert(insertLabel_, {copy, queuedEndA.isNull() ? QVariant(endA) : queuedEndA,
                                                        queuedEndB.isNull() ? QVariant(endB) : queuedEndB, labelKey});
            insert(insertLayout_, {queued, layout});
            if (copy == 0)
                db_.Execute("UPDATE A SET LZZPR = True WHERE G_TZZPC = ?", QVariantList{labelKey}, dao::dbFailOnError);
            db_.CommitTrans();
        } catch (...) {
            db_.Rollback();
            throw;
        }
    }

private:
    // Runs an INSERT with its values bound and gives the key of the (last) row it added; an
    // INSERT that added none raises an error.
    qint32 insert(const QString& sql, const QVariantList& values)
    {
        db_.Execute(sql, values, dao::dbFailOnError);
        if (db_.RecordsAffected() < 1)
            throw std::runtime_error("No new row in the print queue");
        return qint32(db_.LastInsertedKey());
    }
    // A queue equipment row holding the name of the equipment `key`, and its key; null for an end
    // without equipment.
    QVariant queueEquipment(qint32 key)
    {
        if (key <= 0)
            return {};
        auto name = equipmentNames_.constFind(key);
        if (name == equipmentNames_.cend()) {
            QString found;
            if (!gSQL_GetEqStr(db_, "TEQ", key, found))
                throw std::runtime_error("The equipment of a label end cannot be found");
            name = equipmentNames_.insert(key, found);
        }
        return insert("INSERT INTO TEQ_ATT (TEQNA) VALUES (?)", {*name});
    }

    dao::Database& db_;
    const QString insertLabel_;
    const QString insertLayout_;
    QHash<QString, bool> layouts_;
    QHash<qint32, QString> equipmentNames_;
};

// The stock types, layouts, sizes and colours the spool checks before it queues a label: the
// first check that fails asks whether to skip the label or stop the spool.
enum class LabelCheck { Queue, Skip, Stop };

LabelCheck CheckLabel(dao::Database& db, QueueWriter& writer, const ChosenLabel& label, const QueuedStocks& queued)
{
    const QString& stockCode = label.stockCode;
    const QString& layout = label.layout;
    const auto ask = [&](const QString& title, const QString& firstLine) {
        return SkipLabel(title, firstLine, LabelSummary(db, label.key)) ? LabelCheck::Skip : LabelCheck::Stop;
    };
    LabelTypeDim stock;
    if (!CLGetLabDim(stockCode, stock))
        return ask("Cannot Find Label Type", "Cannot find Vosta Label Type: " + stockCode);
    if (!writer.layoutExists(layout))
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
        const std::vector<ChosenLabel> chosen = ChosenLabels(source.LabelRecordset(), gLabPrtWork.SelectMode);
        if (!AttachQueue(db))
            return false;
        QueuedStocks queued(db);
        SpoolTransaction transaction(db);
        QueueWriter writer(db);
        qint16 labelCount = 0;
        qint16 total = 0;
        qint16 copy = 0;
        qint32 firstKey = 0;
        bool stopped = false;
        for (auto next = chosen.begin(); next != chosen.end() && !stopped; ++next) {
            const ChosenLabel& label = *next;
            CountUp(labelCount);
            XPrompt(false, "Processing Vosta Label " + QString::number(labelCount));
            if (labelCount == 1)
                firstKey = label.key;
            const LabelCheck check = CheckLabel(db, writer, label, queued);
            if (check == LabelCheck::Skip)
                continue;
            if (check == LabelCheck::Stop)
                break;
            for (copy = 0; copy < gLabPrtWork.Copies; ++copy) {
                writer.queueCopy(label.key, label.layout, label.endA, label.endB, copy);
                queued.add(label.stockCode);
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
