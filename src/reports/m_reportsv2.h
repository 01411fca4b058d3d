#pragma once
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The entry points of the report generator.

// Full path of the report definition file in the program folder; set once at start-up.
extern QString gRptDefFile;

// The label view that asks for a report of its labels, as the report generator reads it: its
// database, whether it has records and highlighted rows, and the label column table (captions
// and column names by column index).
class ReportRefForm {
public:
    virtual ~ReportRefForm() = default;
    virtual QString RefDatabaseName() const = 0;
    virtual bool RsHasSelected() const = 0;
    virtual bool RecsNone() const = 0;
    virtual QStringList FieldCaptions() const = 0;
    virtual QStringList FieldNames() const = 0;
    // The database slot whose sort order the report follows: by default the slot that holds
    // the view's database, -1 when none does.
    virtual qint16 RefSlotIndex() const;
};

// Sets gRptDefFile; true.
bool RPT_Generator_Init();

// Opens the report generator on a report kind and waits until the user closes it.  Kind 0
// takes its database and columns from `RefForm`; the other kinds have none.  The generator's own
// files carry it out.
void Rept_Show(const QString& DBName, qint16 Type, const QString& Title, const QString& TopText, const QString& MidTxt,
               const QString& PageHdrTxt, const QString& Select_SQL, ReportRefForm* RefForm);
