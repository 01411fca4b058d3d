#pragma once
#include <QSaveFile>
#include <QString>
#include <vector>

class QTextStream;
class ReportDataSource;
class ReportRenderer;
struct ReportDefinition;

// The files the report engine writes, by file-format code.
enum ReportFileFormat {
    rptFileHtml = 1,
    rptFileHtmlPaged = 2,
    rptFileHtmlDrillDown = 3,
    rptFilePdf = 4,
    rptFileText = 5,
    rptFileRtf = 7,
};

// A file an export writes: written beside the file of its name, which it replaces only once
// written whole (Commit), so that a failed or abandoned export leaves the file that was there.
// Raises a VbError 75 with the system's reason when it cannot be made, written or committed.
class ReportOutputFile {
public:
    explicit ReportOutputFile(const QString& path);
    ~ReportOutputFile();
    ReportOutputFile(const ReportOutputFile&) = delete;
    ReportOutputFile& operator=(const ReportOutputFile&) = delete;

    // For writers of their own (a text stream, a PDF writer); unbuffered, so a refused write
    // fails where it is made.
    QIODevice& device() { return whole_; }
    void Write(const QByteArray& bytes);
    // Gives the file its name.
    void Commit();
    // Gives the file its name once `out`, writing to device(), has written all it holds.
    void Commit(QTextStream& out);

private:
    // Takes each write whole: a write the system takes only in part (a disk filling up) is
    // written on until it is refused, so that the file keeps the failure, which the commit
    // reports, instead of a writer that ignores the count giving the name to a short file.
    class WholeWrites : public QIODevice {
    public:
        explicit WholeWrites(QSaveFile& file);

    protected:
        qint64 readData(char*, qint64) override { return -1; }
        qint64 writeData(const char* data, qint64 size) override;

    private:
        QSaveFile& file_;
    };

    // Raises 75 for the file with `reason`, or the file's own error when none is given.
    [[noreturn]] void Fail(const QString& reason = QString()) const;
    QSaveFile file_;
    WholeWrites whole_{file_};
};

// Renders the report into `path` (replaced when it exists) in the format of `format`.  The
// renderer must have been made on `report`.  Raises a VbError when the format is unknown (5) or
// the file cannot be written (75); the file that was there stays then.
void ReportRenderToFile(ReportRenderer& renderer, const ReportDefinition& report, const QString& path, int format);

// Delimited text: one line per record, CR LF after each.
enum ReportDelimiter {
    rptDelimQuoted = 1,     // values in double quotes (doubled inside), separated by ","
    rptDelimTab = 3,        // values separated by TAB
    rptDelimSeparator = 4,  // values separated by the user's text
};

// Writes the columns `columns` of every record of `data` to `path` (replaced when it exists), a
// record at a time, and gives the number of records.  Unquoted values have their TABs, line
// breaks and separators turned into spaces, so that every record stays one line of the file.
// Raises a VbError 75 when the file cannot be written; the file that was there stays then.
int ReportWriteDelimited(const ReportDataSource& data, const std::vector<int>& columns, int kind,
                         const QString& separator, const QString& path);
