#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

// A column of the report's detail: its band (from 0) and column (from 1), the heading it prints,
// the field it prints, its detail string (empty: the report's default) and the caption of its
// field that the designer shows.
struct ReportColumn {
    int Band = 0;
    int Col = 0;
    QString Heading;
    QString Field;
    QString Format;
    QString Caption;
    bool operator==(const ReportColumn&) const = default;
};

// The texts a column carries, each a property the designer and the template set by name.
enum class ReportColumnPart { Heading, Caption, Format, Field };

// The detail's columns: bands of the same number of columns, read band by band; and the fields of
// the report's kind that a column may print.  A watcher hears of every change: of one column
// (its band and column) or of the whole list (band -1).
class ReportColumnList {
public:
    // The most the designer makes: 8 bands of 20 columns.
    static constexpr int MaxBands = 8;
    static constexpr int MaxColumns = 20;
    using Watcher = std::function<void(int band, int col)>;

    ReportColumnList() = default;
    // A copy starts unwatched: a watcher belongs to the list it watches, which keeps it when
    // another list is assigned to it, and hears of that.
    ReportColumnList(const ReportColumnList& other);
    ReportColumnList& operator=(const ReportColumnList& other);
    bool operator==(const ReportColumnList& other) const;

    int Bands() const { return bands_; }
    int ColumnsPerBand() const { return columnsPerBand_; }
    const std::vector<ReportColumn>& All() const { return columns_; }
    // Raises VbError 381 outside the list.
    const ReportColumn& At(int band, int col) const;
    QString Text(int band, int col, ReportColumnPart part) const;
    // True when the text differs from the one before.
    bool SetText(int band, int col, ReportColumnPart part, const QString& text);

    // The list reshaped, the columns that stay kept; or emptied to the shape.
    void Resize(int bands, int columnsPerBand);
    void Clear(int bands, int columnsPerBand);
    // An empty column in every band at `col` (1 to the count), the later ones moved on; at most
    // MaxColumns.  Removing keeps one column at least.  False, changing nothing, when refused.
    bool InsertColumn(int col);
    bool RemoveColumn(int col);
    // An empty band at `band` (0 to the count less one), the later ones moved on; at most
    // MaxBands.  Removing keeps one band at least.
    bool InsertBand(int band);
    bool RemoveBand(int band);

    // The fields to pick from: their captions and names, by position.
    void SetFieldChoices(const QStringList& captions, const QStringList& names);
    const QStringList& FieldCaptions() const { return captions_; }
    const QStringList& FieldNames() const { return names_; }
    // The field of choice `choice` into a column: its name as the field, its caption as the
    // column's caption and heading.  False for no such choice.
    bool PickField(int band, int col, int choice);
    // The first `count` fields to pick from, one to a column, into the first band.
    void LayOutFields(int count);

    void Watch(Watcher watcher) { watcher_ = std::move(watcher); }

private:
    // Where a column goes when the list is reshaped: its band and column, a band below 0 when it
    // goes.
    using Placing = std::function<std::pair<int, int>(const ReportColumn&)>;

    ReportColumn& at(int band, int col);
    void reshape(int bands, int columnsPerBand, const Placing& place);
    void renumber();
    void changed(int band, int col) const;

    int bands_ = 0;
    int columnsPerBand_ = 0;
    std::vector<ReportColumn> columns_;
    QStringList captions_;
    QStringList names_;
    Watcher watcher_;
};

// The columns as the designer's grid and the template's grid pair lay them out: a fixed row of
// column numbers, a fixed column of row labels, then a text row ("Header k") for each band, then
// a field row ("Data k") for each band.  A row's band is -1 for the fixed row.
struct ReportGridRow {
    int Band = -1;
    bool FieldRow = false;
};
int ReportGridRows(const ReportColumnList& columns);
int ReportGridCols(const ReportColumnList& columns);
ReportGridRow ReportGridRowAt(const ReportColumnList& columns, int row);
int ReportGridRowOf(const ReportColumnList& columns, int band, bool fieldRow);
// The text of a cell of the fixed row or column.
QString ReportGridLabel(const ReportColumnList& columns, int row, int col);
