/*
 * Collects changes to one label and writes them as a unit. set() gathers the new values, expect()
 * the values the stored label should still hold, and applyRule() the request to work out the
 * unique mark and version; none of them touches the database. LabelEditWrite then checks the
 * expected values, fills the record's fields, applies the rule to the result and updates the
 * record, all inside one atomic call.
 */
#include "labelrows/LabelEdit.h"

#include <QStringList>
#include <algorithm>

#include "core/data/M_ErrorLog.h"
#include "labelrows/M_LabelWrite.h"
#include "platform/dao/DaoConstants.h"
#include "platform/dao/DaoErrors.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"

namespace {

// A null and an empty text compare as equal through this, and so do 5 and "5".
QString textOf(const QVariant& value) { return value.isNull() ? QString() : value.toString(); }

// A field named twice keeps its first place in the list and takes the later value.
void SetValue(LabelEdit::Values& values, const QString& field, const QVariant& value)
{
    const auto held = std::ranges::find(values, field, &LabelEdit::Values::value_type::first);
    if (held == values.end())
        values.emplace_back(field, value);
    else
        held->second = value;
}

// Raised when the label `key` no longer holds in a field what `edit` expects of it.
void CheckExpected(dao::Database& db, const QVariant& key, const LabelEdit& edit)
{
    // The list must not be empty, or the SELECT would name no column; LabelEditWrite checks that
    // first.
    QStringList names;
    for (const auto& [field, shown] : edit.expected())
        names << field;
    const dao::RecordsetPtr stored =
        db.OpenRecordset("SELECT " + names.join(", ") + " FROM A WHERE G_TZZPC = ?", dao::dbOpenSnapshot, 0, {key});
    if (stored->EOF_())
        throw LabelDeletedElsewhere();
    // Column i of the query is entry i of expected(), since the names were taken in that order.
    for (int i = 0; i < names.size(); ++i)
        if (textOf(stored->Fields(i).Value()) != textOf(edit.expected()[size_t(i)].second))
            throw dao::DaoError(dao::err::WriteConflict);
}

}  // namespace

void LabelEdit::set(const QString& field, const QVariant& value) { SetValue(values_, field, value); }

void LabelEdit::forget(const QString& field)
{
    std::erase_if(values_, [&](const Values::value_type& held) { return held.first == field; });
}

void LabelEdit::expect(const QString& field, const QVariant& shown) { SetValue(expected_, field, shown); }

// True as soon as a value was set, even one equal to the stored one.
bool LabelEdit::changes(const QString& field) const
{
    return std::ranges::find(values_, field, &Values::value_type::first) != values_.end();
}

QVariant LabelEdit::value(const QString& field, const QVariant& otherwise) const
{
    const auto held = std::ranges::find(values_, field, &Values::value_type::first);
    return held == values_.end() ? otherwise : held->second;
}

void LabelEdit::applyRule(qint16 slot, LabelUniqueRule unique, const QString& source)
{
    rule_ = Rule{slot, unique, source};
}

LabelRowValues LabelEdit::ruleValues(dao::Database* db, dao::Recordset& label) const
{
    if (!rule_)
        return {};
    const QVariant version = label.Fields("G_TZZV").Value();
    const LabelRowRule rule(rule_->slot, rule_->unique);
    UniqueLabelValues values;
    qint32 key = -1;
    try {
        key = qint32(label.Fields("G_TZZPC").Value().toLongLong());
        if (rule.testsValues())
            values = LabelTestedValues(label);
    } catch (const std::exception& error) {
        ELogTrapped(error, rule_->source);
        // When the label cannot be read, Unique is not filled in, so LabelEditWrite leaves LZZUN
        // as it is and still stores a new version.
        LabelRowValues kept;
        kept.Version = LabelRowRule::versionAfter(version);
        return kept;
    }
    return rule.rowValues(db, key, values, version, rule_->source);
}

void LabelEdit::clear()
{
    values_.clear();
    expected_.clear();
    rule_.reset();
}

UniqueLabelValues LabelTestedValues(dao::Recordset& label)
{
    UniqueLabelValues values;
    for (int i = 0; i < kUniqueFieldCount; ++i)
        values.Text[i] = textOf(label.Fields(gUniqueFieldNames[i]).Value());
    values.CIDText1 = textOf(label.Fields("LZZIT1").Value());
    values.CIDText2 = textOf(label.Fields("LZZIT2").Value());
    values.CIDMode = qint16(label.Fields("LZZIM").Value().toInt());
    values.CIDNumber = qint32(label.Fields("LZZIN").Value().toLongLong());
    return values;
}

LabelRowValues LabelEditWrite(dao::Database& db, dao::Recordset& label, const LabelEdit& edit)
{
    LabelRowValues row;
    try {
        db.atomically([&](dao::Connection&) {
            if (!edit.expected().empty())
                CheckExpected(db, label.Fields("G_TZZPC").Value(), edit);
            // A record already being edited or added stays in that state.
            if (label.EditMode() == dao::dbEditNone)
                label.Edit();
            for (const auto& [field, value] : edit.values())
                label.Fields(field).setValue(value);
            if (edit.appliesRule()) {
                // The rule reads the label's fields, so the new values have to be in place before
                // it runs.
                row = edit.ruleValues(&db, label);
                if (row.Unique)
                    label.Fields("LZZUN").setValue(*row.Unique);
                label.Fields("G_TZZV").setValue(row.Version);
            }
            LabelRecordUpdate(db, label, edit.changes("LZZDE") ? LabelMarkEdit::Writes : LabelMarkEdit::Keeps);
        });
    } catch (...) {
        // A failure also drops an edit the caller had begun, so the record is left with none
        // pending.
        if (label.EditMode() != dao::dbEditNone)
            label.CancelUpdate();
        throw;
    }
    return row;
}
