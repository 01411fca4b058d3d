/*
 * Copies, deletes and renames layouts, and moves the labels and the default that refer to them by
 * name. Copying and deleting each run in a transaction of their own. A rename takes three calls:
 * LayRenameCheck() queries the database and tells the user, LayRenameApply() writes inside the
 * caller's transaction, and LayRenameCommitted() updates the slot after the commit. gDBSlots holds
 * the default's name in memory; it decides whether a layout counts as the default and is changed
 * only after the tables.
 */
#include "layouts/editor/LayoutCommands.h"

#include "core/data/M_DBTransaction.h"
#include "core/data/M_ErrorLog.h"
#include "core/data/M_SQL.h"
#include "core/data/M_SlotRecord.h"
#include "labelrows/M_LabelWrite.h"
#include "layouts/M_Layout.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/prompts/Prompts.h"

namespace {

const QString kClassic = QString::fromLatin1(LayClassicName);

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

QString quotedLine(const QString& name) { return "'" + name + "'"; }

// The key of a label using the layout `name`, or -1; nullopt after a logged failure.
std::optional<qint32> labelUsing(dao::Database& db, const QString& name)
{
    try {
        dao::RecordsetPtr rs =
            db.OpenRecordset("SELECT G_TZZPC FROM A WHERE LZZLY = ?", dao::dbOpenSnapshot, dao::dbForwardOnly, {name});
        // One row is enough to know that the layout is in use. Callers must tell -1 (no label)
        // from nullopt (not known) and give up on the latter.
        return rs->EOF_() ? -1 : rs->Fields(0).Value().toInt();
    } catch (const std::exception& error) {
        ELogTrapped(error, "LayLabelUsing");
        return std::nullopt;
    }
}

bool isDefaultLayout(qint16 slot, const QString& name) { return sameName(gDBSlots[slot].SZZDLA, name); }

void tellDefaultChanged(const QString& oldName, const QString& newName, const QString& title)
{
    MsgBox(quotedLine(oldName) + "\nis the Default Layout.\n\nDefault Layout has been changed to: " + newName + ".",
           vb::vbExclamation, title);
}

void repointLabels(LabelWriter& labels, const QString& from, const QString& to)
{
    // The first pair is the assignment with its value, the second the condition that picks the
    // labels.
    labels.mark({QStringLiteral("LZZLY = ?"), {to}, QStringLiteral("LZZLY = ?"), {from}});
}

void repointDefault(dao::Database& db, const QString& from, const QString& to)
{
    db.Execute("UPDATE C SET SZZDLA = ? WHERE SZZDLA = ?", QVariantList{to, from}, dao::dbFailOnError);
}

}  // namespace

// The key keeps copies of one source apart: "Standard" copied to row 17 becomes "Standard :17".
QString LayCopyName(const QString& sourceName, qint32 key) { return sourceName.left(22) + " :" + QString::number(key); }

bool LayAddUserCopy(dao::Database& db, qint32 sourceKey, const QString& sourceName, qint32& newKey)
{
    newKey = -1;
    try {
        // The name contains the new row's key, so the row is inserted first and named by a second
        // statement. The transaction keeps a copy without its own name from staying behind if that
        // statement fails.
        DBTransaction transaction(db);
        db.Execute(LaySQLDuplicate(sourceKey), dao::dbFailOnError);
        qint32 key = -1;
        // The highest key in B is taken as the key of the inserted row, which holds only if the
        // insert really added one; hence the count is tested first.
        if (db.RecordsAffected() != 1 || !gSQL_GetMaxPC_DB(db, "B", key) || key < 1) {
            MsgBox("The layout '" + sourceName + "' could not be copied.", vb::vbExclamation, "Add Layout");
            return false;
        }
        db.Execute("UPDATE B SET YZZNA = ?, YZZMO = True WHERE G_TZZPC = ?",
                   QVariantList{LayCopyName(sourceName, key), key}, dao::dbFailOnError);
        transaction.commit();
        // Set only after the commit, so the caller sees -1 after a failure.
        newKey = key;
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "LayAddUserCopy");
        return false;
    }
}

LayDeleteResult LayDeleteLayout(dao::Database& db, qint16 slot, qint32 key, const QString& name, SyncCounters& sync)
{
    LayDeleteResult result;
    const std::optional<qint32> label = labelUsing(db, name);
    if (!label)
        return result;
    if (*label >= 0) {
        const QString question = name + "\nis used by one or more Vosta Labels.\n\nDo you wish to:\n"
                                 + "1) Change every Vosta Labels using '" + name + "' to use " + kClassic
                                 + " instead\nand then\n2) Delete this layout: '" + name + "'.";
        if (MsgBox(question, vb::vbQuestion | vb::vbYesNo, " Delete Vosta Label Layout") != vb::vbYes)
            return result;
    }
    const bool wasDefault = isDefaultLayout(slot, name);
    if (wasDefault)
        tellDefaultChanged(name, kClassic, "Delete Layout");
    // Declared outside the try block because finish() runs after the commit. A failed deletion
    // returns before that and leaves sync untouched.
    LabelWriter labels(db, slot, LabelUniqueRule::Keep);
    try {
        DBTransaction transaction(db);
        // A label found earlier means here that the user has agreed to the change.
        if (*label >= 0)
            repointLabels(labels, name, kClassic);
        if (wasDefault)
            repointDefault(db, name, kClassic);
        db.Execute(gSQL_DelByPC2("B", key), dao::dbFailOnError);
        transaction.commit();
    } catch (const std::exception& error) {
        ELogTrapped(error, "LayDeleteLayout");
        return result;
    }
    labels.finish(sync);
    if (wasDefault)
        gDBSlots[slot].SZZDLA = kClassic;
    result.deleted = true;
    result.labelsRepointed = *label >= 0;
    return result;
}

std::optional<LayRenamePlan> LayRenameCheck(dao::Database& db, qint16 slot, qint32 key, const QString& oldName,
                                            const QString& typedName)
{
    LayRenamePlan plan{oldName, typedName.trimmed()};
    if (plan.newName.isEmpty())
        return std::nullopt;
    // A change of letter case alone, such as "Wide" to "WIDE", counts as the same name: the plan
    // comes back with both flags false, and LayRenameApply() then writes nothing.
    if (oldName.trimmed().isEmpty() || sameName(typedName, oldName))
        return plan;
    try {
        // Leaving out the layout's own key keeps it from colliding with itself.
        dao::RecordsetPtr others = db.OpenRecordset("SELECT G_TZZPC FROM B WHERE YZZNA = ? AND G_TZZPC <> ?",
                                                    dao::dbOpenSnapshot, dao::dbForwardOnly, {plan.newName, key});
        if (!others->EOF_()) {
            MsgBox("Name already in use, please change so is unique.", vb::vbExclamation, "Layout Name in Use");
            return std::nullopt;
        }
    } catch (const std::exception& error) {
        ELogTrapped(error, "LayRenameCheck");
        return std::nullopt;
    }
    const std::optional<qint32> label = labelUsing(db, oldName);
    if (!label)
        return std::nullopt;
    if (*label >= 0) {
        MsgBox(quotedLine(oldName) + "\nis used by one or more Vosta Labels.\n\nThese will be changed to: " + typedName
                   + ".",
               vb::vbExclamation, "Rename Layout");
        plan.relabel = true;
    }
    if (isDefaultLayout(slot, oldName)) {
        tellDefaultChanged(oldName, typedName, "Rename Layout");
        plan.newDefault = true;
    }
    return plan;
}

// An exception must leave this function, so that the caller does not commit the new name without
// the labels and the default that go with it.
void LayRenameApply(dao::Database& db, qint16 slot, const LayRenamePlan& plan, SyncCounters& sync)
{
    if (plan.relabel) {
        LabelWriter labels(db, slot, LabelUniqueRule::Keep);
        repointLabels(labels, plan.oldName, plan.newName);
        labels.finish(sync);
    }
    if (plan.newDefault)
        repointDefault(db, plan.oldName, plan.newName);
}

void LayRenameCommitted(qint16 slot, const LayRenamePlan& plan)
{
    if (plan.newDefault)
        gDBSlots[slot].SZZDLA = plan.newName;
}
