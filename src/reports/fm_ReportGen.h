#pragma once
#include <QDialog>
#include <array>
#include <functional>
#include <memory>

#include "reports/ReportKinds.h"
#include "reports/ReportModel.h"

class FlexGrid;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLayout;
class QListWidget;
class QPlainTextEdit;
class QPrinter;
class ReportDataSource;
class ReportPreview;
class ReportRenderer;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolBar;
class ReportRefForm;
class ReportToolButton;

// The report generator: choose a report template of the report kind and the page set-up (tab 0),
// design the report (tab 1), preview, print and export it (tab 2).
class fm_ReportGen : public QDialog {
    Q_OBJECT
public:
    explicit fm_ReportGen(QWidget* parent = nullptr);
    ~fm_ReportGen() override;

    // Set by the caller before the window is shown.
    qint16 IRPT_Type = 0;
    QString IRPT_DBName;
    QString IRPT_Title;
    QString IRPT_TopText;
    QString IRPT_MidTxt;
    QString IRPT_PageHdrTxt;
    QString IRPT_Select_SQL;
    ReportRefForm* IRPT_RefForm = nullptr;

    const ReportModel& model() const { return model_; }
    const ReportKindSettings& kindSettings() const { return kind_; }

    // Toolbar buttons by key: "TB_OPEN", "TB_EDIT", "TB_SAVE", "TB_HELP".
    void tbar_main_ButtonClick(const QString& key);

    // Mode 0 previews the built report, mode 1 exports it; any other mode only shows the Export
    // button.  False when nothing was previewed or written.
    bool ReportShow(qint32 mode);
    // The records of the last build (none before the first).
    const ReportDataSource* records() const { return records_.get(); }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void done(int result) override;
    void changeEvent(QEvent* event) override;

private:
    void buildWindow();
    QWidget* buildSelectPage();
    QWidget* buildDesignerPage();
    QWidget* buildPreviewPage();
    QBoxLayout* buildPreviewCommands(QWidget* page);
    QGroupBox* buildSectionsBox();
    QLayout* buildFieldList();
    QLayout* buildFieldEditors();
    QPlainTextEdit* buildUserTextBox();
    QLayout* buildOptionButtons();
    FlexGrid* buildLayoutGrid();
    QLayout* buildDetailButtons();

    void Form_Load();
    void Form_Resize();
    void LoadKindSettings();
    void FillPageLists();
    bool LoadReportBox();
    void SelectReportEntry(int row);
    bool ReportSave();
    void SaveOnClose();

    void lst_reports_Click();
    bool SaveBeforeLeaving();
    void LoadChosenReport(int itemData, const QString& entryText);
    void ApplyCallerTexts(bool keepTemplateTexts);
    void ShowPageChoices();
    void FillAspectList();
    void cmb_page_data_Click(int index);
    void C1Tab_Main_Click();
    void C1Tab_Main_Switch(int tab);
    void cmd_Option_Click(int index);
    void cmd_det_opt_Click(int index);
    bool EditColumnFormat(int index, int band, int col);
    void ShowColumns(int band, int col);
    void ShowAllColumns();
    void ShowColumn(int band, int col);
    void FitDesignerGrid();
    void SelectDesignerCell(int row, int col);
    void Chk_Graphic_Resize_Click();
    void cmb_Graphic_Aspect_Click();
    RptImage* chosenImage();
    void VSFG_Layout_BeforeEdit(int row, int col);
    void VSFG_Layout_ComboCloseUp(int row, int col);
    void VSFG_Layout_AfterEdit(int row, int col);
    void BuildReport();
    int RecordOption() const;
    std::unique_ptr<ReportRenderer> MakeRenderer(const ReportDefinition& report, const ReportDataSource& records) const;
    std::unique_ptr<ReportDataSource> ExportRecords() const;
    void RenderPreviewed(const std::function<void(ReportRenderer&)>& render);
    // Reads the previewed records again when the file changed since they were read, and counts
    // the preview's pages again, keeping the page shown where the report still reaches it.
    void FollowFileChanges();
    void ShowPreviewPages();
    void ShowPreviewPage();
    void PrintReport();
    bool ReportExport();
    bool ExportDelimited(int kind, const QString& path);

    void cmd_setup_click(int index);
    void Chk_Sections_Click(int index);
    void Lst_Fields_Click();
    void chk_Fld_Visible_Click();
    void txt_field_user_data_Change();
    bool GetXMLRptFields(QListWidget* list, int section, int index);
    void HideAllFieldData(bool hide);
    ReportField* chosenField();

    ReportModel model_;
    ReportKindSettings kind_;
    qint32 RptExportIdx = 0;
    qint32 LayoutColWidth = 0;
    bool loaded_ = false;
    QString loadedEntry_;

    QToolBar* tbar_main = nullptr;
    QTabWidget* C1Tab_Main = nullptr;
    QListWidget* lst_reports = nullptr;
    QGroupBox* Frm_SelectRecs = nullptr;
    std::array<QRadioButton*, 3> Opt_Select_Recs{};
    std::array<QComboBox*, PageListCount> cmb_page_data{};
    std::array<QCheckBox*, 5> Chk_Sections{};
    std::array<QPushButton*, 5> cmd_Setup{};
    QLabel* lbl_Report_Sections = nullptr;
    QListWidget* Lst_Fields = nullptr;
    QCheckBox* chk_Fld_Visible = nullptr;
    QPlainTextEdit* txt_field_user_data = nullptr;
    std::array<QPushButton*, 5> cmd_Option{};
    QComboBox* cmb_Graphic_Aspect = nullptr;
    QCheckBox* Chk_Graphic_Resize = nullptr;
    FlexGrid* VSFG_Layout = nullptr;
    std::array<QPushButton*, 6> cmd_det_opt{};
    std::unique_ptr<QPrinter> printer_;
    ReportPreview* VSPrt_Report = nullptr;
    QLabel* Lbl_PreviewPage = nullptr;
    std::unique_ptr<ReportDataSource> records_;
    QString query_;  // what records_ were read with
    // The report as it was built, which the preview shows, and its renderer over records_, made
    // at the first page previewed.
    ReportDefinition previewed_;
    std::unique_ptr<ReportRenderer> renderer_;
    bool building_ = false;
    bool printing_ = false;  // the preview's renderer is printing
    bool exporting_ = false;
    std::array<ReportToolButton*, 2> Prt_CustTBarPic{};
};
