/*
 * Keeps the detail columns of a report in one flat vector, band after band, and moves them about
 * when columns or bands are added or removed. Resize, Clear and the insert and remove methods all
 * go through reshape, which asks a small function where each old column goes and then renumbers
 * the result. A change to a column ends in changed, so the watcher is called once the new state is
 * in place. The free functions at the end translate between bands and grid rows and keep no state.
 */
#include "reports/ReportColumns.h"

#include <algorithm>

#include "platform/vb/VbError.h"

ReportColumnList::ReportColumnList(const ReportColumnList& other)
    : bands_(other.bands_),
      columnsPerBand_(other.columnsPerBand_),
      columns_(other.columns_),
      captions_(other.captions_),
      names_(other.names_)
{
}

ReportColumnList& ReportColumnList::operator=(const ReportColumnList& other)
{
    bands_ = other.bands_;
    columnsPerBand_ = other.columnsPerBand_;
    columns_ = other.columns_;
    captions_ = other.captions_;
    names_ = other.names_;
    changed(-1, -1);
    return *this;
}

// The watchers are not compared, but the field choices are: two lists with the same columns and
// different choices are unequal.
bool ReportColumnList::operator==(const ReportColumnList& other) const
{
    return bands_ == other.bands_ && columnsPerBand_ == other.columnsPerBand_ && columns_ == other.columns_
           && captions_ == other.captions_ && names_ == other.names_;
}

const ReportColumn& ReportColumnList::At(int band, int col) const
{
    if (band < 0 || band >= bands_ || col < 1 || col > columnsPerBand_)
        throw VbError(vbErr::SubscriptOutOfRange, "Subscript out of range");
    // Columns count from 1 but the vector from 0: with 8 columns to a band, band 1 column 2 is at
    // 1 * 8 + 2 - 1 = 9.
    return columns_[size_t(band * columnsPerBand_ + col - 1)];
}

ReportColumn& ReportColumnList::at(int band, int col) { return const_cast<ReportColumn&>(At(band, col)); }

QString ReportColumnList::Text(int band, int col, ReportColumnPart part) const
{
    const ReportColumn& column = At(band, col);
    switch (part) {
    case ReportColumnPart::Heading:
        return column.Heading;
    case ReportColumnPart::Caption:
        return column.Caption;
    case ReportColumnPart::Format:
        return column.Format;
    case ReportColumnPart::Field:
        return column.Field;
    }
    return QString();
}

bool ReportColumnList::SetText(int band, int col, ReportColumnPart part, const QString& text)
{
    ReportColumn& column = at(band, col);
    // The order here must stay that of ReportColumnPart, whose value is the index into this array.
    QString* const texts[] = {&column.Heading, &column.Caption, &column.Format, &column.Field};
    QString& target = *texts[int(part)];
    if (target == text)
        return false;
    target = text;
    changed(band, col);
    return true;
}

void ReportColumnList::Resize(int bands, int columnsPerBand)
{
    reshape(bands, columnsPerBand, [](const ReportColumn& column) { return std::pair(column.Band, column.Col); });
}

void ReportColumnList::Clear(int bands, int columnsPerBand)
{
    // Emptied first, so that reshape finds no old columns to carry over; the field choices stay.
    columns_.clear();
    Resize(bands, columnsPerBand);
}

bool ReportColumnList::InsertColumn(int col)
{
    if (columnsPerBand_ >= MaxColumns || col < 1 || col > columnsPerBand_)
        return false;
    // With 3 columns and col 2, the old columns 1, 2 and 3 go to 1, 3 and 4 in each band, which
    // leaves place 2 a default, empty column.
    reshape(bands_, columnsPerBand_ + 1, [col](const ReportColumn& column) {
        return std::pair(column.Band, column.Col >= col ? column.Col + 1 : column.Col);
    });
    return true;
}

bool ReportColumnList::RemoveColumn(int col)
{
    if (columnsPerBand_ <= 1 || col < 1 || col > columnsPerBand_)
        return false;
    reshape(bands_, columnsPerBand_ - 1, [col](const ReportColumn& column) {
        // Band -1 drops the column. Removing 2 of 3 keeps column 1 and moves column 3 to 2.
        return std::pair(column.Col == col ? -1 : column.Band, column.Col > col ? column.Col - 1 : column.Col);
    });
    return true;
}

bool ReportColumnList::InsertBand(int band)
{
    if (bands_ >= MaxBands || band < 0 || band >= bands_)
        return false;
    reshape(bands_ + 1, columnsPerBand_, [band](const ReportColumn& column) {
        return std::pair(column.Band >= band ? column.Band + 1 : column.Band, column.Col);
    });
    return true;
}

bool ReportColumnList::RemoveBand(int band)
{
    if (bands_ <= 1 || band < 0 || band >= bands_)
        return false;
    reshape(bands_ - 1, columnsPerBand_, [band](const ReportColumn& column) {
        const int placed = column.Band == band ? -1 : column.Band > band ? column.Band - 1 : column.Band;
        return std::pair(placed, column.Col);
    });
    return true;
}

// Replaces the choices only; columns already filled keep their field, caption and heading.
void ReportColumnList::SetFieldChoices(const QStringList& captions, const QStringList& names)
{
    captions_ = captions;
    names_ = names;
}

bool ReportColumnList::PickField(int band, int col, int choice)
{
    if (choice < 0 || choice >= names_.size())
        return false;
    ReportColumn& column = at(band, col);
    column.Field = names_[choice];
    // The choice is checked against the names alone, so value() supplies an empty caption where
    // the captions run short.
    column.Caption = column.Heading = captions_.value(choice);
    changed(band, col);
    return true;
}

void ReportColumnList::LayOutFields(int count)
{
    // The smallest of the four bounds every index used below. A count of 0 or less fills nothing,
    // and columns past the limit keep what they hold.
    const int columns = std::min<int>({count, int(captions_.size()), int(names_.size()), columnsPerBand_});
    for (int index = 0; index < columns && bands_ > 0; ++index) {
        ReportColumn& column = columns_[size_t(index)];
        column.Heading = column.Caption = captions_[index];
        column.Field = names_[index];
    }
    changed(-1, -1);
}

// Places nobody moves a column to stay empty, and a column placed outside the new shape is
// dropped. The placing function reads the old Band and Col, so these must be right before the
// call.
void ReportColumnList::reshape(int bands, int columnsPerBand, const Placing& place)
{
    std::vector<ReportColumn> columns(size_t(std::max(0, bands * columnsPerBand)));
    for (const ReportColumn& column : columns_) {
        const auto [band, col] = place(column);
        if (band >= 0 && band < bands && col >= 1 && col <= columnsPerBand)
            columns[size_t(band * columnsPerBand + col - 1)] = column;
    }
    columns_ = std::move(columns);
    bands_ = bands;
    columnsPerBand_ = columnsPerBand;
    // Moved columns still carry their old numbers and new ones carry zeros, so the numbers are set
    // again from the position. With no columns to a band the vector is empty and the division in
    // renumber is not reached.
    renumber();
    changed(-1, -1);
}

void ReportColumnList::renumber()
{
    for (size_t index = 0; index < columns_.size(); ++index) {
        columns_[index].Band = int(index) / columnsPerBand_;
        columns_[index].Col = int(index) % columnsPerBand_ + 1;
    }
}

void ReportColumnList::changed(int band, int col) const
{
    if (watcher_)
        watcher_(band, col);
}

int ReportGridRows(const ReportColumnList& columns) { return 2 * columns.Bands() + 1; }

int ReportGridCols(const ReportColumnList& columns) { return columns.ColumnsPerBand() + 1; }

// With 2 bands, rows 1 and 2 are the headers of bands 0 and 1, and rows 3 and 4 their fields: row
// 4 gives 4 - 2 - 1 = band 1. The row is not checked against the upper end.
ReportGridRow ReportGridRowAt(const ReportColumnList& columns, int row)
{
    const int bands = columns.Bands();
    if (row < 1)
        return {};
    return row > bands ? ReportGridRow{row - bands - 1, true} : ReportGridRow{row - 1, false};
}

// The inverse of ReportGridRowAt: the field row of band 1 among 2 bands is 1 + 1 + 2 = 4.
int ReportGridRowOf(const ReportColumnList& columns, int band, bool fieldRow)
{
    return band + 1 + (fieldRow ? columns.Bands() : 0);
}

QString ReportGridLabel(const ReportColumnList& columns, int row, int col)
{
    if (row == 0)
        return col == 0 ? QString() : QString::number(col);
    const ReportGridRow at = ReportGridRowAt(columns, row);
    return (at.FieldRow ? "Data " : "Header ") + QString::number(at.Band + 1);
}
