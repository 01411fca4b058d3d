// The conversion of a version-1 database: its system data and labels.
#include <QDateTime>
#include <QFileInfo>
#include <functional>

#include "conversion/CW1Utils.h"
#include "conversion/ConversionDialogs.h"
#include "conversion/ConvertedDatabase.h"
#include "conversion/W1CableID.h"
#include "conversion/W1Values.h"
#include "core/data/M_ErrorLog.h"
#include "core/M_XScreen.h"
#include "labelrows/M_NewLabels.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/TableDef.h"
#include "platform/mdb/JetTables.h"
#include "platform/readers/ReaderProcess.h"
#include "platform/vb/VbFormat.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Old label field -> new label field, for the fields copied as text and those copied as stored.
constexpr std::pair<const char*, const char*> kLabelTexts[] = {
    {"B", "LZZAD"}, {"C", "LZZBD"}, {"E", "LZZC1"}, {"F", "LZZC2"}, {"G", "LZZC3"}, {"H", "LZZC4"}, {"I", "LZZC5"},
    {"K", "LZZCT"}, {"L", "LZZCL"}, {"M", "LZZDA"}, {"N", "LZZTI"}, {"O", "LZZMT"}, {"S", "LZZTY"},
};
constexpr std::pair<const char*, const char*> kLabelMarks[] = {
    {"J", "LZZTA"},
    {"P", "LZZDE"},
    {"Q", "LZZPR"},
    {"R", "LZZRE"},
};
// Old permission field -> new field of table C.
constexpr std::pair<const char*, const char*> kRights[] = {
    {"A", "PUZZAA"}, {"B", "PUZZAE"}, {"C", "PUZZAD"}, {"D", "PUZZBA"}, {"E", "PUZZBE"}, {"F", "PUZZBD"},
};

// The cable ID of an old row whose text, number and flag word stand in the columns given.
CIDRecord CableIDOf(const mdb::JetTable& table, int row, const char* text, const char* number, const char* flags)
{
    // Decodes the three old values and composes the new record from the result. The defaults in
    // table E and the labels in table A both pass through here, so equal old values give both the
    // same cable ID.
    return W1CIDCompose(W1CID_Decode(W1Text(table.value(row, text)), W1Number(table.value(row, number)),
                                     W1Number(table.value(row, flags))));
}

// Runs one step of the conversion under the status prompt `prompt`; a failure is logged with
// `source`, the step's own name.
bool RunStep(const QString& prompt, const QString& source, const std::function<void()>& step)
{
    XPrompt(false, prompt);
    try {
        step();
        return true;
    } catch (const std::exception& error) {
        // Catching here keeps the error from the handler in W1ConvertInto, so the log names the
        // step that failed and the caller sees only false.
        ELogTrapped(error, source);
        return false;
    }
}

}  // namespace

// Recognises the file by its content: tables A to E, a CLASSIC layout in D, at least one row in E,
// and a first row of B that holds 1 and 0. A file that cannot be read gives false, like one that
// does not match.
bool W1VersionTest(const QString& path)
{
    try {
        const std::unique_ptr<mdb::JetTables> old = mdb::OpenJetFile(path);
        for (const char* table : {"A", "B", "C", "D", "E"}) {
            if (!old->HasTable(table))
                return false;
        }
        const mdb::JetTable layouts = old->ReadTable("D");
        bool classic = false;
        for (int row = 0; row < layouts.Rows.size() && !classic; ++row)
            classic = W1Text(layouts.value(row, "M2")).compare("CLASSIC", Qt::CaseInsensitive) == 0;
        const mdb::JetTable version = old->ReadTable("B");
        // The check for an empty table B stands before the reads of its row 0, and the order of
        // the terms keeps it so.
        return classic && !old->ReadTable("E").Rows.isEmpty() && !version.Rows.isEmpty()
               && W1Number(version.value(0, "A")) == 1 && W1Number(version.value(0, "B")) == 0;
    } catch (const std::exception& error) {
        // The cancel must pass on, because false would make the conversion tell the user that the
        // file is probably corrupt.
        if (ReaderWaitCancelled(error))
            throw;
        return false;
    }
}

bool CW1Utils::W1toW2_DBConvert()
{
    // W1ConvertInto adds to these counts without resetting them, so they must be zero before it
    // runs.
    labelsConverted_ = 0;
    layoutsConverted_ = 0;
    bool hourglass = false;
    try {
        QString oldPath;
        if (!OldFileChoose(W1DBSelectDialog, oldPath))
            return false;
        if (!W1VersionTest(oldPath)) {
            ConversionMessage("Probably not a Vosta Labels Database or is Corrupt", oldPath);
            return false;
        }
        QString newPath;
        if (!W2DBNameAsk(newPath, QFileInfo(oldPath).absolutePath()))
            return false;
        XHourglass(true, savedPointer_);
        hourglass = true;
        // The opened tables are a temporary object that lives until the end of this statement, so
        // the reference passed stays valid for the whole conversion.
        const bool done = W1ConvertInto(*mdb::OpenJetFile(oldPath), newPath);
        XHourglass(false, savedPointer_);
        return done;
    } catch (const std::exception& error) {
        if (hourglass)
            XHourglass(false, savedPointer_);
        // A read of the old file that the user ended ends the conversion quietly, as a cancelled
        // dialog does.
        if (!ReaderWaitCancelled(error))
            ELogTrapped(error, "W1toW2_DBConvert");
        return false;
    }
}

// The label and layout steps both take the limit from this column, so both pass the same length
// when they ask for a stored name.
int LayoutNameLength(dao::Database& db) { return int(db.TableDefs("B")->Fields("YZZNA")->Size); }

bool CW1Utils::W1ConvertInto(const mdb::JetTables& old, const QString& newPath)
{
    // The label and layout steps share this record of changed names. It is emptied once for each
    // conversion and must not be emptied between the steps, or a label could lose the match with
    // its layout.
    layoutNames_ = NameChanges();
    try {
        ConvertedDatabase converted;
        if (!converted.create(newPath)) {
            ConversionFailedReport(newPath);
            return false;
        }
        dao::Database& db = converted.db();
        // The chain ends at the first step that fails, so no later step runs after a failure. The
        // steps write in one transaction, and returning without commit discards the work of the
        // earlier ones too.
        const bool done =
            RunStep("Converting System information", "W1ToW2SysConvert", [&] { W1ToW2SysConvert(old, db); })
            && RunStep("Converting Vosta Labels", "W1ToW2LabelConvert", [&] { W1ToW2LabelConvert(old, db); })
            && RunStep("Converting Cable Label Layouts", "W1ToW2LayoutConvert", [&] { W1ToW2LayoutConvert(old, db); });
        if (!done) {
            ConversionFailedReport(newPath);
            return false;
        }
        converted.commit();
    } catch (const std::exception& error) {
        ELogTrapped(error, "W1toW2_DBConvert");
        ConversionFailedReport(newPath);
        return false;
    }
    const QString names = layoutNames_.summary(QStringLiteral("layout"));
    XPrompt(false, QString::number(labelsConverted_) + " Vosta Labels. " + QString::number(layoutsConverted_)
                       + " Layouts." + (names.isEmpty() ? QString() : ' ' + names));
    return true;
}

void CW1Utils::W1ToW2SysConvert(const mdb::JetTables& old, dao::Database& db)
{
    const mdb::JetTable generalNotes = old.ReadTable("C");
    QString notes = generalNotes.Rows.isEmpty() ? QString() : W1Text(generalNotes.value(0, "A")).trimmed();
    const mdb::JetTable system = old.ReadTable("E");
    dao::RecordsetPtr rs = db.OpenRecordset("C", dao::dbOpenDynaset);
    // The one row of table C is edited, not added, and the values set below are written together
    // by Update.
    rs->MoveFirst();
    rs->Edit();
    const auto set = [&](const char* column, const QVariant& value) { rs->Fields(column).setValue(value); };
    // Without a row in E the permissions and cable ID defaults stay as the new database was
    // created with them, and only the notes are written.
    if (!system.Rows.isEmpty()) {
        for (const auto& [from, to] : kRights)
            set(to, system.value(0, from));
        set("PUZZAN", "Please Refer General Notes");
        set("PUZZBN", "Please Refer General Notes");
        set("PUZZAP", QString());
        set("PUZZBP", QString());
        // Notes of "Rack 4" and a K of "Ask first" give the line "Rack 4", the line "Permision
        // Notes: Ask first" and an empty line before the closing entry, because this text ends
        // with a line break and that entry begins with one.
        notes += kCrLf + "Permision Notes: " + W1Text(system.value(0, "K")) + kCrLf;
        CID_SetColumns(CableIDOf(system, 0, "AA", "AB", "AC"), set);
    }
    set("SZZGN", notes + kCrLf + "Vosta Labels Database Updated to Version 2.0 - "
                     + VbGeneralDate(QDateTime::currentDateTime()) + kCrLf);
    rs->Update();
}

void CW1Utils::W1ToW2LabelConvert(const mdb::JetTables& old, dao::Database& db)
{
    const mdb::JetTable labels = old.ReadTable("A");
    NewLabelWriter writer(db);
    // The label step runs before the layout step, so a label's layout name is passed to stored()
    // here before the layout itself is converted.
    const int layoutLength = LayoutNameLength(db);
    for (int row = 0; row < labels.Rows.size(); ++row) {
        NewLabelRow label;
        const auto set = [&](const char* column, const QVariant& value) { label.set(column, value); };
        set("LZZUN", 0);
        for (const auto& [from, to] : kLabelTexts)
            set(to, W1Text(labels.value(row, from)));
        // A label names its layout as the layout's conversion stores the name.
        set("LZZLY", layoutNames_.stored(W1Text(labels.value(row, "T")), layoutLength));
        for (const auto& [from, to] : kLabelMarks)
            set(to, labels.value(row, from));
        // Handing over a callback lets CID_SetColumns fill a label row here and a recordset row in
        // W1ToW2SysConvert.
        CID_SetColumns(CableIDOf(labels, row, "U", "V", "W"), set);
        writer.add(label);
        ++labelsConverted_;
        XPromptProgress(QString::number(labelsConverted_) + " Vosta Labels Processed");
    }
    writer.flush();
}
