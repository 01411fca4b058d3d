/*
 * Checks how a report is put together before it is printed: the layout of its cells, the query for
 * its records and the text its print hook changes. The tests fill the column table of a
 * ReportModel, let ReportBuildLayout turn it into fields of the Detail and page header sections,
 * and look at those fields. ReportQuery is checked first as text and then, in the last test, by
 * running it on a real label database. Label queries come from the global gSortFind slots, which
 * the tests fill and clear again.
 */
#include <QFile>
#include <gtest/gtest.h>

#include "core/data/M_SlotRecord.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Database.h"
#include "reports/ReportBuild.h"
#include "reports/ReportsFixture.h"
#include "reports/engine/ReportData.h"
#include "support/LabelDatabase.h"

namespace {

// `field` points at a ReportField local to the test, which must outlive the case.
struct DirectionCase {
    int section;
    const ReportField* field;
    QString value;
    QString printed;
};

struct LabelCase {
    int number;
    int mark;
};

struct RecordOptionCase {
    int option;
    QStringList ids;
};

// The Detail fields and their headings of a built report, in cell order.
struct BuiltCells {
    // The pointers lead into the field lists of the model. A rebuild or a Reset can move or remove
    // those fields, so collect the cells anew after each one.
    std::vector<const ReportField*> detail;
    std::vector<const ReportField*> headings;
};

BuiltCells Cells(const ReportModel& model)
{
    BuiltCells cells;
    for (const ReportField& field : model.Report.Sections[rptDetail].Fields)
        cells.detail.push_back(&field);
    for (const ReportField& field : model.Report.Sections[rptPageHeader].Fields) {
        // The page header mixes column headings with other fields; type 2, read from the field's
        // name, tells the headings apart.
        if (ReptFieldType(field.Name) == 2)
            cells.headings.push_back(&field);
    }
    return cells;
}

// Gives the lowest edge of the page header fields that are not column headings, or 0 without such
// fields. The first band of headings has to start there.
double OtherHeaderBottom(const ReportModel& model)
{
    double bottom = 0;
    for (const ReportField& field : model.Report.Sections[rptPageHeader].Fields) {
        if (ReptFieldType(field.Name) != 2)
            bottom = std::max(bottom, field.Top + field.Height);
    }
    return bottom;
}

void SetCell(ReportModel& model, int cell, const QString& heading, const QString& column)
{
    // Cells count from 0 across the bands, while columns within a band count from 1. With 8
    // columns, cell 9 is band 9 / 8 = 1, column 9 % 8 + 1 = 2.
    const int columns = model.Columns.ColumnsPerBand();
    model.Columns.SetText(cell / columns, cell % columns + 1, ReportColumnPart::Heading, heading);
    model.Columns.SetText(cell / columns, cell % columns + 1, ReportColumnPart::Field, column);
}

// Call this before SetCell, which splits its cell number by the current count of columns per band.
void SetPairs(ReportModel& model, int pairs, int columns) { model.Columns.Resize(pairs, columns); }

}  // namespace

using ReportBuildTest = ReportModelTest;

TEST_F(ReportBuildTest, CellsStandInBandsOfColumnsWithTheirHeadingsUnderThePageHeader)
{
    const ReportKindSettings kind = ReportKindSettingsOf(3, {}, {}, {});
    for (const int pairs : {1, 2}) {
        SCOPED_TRACE(pairs);
        model.Reset(definitionFile());
        SetPairs(model, pairs, 8);
        SetCell(model, 0, "ID", "[WIRPRTID]");
        if (pairs == 2)
            SetCell(model, 9, "Pair", "[WIRPRTCP]");
        ReportBuildLayout(model, kind);

        const BuiltCells cells = Cells(model);
        ASSERT_EQ(cells.detail.size(), size_t(8 * pairs));
        // Page header headings may outnumber the detail cells; only those that pair with a cell
        // are compared.
        ASSERT_GE(cells.headings.size(), cells.detail.size());
        const double w = model.Report.Layout.Width / 8;
        const double h0 = cells.detail[0]->Height;
        const double hp = cells.headings[0]->Height;
        const double b = OtherHeaderBottom(model);
        for (size_t i = 0; i < cells.detail.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_DOUBLE_EQ(cells.detail[i]->Width, w);
            EXPECT_DOUBLE_EQ(cells.detail[i]->Left, w * double(i % 8));
            EXPECT_DOUBLE_EQ(cells.headings[i]->Left, w * double(i % 8));
            // Bands follow each other at 1.2 times the height of a cell. Cell 9 of 8 columns
            // stands in the second band, so its heading is at 1.2 * hp below the other header
            // fields and one column width from the left.
            EXPECT_DOUBLE_EQ(cells.headings[i]->Top, double(i / 8) * hp * 1.2 + b);
            if (i > 0) {
                EXPECT_DOUBLE_EQ(cells.detail[i]->Top, double(i / 8) * h0 * 1.2);
            }
            EXPECT_TRUE(cells.detail[i]->Visible);
        }
        // A column in brackets makes a calculated field named after it.
        EXPECT_EQ(cells.detail[0]->Name, "[WIRPRTID]");
        EXPECT_TRUE(cells.detail[0]->Calculated);
        EXPECT_EQ(cells.headings[0]->Text, "ID");
        // A cell with no column or no heading is blank: named by its number, literal and empty.
        EXPECT_EQ(cells.detail[1]->Name, "C1");
        EXPECT_FALSE(cells.detail[1]->Calculated);
        EXPECT_EQ(cells.detail[1]->Text, "");
        // The tag counts cells from 1 with two digits while the name counts from 0, so the second
        // cell is C1 in one and D02 in the other.
        EXPECT_EQ(cells.detail[1]->Tag, "D02");
        if (pairs == 2) {
            EXPECT_EQ(cells.detail[9]->Name, "[WIRPRTCP]");
            EXPECT_EQ(cells.headings[9]->Text, "Pair");
        }
    }
}

TEST_F(ReportBuildTest, ARebuildReusesTrimsAndExtendsTheCellFieldsAndAddsTheGroupOnce)
{
    const ReportKindSettings kind = ReportKindSettingsOf(5, {}, {}, {});
    SetPairs(model, 2, 8);
    ReportBuildLayout(model, kind);
    EXPECT_EQ(Cells(model).detail.size(), 16u);
    // Taken after the first build, so it includes the 16 headings of that build.
    const size_t headerFields = model.Report.Sections[rptPageHeader].Fields.size();

    SetPairs(model, 1, 3);
    ReportBuildLayout(model, kind);
    EXPECT_EQ(Cells(model).detail.size(), 3u);
    // Going from 16 cells to 3 removes 13 headings and leaves the other header fields alone.
    // Growing to 4 cells below brings one back, hence 12.
    EXPECT_EQ(model.Report.Sections[rptPageHeader].Fields.size(), headerFields - 13);

    SetPairs(model, 1, 4);
    ReportBuildLayout(model, kind);
    EXPECT_EQ(Cells(model).detail.size(), 4u);
    EXPECT_EQ(model.Report.Sections[rptPageHeader].Fields.size(), headerFields - 12);
    // Three builds have run by now, and the group is still there only once.
    ASSERT_EQ(model.Report.Groups.size(), 1u);
    EXPECT_EQ(model.Report.Groups[0].Name, "G0");
    EXPECT_EQ(model.Report.Groups[0].GroupBy, "[DR]");
}

TEST_F(ReportBuildTest, TheDelimitedColumnsAreReadBandByBandSkippingEmptyFieldCells)
{
    SetPairs(model, 2, 3);
    SetCell(model, 0, "A", "[CID]");
    // The heading does not matter here: this cell has a column but no heading and is read, while
    // cell 5 has a heading but no column and is skipped. The brackets are dropped from the names.
    SetCell(model, 2, "", "[DR]");
    SetCell(model, 4, "B", "[RECT]");
    SetCell(model, 5, "C", "");
    EXPECT_EQ(ReportDataColumns(model), (std::vector<QString>{"CID", "DR", "RECT"}));
}

TEST(ReportQueryTest, KindsReadTheirSourceAndLabelsTheSlotsQueryWithTheRecordOption)
{
    const ReportKindSettings wiring = ReportKindSettingsOf(3, {}, {}, {});
    EXPECT_EQ(ReportQuery(3, wiring, rptRecordsNone, 0), "select * from TWIRPRTWIR");
    // A query given with the settings is returned as it is.
    EXPECT_EQ(ReportQuery(4, ReportKindSettingsOf(4, "select * from BDE where X = 1", {}, {}), rptRecordsNone, 0),
              "select * from BDE where X = 1");
    gSortFind[2].SelectText = "SELECT A.* FROM A ";
    gSortFind[2].OrderText = "ORDER BY LZZIN";
    const ReportKindSettings labels = ReportKindSettingsOf(0, {}, {}, {});
    // The query is the slot's select text, the filter on the marks and the slot's order text. The
    // two spaces before "where" come from the end of the select text and the start of the filter;
    // without a filter, the order text follows directly. The bound of -1 lets all three marks
    // through: -1, 1 and 2.
    EXPECT_EQ(ReportQuery(0, labels, rptRecordsAll, 2), "SELECT A.* FROM A  where A.LZZPF >= -1 ORDER BY LZZIN");
    EXPECT_EQ(ReportQuery(0, labels, rptRecordsSelection, 2),
              "SELECT A.* FROM A  where A.LZZPF = 2 or A.LZZPF = 1 ORDER BY LZZIN");
    EXPECT_EQ(ReportQuery(0, labels, rptRecordsCurrent, 2), "SELECT A.* FROM A  where A.LZZPF = 1 ORDER BY LZZIN");
    EXPECT_EQ(ReportQuery(0, labels, rptRecordsNone, 2), "SELECT A.* FROM A ORDER BY LZZIN");
    EXPECT_THROW(ReportQuery(0, labels, rptRecordsAll, 5), VbError);
    // The slots are global, so this one is emptied for the tests that follow.
    gSortFind[2] = {};
}

TEST(ReportDirectionTest, TheDirectionColumnOfTheDetailPrintsAsArrows)
{
    const auto hook = ReportPrintHook(ReportKindSettingsOf(5, {}, {}, {}));
    ASSERT_TRUE(hook);
    ReportField direction;
    direction.Name = "[DR]";
    ReportField other;
    other.Name = "[CID]";
    // Only the [DR] field in the Detail section is changed. A value other than 0, 1 or 2 prints as
    // a question mark, and the same field in the page header keeps its number.
    const DirectionCase cases[] = {{rptDetail, &direction, "0", "<->"}, {rptDetail, &direction, "1", "<--"},
                                   {rptDetail, &direction, "2", "-->"}, {rptDetail, &direction, "3", "?"},
                                   {rptDetail, &other, "1", "1"},       {rptPageHeader, &direction, "1", "1"}};
    for (const auto& c : cases) {
        QString text = c.value;
        hook(c.section, *c.field, text);
        EXPECT_EQ(text, c.printed) << c.value.toStdString();
    }
    // Kind 3 has no direction to draw, so its hook is empty and must be tested before it is
    // called.
    EXPECT_FALSE(ReportPrintHook(ReportKindSettingsOf(3, {}, {}, {})));
}

// Labels marked as the label view marks them: -1 all, 2 highlighted, 1 the current one.
class ReportSelectionTest : public LabelDatabaseTest {};

TEST_F(ReportSelectionTest, TheRecordOptionsReadTheSelectionMarksInTheSlotsSortOrder)
{
    const QString file = makeDatabase("Marks.CLD");
    try {
        // Lives only inside the try block, so the test has let go of its database pointer before
        // ReportWalkRecords opens the file by its path.
        const dao::DatabasePtr db = open("Marks.CLD");
        // Added out of number order, so the sorted result can only come from the slot's order
        // text.
        const LabelCase labels[] = {{5, -1}, {3, 2}, {4, 1}, {1, 2}, {2, -1}};
        for (const auto& label : labels)
            db->Execute("INSERT INTO A (LZZIN, LZZIC, LZZPF) VALUES (?, ?, ?)",
                        {label.number, "L" + QString::number(label.number), label.mark});
    } catch (const VbError& e) {
        FAIL() << e.Description.toStdString();
    }
    gSortFind[0].SelectText = "SELECT A.* FROM A ";
    gSortFind[0].OrderText = "ORDER BY LZZIN";
    const ReportKindSettings kind = ReportKindSettingsOf(0, {}, {}, {});
    // Marks are not exclusive between options: the current label L4, marked 1, also belongs to the
    // selection with L1 and L3, marked 2.
    const RecordOptionCase cases[] = {{rptRecordsAll, {"L1", "L2", "L3", "L4", "L5"}},
                                      {rptRecordsSelection, {"L1", "L3", "L4"}},
                                      {rptRecordsCurrent, {"L4"}}};
    for (const auto& c : cases) {
        std::unique_ptr<ReportDataSource> records;
        try {
            records = ReportWalkRecords(file, ReportQuery(0, kind, c.option, 0));
        } catch (const VbError& e) {
            FAIL() << e.Number << " " << e.Description.toStdString();
        }
        const int column = records->ColumnIndex("LZZIC");
        QStringList ids;
        for (int row = 0; row < records->RowCount(); ++row)
            ids << records->Value(row, column);
        EXPECT_EQ(ids, c.ids) << c.option;
    }
    gSortFind[0] = {};
}
