#include "printing/M_LabSpool.h"

#include <QHash>
#include <QSet>

#include "core/data/M_DBKit.h"
#include "core/data/M_DBTransaction.h"
#include "core/data/M_ErrorLog.h"
#include "core/data/M_SQL.h"
#include "core/data/M_SlotRecord.h"
#include "core/M_XScreen.h"
#include "labelrows/M_LabelMarks.h"
#include "labelrows/M_NewLabels.h"
#include "layouts/M_Layout.h"
#include "platform/dao/Connection.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/prompts/Prompts.h"
#include "printing/LabelPrintSource.h"
#include "printing/M_LabPrinter.h"
#include "printing/PrintRun.h"
#include "stock/M_CLTypes.h"

namespace {

constexpr qint16 kLastOneTypePage = 4;
// The print queue's label table as the spool attaches it.
const QString kQueueLabels = QStringLiteral("AA");
constexpr qint16 kLastPageType = 7;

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

// An end's equipment as the label holds it (Null when it holds none), and its key: 0 for none.
struct LabelEnd {
    QVariant stored;
    qint32 key() const { return stored.toInt(); }
};

// What the spool needs of a chosen label: its key, stock type, layout and end equipment.  The
// texts of many labels are most often the same few and share their storage.
struct ChosenLabel {
    qint32 key = 0;
    LabelEnd endA;
    LabelEnd endB;
    QString stockCode;
    QString layout;
};

// The label `key` as the prompts show it.
QString LabelSummary(dao::Database& db, qint32 key)
{
    dao::RecordsetPtr rs =
        db.OpenRecordset("SELECT G_TZZPC, LZZAD, LZZBD, LZZIC, LZZLY, LZZTY FROM A WHERE G_TZZPC = ?",
                         dao::dbOpenDynaset, dao::dbReadOnly, QVariantList{key});
    if (rs->EOF_())
        return "Record# : " + QString::number(key) + "\r\n\r\n";
    return "Record# : " + FieldText(*rs, "G_TZZPC") + "\r\nEnd A : " + FieldText(*rs, "LZZAD")
           + "\r\nEnd B : " + FieldText(*rs, "LZZBD") + "\r\nCable ID : " + FieldText(*rs, "LZZIC")
           + "\r\nLayout : " + FieldText(*rs, "LZZLY") + "\r\nType : " + FieldText(*rs, "LZZTY") + "\r\n\r\n";
}

// The labels of the view's recordset that the selection mode chooses, in the view's order, read
// before the spool writes anything (a write makes the recordset read its rows again).
std::vector<ChosenLabel> ChosenLabels(dao::Recordset& view, qint16 selectMode)
{
    std::vector<ChosenLabel> chosen;
    QSet<QString> texts;
    const auto shared = [&texts](const QVariant& text) { return *texts.insert(text.toString()); };
    view.VisitMatching(
        SelectionCriterion(selectMode), {"G_TZZPC", "LZZAPPI", "LZZBPPI", "LZZTY", "LZZLY"},
        [&](const QVariantList& label) {
            chosen.push_back({label[0].toInt(), {label[1]}, {label[2]}, shared(label[3]), shared(label[4])});
        });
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
        dao::Statement codes = db.connection().prepare(db.translate("SELECT DISTINCT LZZTY FROM AA"));
        while (codes.step())
            if (!codes.isNull(0))
                codes_.insert(codes.text(0));
    }
    const QSet<QString>& codes() const { return codes_; }
    void add(const QString& code) { codes_.insert(code); }

private:
    QSet<QString> codes_;
};

// A copy of a chosen label waiting to be queued.
struct PendingCopy {
    const ChosenLabel* label;
    qint16 copy;
};

// The queue as the spool writes it through the attached tables of the label database.  Copies
// are written a batch at a time, in a few statements for the whole batch: the equipment names of
// their ends, their label rows (each with its copy number and queued ends), their layouts, and
// the printed marks of those of their labels not yet marked.  What the spool looks up again and
// again (the layouts that exist, the equipment names) is read once.
class QueueWriter {
public:
    // Copies written together: the batch's bound values stay inside SQLite's limit of 32,766.
    // Switching the rules off and on again makes SQLite prepare the batch's statements anew, so
    // that a batch is made as large as that allows.
    static constexpr int kBatchCopies = 2000;

    explicit QueueWriter(dao::Database& db) : db_(db) {}

    bool layoutExists(const QString& name)
    {
        const QString key = name.toLower();
        auto known = layouts_.constFind(key);
        if (known == layouts_.cend())
            known = layouts_.insert(key, gSQL_LayoutExists(db_, name));
        return *known;
    }

    // Queues copy `copy` of `label`, which must outlive the writer; copies are written when a
    // batch is full and by write().
    void add(const ChosenLabel& label, qint16 copy)
    {
        pending_.push_back({&label, copy});
        if (int(pending_.size()) == kBatchCopies)
            write();
    }

    // Writes the copies added and not yet written, each one all of it or nothing.  A batch that a
    // copy refuses (its label or an end's equipment gone) is written again one copy at a time, so
    // that the copies before the refused one are queued and its refusal is raised; a batch whose
    // write fails is written no further and its failure raised.  It runs inside the spool's own
    // transaction, whose copies are kept also when a later one is refused.
    void write()
    {
        const std::vector<PendingCopy> batch = std::exchange(pending_, {});
        if (batch.empty())
            return;
        try {
            DBTransaction transaction(db_);
            {
                const dao::RulesCheckedAtSource copies(db_.connection());
                writeBatch(batch);
            }
            transaction.commit();
        } catch (const LabelRowRefused&) {
            for (const PendingCopy& copy : batch)
                writeCopy(copy);
        }
    }

private:
    // The batch's equipment rows, label rows, layout rows and marks, each in one statement.  The
    // queue is a label database: its rows are copies of label, layout and equipment rows that
    // passed the same field rules in the label database, with keys, copy numbers and marks of the
    // spool's own, so they are written without the rules checked again.
    void writeBatch(const std::vector<PendingCopy>& batch)
    {
        const int count = int(batch.size());
        std::vector<QueuedLabelCopy> copies;
        std::vector<qint32> labelKeys;
        const std::vector<QVariant> queuedEnds = queueBatchEquipment(batch);
        for (int i = 0; i < count; ++i) {
            const ChosenLabel& label = *batch[i].label;
            copies.push_back({label.key, batch[i].copy, queuedOrOwn(queuedEnds[2 * i], label.endA),
                              queuedOrOwn(queuedEnds[2 * i + 1], label.endB)});
            labelKeys.push_back(label.key);
        }
        const qint64 lastQueued = LabelsCopyQueued(db_, kQueueLabels, copies);
        insertRows("INSERT INTO BA SELECT " + gSQL_SelectedColumns(gLayColumns, {{"YZZLI", "AA.G_TZZPC"}}, "B")
                       + " FROM AA INNER JOIN B ON B.YZZNA = AA.LZZLY WHERE AA.G_TZZPC BETWEEN ? AND ?"
                         " ORDER BY AA.G_TZZPC",
                   {lastQueued - count + 1, lastQueued}, count);
        LabelsMarkKeysWhereDifferent(db_, LabelMark::Printed, true, labelKeys);
    }

    // The keys of queue equipment rows holding the names of the batch's end equipment, two for
    // each copy (end A, end B), null for an end without equipment.
    std::vector<QVariant> queueBatchEquipment(const std::vector<PendingCopy>& batch)
    {
        readEquipmentNames(batch);
        std::vector<QVariant> queued;
        QVariantList names;
        for (const PendingCopy& copy : batch)
            for (const LabelEnd& end : {copy.label->endA, copy.label->endB}) {
                queued.push_back(end.key() > 0 ? QVariant(int(names.size())) : QVariant());
                if (end.key() > 0)
                    names << equipmentName(end.key());
            }
        if (names.isEmpty())
            return queued;
        const qint64 first = insertEquipmentRows(names);
        for (QVariant& key : queued)
            if (!key.isNull())
                key = first + key.toInt();
        return queued;
    }

    // Writes queue equipment rows of `names`, gSQL_RowsPerStatement to a statement, and gives
    // the key of the first: the rows' keys follow each other.
    qint64 insertEquipmentRows(const QVariantList& names)
    {
        qint64 last = 0;
        for (qsizetype first = 0; first < names.size(); first += gSQL_RowsPerStatement) {
            const QVariantList rows = names.mid(first, gSQL_RowsPerStatement);
            const int count = int(rows.size());
            last =
                insertRows("INSERT INTO TEQ_ATT (TEQNA) VALUES " + QStringList(count, "(?)").join(u','), rows, count);
        }
        return last - names.size() + 1;
    }

    static QVariant queuedOrOwn(const QVariant& queuedEnd, const LabelEnd& ownEnd)
    {
        return queuedEnd.isNull() ? ownEnd.stored : queuedEnd;
    }

    // Runs an INSERT of `expected` rows with its values bound and gives the key of the last; an
    // INSERT that added fewer raises an error.
    qint64 insertRows(const QString& sql, const QVariantList& values, int expected)
    {
        db_.Execute(sql, values, dao::dbFailOnError);
        if (db_.RecordsAffected() < expected)
            throw LabelRowRefused("No new row in the print queue");
        return db_.LastInsertedKey();
    }

    // One copy into the queue, all of it or nothing: its end equipment names, its label row and
    // its layout, with the label marked printed on its first copy.
    void writeCopy(const PendingCopy& pending)
    {
        const ChosenLabel& label = *pending.label;
        DBTransaction transaction(db_);
        const QVariant queuedEndA = queueEquipment(label.endA.key());
        const QVariant queuedEndB = queueEquipment(label.endB.key());
        const qint64 queued = LabelsCopyQueued(
            db_, kQueueLabels,
            {{label.key, pending.copy, queuedOrOwn(queuedEndA, label.endA), queuedOrOwn(queuedEndB, label.endB)}});
        insertRows(
            "INSERT INTO BA SELECT " + gSQL_SelectedColumns(gLayColumns, {{"YZZLI", "?"}}) + " FROM B WHERE YZZNA = ?",
            {queued, label.layout}, 1);
        if (pending.copy == 0)
            LabelsMarkKeysWhereDifferent(db_, LabelMark::Printed, true, {label.key});
        transaction.commit();
    }

    // A queue equipment row holding the name of the equipment `key`, and its key; null for an end
    // without equipment.
    QVariant queueEquipment(qint32 key)
    {
        if (key <= 0)
            return {};
        return insertRows("INSERT INTO TEQ_ATT (TEQNA) VALUES (?)", {equipmentName(key)}, 1);
    }

    const QString& equipmentName(qint32 key)
    {
        auto name = equipmentNames_.constFind(key);
        if (name == equipmentNames_.cend()) {
            readEquipmentNames(QSet<qint32>{key});
            name = equipmentNames_.constFind(key);
        }
        return *name;
    }

    // Reads the names of the batch's end equipment that were not read before, in one statement.
    void readEquipmentNames(const std::vector<PendingCopy>& batch)
    {
        QSet<qint32> keys;
        for (const PendingCopy& copy : batch)
            for (const LabelEnd& end : {copy.label->endA, copy.label->endB})
                if (end.key() > 0 && !equipmentNames_.contains(end.key()))
                    keys.insert(end.key());
        readEquipmentNames(keys);
    }
    void readEquipmentNames(const QSet<qint32>& keys)
    {
        if (keys.isEmpty())
            return;
        dao::Statement rows =
            db_.connection().prepareOnce("SELECT G_TZZPC, TEQNA FROM TEQ WHERE G_TZZPC IN ("
                                         + QStringList(keys.size(), QStringLiteral("?")).join(u',') + ")");
        rows.bindAll(QVariantList(keys.begin(), keys.end()));
        while (rows.step())
            equipmentNames_.insert(qint32(rows.int64(0)), rows.text(1));
        for (const qint32 key : keys)
            if (!equipmentNames_.contains(key))
                throw LabelRowRefused("The equipment of a label end cannot be found");
    }

    dao::Database& db_;
    std::vector<PendingCopy> pending_;
    QHash<QString, bool> layouts_;
    QHash<qint32, QString> equipmentNames_;
};

// The stock types, layouts, sizes and colours the spool checks before it queues a label: the
// first check that fails asks whether to skip the label or stop the spool, with the copies of the
// labels before it written first, so that they are in the queue while the question waits.
enum class LabelCheck { Queue, Skip, Stop };

LabelCheck CheckLabel(dao::Database& db, QueueWriter& writer, const ChosenLabel& label, const QueuedStocks& queued)
{
    const QString& stockCode = label.stockCode;
    const QString& layout = label.layout;
    const auto ask = [&](const QString& title, const QString& firstLine) {
        writer.write();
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

// The checks of the labels in turn.  A label of the stock type and layout of the last label that
// passed them, checked against the same stock types in the queue, passes them again: the checks
// ask the same of the same.
class LabelChecks {
public:
    LabelChecks(dao::Database& db, QueueWriter& writer, const QueuedStocks& queued)
        : db_(db), writer_(writer), queued_(queued)
    {
    }
    LabelCheck operator()(const ChosenLabel& label)
    {
        if (passed_ && label.stockCode == passed_->stockCode && label.layout == passed_->layout
            && queued_.codes().size() == queuedWhenPassed_)
            return LabelCheck::Queue;
        const qsizetype queuedCodes = queued_.codes().size();
        const LabelCheck check = CheckLabel(db_, writer_, label, queued_);
        passed_ = check == LabelCheck::Queue ? &label : nullptr;
        queuedWhenPassed_ = queuedCodes;
        return check;
    }

private:
    dao::Database& db_;
    QueueWriter& writer_;
    const QueuedStocks& queued_;
    const ChosenLabel* passed_ = nullptr;
    qsizetype queuedWhenPassed_ = 0;
};

bool AttachQueue(dao::Database& db)
{
    return DBAttachJet(db, gPrintQueuePath, kQueueLabels, "A") && DBAttachJet(db, gPrintQueuePath, "BA", "B")
           && DBAttachJet(db, gPrintQueuePath, "TEQ_ATT", "TEQ");
}

// What the spool has counted, for its status line: the labels it went through, the copy number
// it stopped at and the copies queued, and the key of the first label.  The counts of labels and
// copies are 32-bit, so that a spool of more than 32,767 of them queues them all.
struct SpoolCounts {
    qint32 labels = 0;
    qint16 copy = 0;
    qint32 total = 0;
    qint32 firstKey = 0;
};

// Queues the copies of the chosen labels, each label checked first, until the end, a Stop or the
// Cancel button, with its progress on the status line as often as it is painted.  The copies
// prepared are written also when an error ends the loop.
void QueueChosen(dao::Database& db, const std::vector<ChosenLabel>& chosen, QueuedStocks& queued, SpoolCounts& counts,
                 const PrintRun& run)
{
    QueueWriter writer(db);
    LabelChecks check(db, writer, queued);
    ProgressPace progress;
    try {
        bool stopped = false;
        for (auto next = chosen.begin(); next != chosen.end() && !stopped; ++next) {
            const ChosenLabel& label = *next;
            ++counts.labels;
            if (progress.due())
                XPromptProgress("Processing Vosta Label " + QString::number(counts.labels));
            if (counts.labels == 1)
                counts.firstKey = label.key;
            const LabelCheck checked = check(label);
            if (checked == LabelCheck::Skip)
                continue;
            if (checked == LabelCheck::Stop)
                break;
            for (counts.copy = 0; counts.copy < gLabPrtWork.Copies; ++counts.copy) {
                writer.add(label, counts.copy);
                queued.add(label.stockCode);
                ++counts.total;
                if (progress.due())
                    XPromptProgress("Sending Vosta Label: " + QString::number(counts.labels)
                                    + ", Copy: " + QString::number(counts.copy + 1)
                                    + " to Print Queue ( Total Copied: " + QString::number(counts.total) + "))");
                if (run.stopAsked()) {
                    stopped = true;
                    break;
                }
            }
        }
    } catch (...) {
        writer.write();
        throw;
    }
    writer.write();
}

// The run and the pointer of a spool, ended and restored on every path.
class SpoolRun {
public:
    explicit SpoolRun(PrintRun& run) : running_(run) { XHourglass(true, pointer_); }
    ~SpoolRun() { XHourglass(false, pointer_); }
    SpoolRun(const SpoolRun&) = delete;
    SpoolRun& operator=(const SpoolRun&) = delete;

private:
    PrintRun::Running running_;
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

bool LabelsPrintSpool(LabelPrintSource& source, PrintRun& run)
{
    try {
        SpoolRun spooling(run);
        dao::Database& db = source.LabelDatabase();
        const std::vector<ChosenLabel> chosen = ChosenLabels(source.LabelRecordset(), gLabPrtWork.SelectMode);
        if (!AttachQueue(db))
            return false;
        QueuedStocks queued(db);
        // One transaction for the whole spool (one write to the disk, not one for every copy),
        // whose copies are kept also when a failure ends it.
        SpoolCounts counts;
        InTransactionKeepingWhatWasDone(db, [&] { QueueChosen(db, chosen, queued, counts, run); });
        XPrompt(false, "Updating status in Database");
        source.SetPaintEnabled(false);
        source.LabelRecordset().Requery();
        source.SetPaintEnabled(true);
        source.LabelRecordset().FindFirst("G_TZZPC = " + QString::number(counts.firstKey));
        XPrompt(false, "Copying Vosta Label: " + QString::number(counts.labels)
                           + ", Copy: " + QString::number(counts.copy)
                           + " to Print Queue (Total Copied: " + QString::number(counts.total) + ")");
        return !run.stopAsked();
    } catch (const std::exception& error) {
        ELogTrapped(error, "LabelsPrintSpool");
        return false;
    }
}
