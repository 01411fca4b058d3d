#include "labelrows/M_LabelWrite.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

#include "core/data/M_DBKit.h"
#include "core/data/M_SQL.h"
#include "labelrows/M_LabelMarks.h"
#include "labelrows/m_AdjList.h"
#include "platform/dao/DaoConstants.h"
#include "platform/dao/DaoErrors.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"

namespace {

// The labels one statement writes: a set is written in statements of this many keys, a short
// last one filled up with its last key, so that every statement has the same text.
constexpr size_t kKeysPerStatement = 500;

QString placeholders(size_t count)
{
    QStringList marks;
    for (size_t i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(", ");
}

// The fields whose change changes a cable's adjacency rows.
const char* const kAdjacencyFields[] = {"LZZAPPI", "LZZBPPI", "LZZDE"};

// True when the edit pending in `label` gives the label `cable` other ends or another deleted mark
// than it has stored.
bool EditChangesAdjacency(dao::Database& db, dao::Recordset& label, const QVariant& cable)
{
    const dao::RecordsetPtr stored =
        db.OpenRecordset("SELECT LZZAPPI, LZZBPPI, LZZDE FROM A WHERE G_TZZPC = ?", dao::dbOpenSnapshot, 0, {cable});
    if (stored->EOF_())
        return false;
    return std::ranges::any_of(kAdjacencyFields, [&](const char* field) {
        // Null counts as 0 both for an end and for the mark, as in the adjacency rule.
        return label.Fields(field).Value().toLongLong() != stored->Fields(field).Value().toLongLong();
    });
}

// True when the file holds the label `cable` marked deleted.
bool StoredDeleted(dao::Database& db, const QVariant& cable)
{
    return !db.OpenRecordset("SELECT G_TZZPC FROM A WHERE G_TZZPC = ? AND Nz(LZZDE, 0) <> 0", dao::dbOpenSnapshot, 0,
                             {cable})
                ->EOF_();
}

bool AssignsEnds(const QString& assignments)
{
    static const QRegularExpression endColumn(QStringLiteral("\\bLZZ[AB]PPI\\s*="),
                                              QRegularExpression::CaseInsensitiveOption);
    return assignments.contains(endColumn);
}

}  // namespace

LabelWriter::LabelWriter(dao::Database& db, qint16 slot, LabelUniqueRule unique)
    : db_(db), slot_(slot), rule_(slot, unique)
{
}

qint32 LabelWriter::write(const LabelChange& change, const std::vector<qint32>& keys)
{
    if (keys.empty())
        return 0;
    const bool rewritesAdjacency = AssignsEnds(change.Assignments) && keepsAdjacency();
    // The rule's mask goes with the statement when no label's values decide it; a label whose
    // values decide it is tested once written.
    const std::optional<qint32> mask = rule_.fixedMask();
    const QString masked = mask ? ", LZZUN = " + QString::number(*mask) : QString();
    const QString assignments = "UPDATE A SET " + change.Assignments + masked
                                + ", G_TZZV = " + LabelRowRule::versionAfterExpression() + " WHERE ";
    // A label that is completed or tested after its write is written by itself, each in the order
    // given, so that it is tested against the labels before it as written and those after it as
    // they were: as if the labels had been written one at a time.
    const bool perRow = rule_.testsValues() || change.completeRow;
    const size_t perStatement = perRow ? 1 : std::min(keys.size(), kKeysPerStatement);
    const QString statement =
        assignments + (perRow ? QStringLiteral("G_TZZPC = ?") : "G_TZZPC In (" + placeholders(perStatement) + ")")
        + " And (" + change.Condition + ")";
    qint32 count = 0;
    QVariantList rewritten;
    const auto rewriteAdjacency = [&] {
        if (rewritesAdjacency && !rewritten.isEmpty())
            EAL_RewriteCables(db_, rewritten);
        rewritten.clear();
    };
    for (size_t first = 0; first < keys.size(); first += perStatement) {
        const size_t end = std::min(keys.size(), first + perStatement);
        QVariantList keyValues;
        for (size_t i = first; i < first + perStatement; ++i)
            keyValues << keys[std::min(i, end - 1)];
        db_.Execute(statement, change.AssignmentsBound + keyValues + change.ConditionBound, dao::dbFailOnError);
        const qint32 affected = db_.RecordsAffected();
        count += affected;
        if (affected > 0)
            rewritten << keyValues;
        if (perRow && affected > 0) {
            if (change.completeRow)
                change.completeRow(keys[first]);
            rule_.testStored(db_, keys[first]);
        }
        if (rewritten.size() >= qsizetype(kKeysPerStatement))
            rewriteAdjacency();
    }
    rewriteAdjacency();
    written_ += count;
    return count;
}

qint32 LabelWriter::mark(const LabelChange& change)
{
    const qint32 count =
        LabelsAssign(db_, change.Assignments, change.Condition, change.AssignmentsBound + change.ConditionBound);
    written_ += count;
    return count;
}

// A database made before adjacency rows were kept (or the Temp Store) has no rows to rewrite.
bool LabelWriter::keepsAdjacency()
{
    if (!keepsAdjacency_)
        keepsAdjacency_ = LabelsKeepAdjacency(db_);
    return *keepsAdjacency_;
}

void LabelWriter::finish(SyncCounters& sync)
{
    if (written_ > 0)
        SYNC_Bump(kSyncLabelFields, slot_, sync);
}

bool LabelsKeepAdjacency(dao::Database& db) { return DBTableExists(db.TableDefs(), QStringLiteral("TEAL_")); }

void LabelRecordUpdate(dao::Database& db, dao::Recordset& label, LabelMarkEdit mark)
{
    const QVariant cable = label.Fields("G_TZZPC").Value();
    db.atomically([&](dao::Connection&) {
        if (mark == LabelMarkEdit::Keeps && StoredDeleted(db, cable))
            throw LabelMarkedDeleted();
        const bool keepsAdjacency = LabelsKeepAdjacency(db);
        const bool changesAdjacency = keepsAdjacency && EditChangesAdjacency(db, label, cable);
        label.Update();
        if (changesAdjacency)
            EAL_RewriteCables(db, {cable});
    });
}

VbError LabelDeletedElsewhere()
{
    return VbError(dao::err::RecordDeleted,
                   "The Vosta Label was deleted by another user since it was shown; the change was not saved.");
}

VbError LabelMarkedDeleted()
{
    return VbError(dao::err::RecordDeleted, "The Vosta Label is marked deleted; the change was not saved.");
}

void LabelVersionRaise(dao::Database& db, qint32 key)
{
    db.Execute("UPDATE A SET G_TZZV = " + LabelRowRule::versionAfterExpression() + " WHERE G_TZZPC = ?",
               QVariantList{key});
}

void LabelRemove(dao::Database& db, qint32 key, bool permanent)
{
    EAL_DeleteCable(&db, key);
    if (permanent)
        db.Execute(gSQL_DelByPC(QStringLiteral("A"), key));
    else
        LabelsMark(db, LabelMark::Deleted, true, "G_TZZPC = " + QString::number(key), {}, FailingLabels::PassOver);
}
