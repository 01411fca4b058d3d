#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

// The tables our text and spreadsheet readers find in a source file: every value as text, one
// row per record, without a header row (the columns are named F1, F2 ... by position).  They
// stand in for the engine's text and spreadsheet drivers of the import.

struct SheetTable {
    // The name the engine gives the table: "name#ext" for a text file, "Sheet$" for a sheet
    // ("'My sheet$'" when its name holds a space).
    QString Name;
    std::vector<QStringList> Rows;
    // A text table whose rows stay in their file (SheetScanCommaText), Rows left empty: the file,
    // and the number of rows and the widest row's number of values that its scan found.
    QString TextFile;
    qint32 TextRowCount = 0;
    int TextColumnCount = 0;

    // The number of rows.
    qint32 rowCount() const;
    // The widest row's number of values.
    int columnCount() const;
    // Gives `take` each row in order: a text table's read again from its file, one at a time.
    // Raises as SheetCommaReader does.
    void forEachRow(const std::function<void(const QStringList& row)>& take) const;
};

// The lines of a text file: a line ends at a carriage return, a carriage return with a line
// feed, or a line feed alone; a last line without an end counts too.
QStringList SheetTextLines(const QString& text);
// The text of a file's bytes, as its byte-order mark says: UTF-8, UTF-16 of either byte order (or
// UTF-32); without a mark UTF-8 when they are valid UTF-8, otherwise code page 1252.  Raises
// VbError 3274 when the bytes are no text in the encoding of their mark (UTF-16 or UTF-32 with a
// surrogate without its pair or a code point past U+10FFFF, which its text names), or hold a NUL
// (text of another encoding, or no text), which no value may take.
QString SheetDecodeText(const QByteArray& bytes);

// The comma-separated table of a text file, as the engine's text driver reads it without a
// header row: values between double quotes may hold commas, line ends and doubled quotes; lines
// that are empty give no row.  Raises VbError 3044 when the file cannot be read.
SheetTable SheetReadCommaText(const QString& path);
// The rows of a comma-separated text file read one at a time, as SheetReadCommaText reads them:
// the file is read in pieces of `pieceBytes`, so that no more than a piece of its text and the
// rows of that piece are held at once.  The file is read through once when it is opened, to
// learn its encoding and refuse what is no text before any row is given.  Raises VbError 3044
// when the file cannot be read, and 3274 as SheetDecodeText does.
class SheetCommaReader {
public:
    explicit SheetCommaReader(const QString& path, qint64 pieceBytes = 1 << 18);
    ~SheetCommaReader();
    SheetCommaReader(const SheetCommaReader&) = delete;
    SheetCommaReader& operator=(const SheetCommaReader&) = delete;

    // The next row into `row`; false after the last.
    bool next(QStringList& row);

private:
    struct State;
    std::unique_ptr<State> d_;
};
// The comma-separated table of a text file as SheetReadCommaText reads it, its rows left in the
// file: its name, its number of rows and its widest row (SheetTable::TextFile).
SheetTable SheetScanCommaText(const QString& path);
// The table name the text driver gives the file `fileName`: its dot written "#".
QString SheetTextTableName(const QString& fileName);

// The sheets of an Excel workbook (.xls), in the workbook's order, each cell as text (a number as
// its shortest text, a date as the system writes dates, "05/01/2024", an empty cell as empty
// text), as the workbook reader of the program's folder reads them in a process of its own.
// Raises VbError 3274 when the file is no workbook the reader knows, and when the reader crashes
// or hangs on it.
std::vector<SheetTable> SheetReadWorkbook(const QString& path);
