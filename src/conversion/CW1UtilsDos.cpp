// The conversion of a DOS label file.
#include <QFile>

#include "conversion/CW1Utils.h"
#include "conversion/ConversionDialogs.h"
#include "conversion/ConvertedDatabase.h"
#include "conversion/DBFileOps.h"
#include "conversion/DosLabelFile.h"
#include "core/data/M_ErrorLog.h"
#include "core/M_XScreen.h"
#include "labelrows/M_NewLabels.h"

namespace {

// The cable ID of a DOS label: text 1 and a number of six digits.
constexpr qint16 kDosCIDMode = 0;
constexpr qint16 kDosCIDLeadZeros = 6;

// Builds a new label row from a DOS label. The cable ID mode and the leading zeros are the same
// for each DOS label, while text 1 and the number come from the label.
NewLabelRow DosLabelRow(const DosLabel& label)
{
    NewLabelRow row;
    row.set("LZZUN", 0);
    row.set("LZZAD", label.EndA);
    row.set("LZZBD", label.EndB);
    const char* comments[] = {"LZZC1", "LZZC2", "LZZC3", "LZZC4"};
    for (int comment = 0; comment < 4; ++comment)
        row.set(comments[comment], label.Comments[comment]);
    row.set("LZZCT", label.CableType);
    row.set("LZZCL", label.CableLength);
    row.set("LZZDA", label.Date);
    row.set("LZZTI", label.Time);
    row.set("LZZIC", label.CableID);
    row.set("LZZIM", kDosCIDMode);
    row.set("LZZINZ", kDosCIDLeadZeros);
    row.set("LZZIT1", label.Text1);
    row.set("LZZIN", label.Number);
    // A deleted label is still converted; it carries its mark as -1, and the others carry 0.
    row.set("LZZDE", label.Deleted ? -1 : 0);
    return row;
}

QByteArray ReadWholeFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        DBFileFail(path + ": " + file.errorString());
    return file.readAll();
}

}  // namespace

// Reads the old file whole before asking for the new name, then writes the records into a
// ConvertedDatabase. Leaving before commit, by return or exception, lets its destructor remove the
// temporary.
bool CW1Utils::DOStoW2_DBConvert()
{
    labelsConverted_ = 0;
    layoutsConverted_ = 0;
    bool hourglass = false;
    QString newPath;
    try {
        QString dosPath;
        if (!OldFileChoose(DOSFileSelectDialog, dosPath))
            return false;
        const QByteArray file = ReadWholeFile(dosPath);
        // An empty file counts as success: the user is told, no name is asked for and no database
        // is made.
        if (file.isEmpty()) {
            ConversionMessage("This Dos Database is empty", dosPath);
            return true;
        }
        if (!W2DBNameAsk(newPath))
            return false;
        ConvertedDatabase converted;
        if (!converted.create(newPath)) {
            ConversionFailedReport(newPath);
            return false;
        }
        XPrompt(false, "Extracting System Data");
        XHourglass(true, savedPointer_);
        hourglass = true;
        NewLabelWriter writer(converted.db());
        for (const QByteArray& record : DosLabelRecords(file)) {
            ++labelsConverted_;
            writer.add(DosLabelRow(DosLabelRead(record)));
            XPromptProgress(QString::number(labelsConverted_) + " Vosta Labels");
        }
        // The writer works on the database that commit closes, so it must be flushed first.
        writer.flush();
        converted.commit();
        XHourglass(false, savedPointer_);
        return true;
    } catch (const std::exception& error) {
        if (hourglass)
            XHourglass(false, savedPointer_);
        ELogTrapped(error, "DOStoW2_DBConvert");
        // Unwinding has already destroyed the ConvertedDatabase, so its temporary is dealt with
        // before this report. The name is still empty when reading the old file failed, and then
        // there is no new database to report on.
        if (!newPath.isEmpty())
            ConversionFailedReport(newPath);
        return false;
    }
}
