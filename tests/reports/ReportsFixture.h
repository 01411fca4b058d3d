#pragma once
#include "core/data/M_System.h"
#include "reports/ReportModel.h"
#include "support/ProgramFolder.h"

// A fresh program folder with the shipped report definition, and a model reset to a new report.
class ReportModelTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        model.Reset(definitionFile());
        model.RptTemplateVersion = 1;
    }
    static QString definitionFile() { return SysAppFile("SorvatQZF2011_rpt15.xml"); }

    ReportField& tagged(const QString& tag)
    {
        int section = 0;
        int index = 0;
        EXPECT_TRUE(model.FindReportTag(tag, section, index)) << tag.toStdString();
        return *model.Field(section, index);
    }
    int sectionOf(const QString& tag) const
    {
        int section = -1;
        int index = 0;
        model.FindReportTag(tag, section, index);
        return section;
    }

    ReportModel model;
};
