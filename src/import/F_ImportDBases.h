#pragma once
#include <QPointer>
#include <memory>
#include <optional>
#include <vector>

#include "core/ChildWindow.h"
#include "import/ImportMapping.h"
#include "import/ImportRun.h"
#include "import/ImportSource.h"

class ChildMenuStates;
class DBGrid;
class DataControl;
class FlexGrid;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

// "Import Vosta Labels from various formats": loads a text, spreadsheet or comma-separated file,
// stages one of its tables in a preview grid where the user assigns source columns to label
// fields, and on its second page maps every label field and imports the chosen records as new
// labels of an open database or the Temp Store.  One window at most.
class F_ImportDBases : public ChildWindow {
    Q_OBJECT
public:
    F_ImportDBases();
    ~F_ImportDBases() override;

    QSize sizeHint() const override;
    void SetMenuBar() override;
    bool NI_CMds(qint16 showMenu) override;

    // Page 0: the source.
    QFrame* SSPan_Tab0 = nullptr;
    QLabel* lbl_DBName = nullptr;
    QPushButton* Cmd_DBOpen = nullptr;
    QComboBox* cmb_DBTables = nullptr;
    DataControl* Dat_ExtDBase = nullptr;
    DBGrid* TDBG_ExtDBase = nullptr;
    QPushButton* cmd_Option = nullptr;
    QFrame* SSPan_CLFields = nullptr;
    QListWidget* Lst_CLFields = nullptr;
    QPushButton* Cmd_TDBGScroll[5] = {};
    // Page 1: the mapping.
    QFrame* SSPan_Tab1 = nullptr;
    FlexGrid* TDBG_Defaults = nullptr;
    QRadioButton* Opt_Recs0 = nullptr;  // "All Records"
    QRadioButton* Opt_Recs1 = nullptr;  // "Highlighted Records"
    QListWidget* Lst_ImpDest = nullptr;
    QCheckBox* chk_ImportDoUnique = nullptr;
    QPushButton* cmd_action0 = nullptr;  // "Import Records"
    QPushButton* cmd_help[2] = {};
    // The bottom bar.
    QFrame* SSPan_TBar = nullptr;
    QPushButton* cmd_action1 = nullptr;  // "<<  Previous"
    QPushButton* cmd_action2 = nullptr;  // "Next >>"

    qint16 ImportSourceKind = 0;
    std::vector<ImportTableEntry> ImportTableList;
    MappingTable Mapping;
    std::vector<ColumnAssignment> ColumnAssignments;

    // "Load File".
    void Cmd_DBOpen_Click();
    // Stages the table chosen in cmb_DBTables, read again from the file and taken by its name; a
    // file whose tables changed since they were listed is said and listed again.
    void cmb_DBTables_Click();
    void ImpDestListFill();
    void ColumnButtonPlace();
    void Lst_CLFields_DblClick();
    void NextPage();
    void PreviousPage();
    void TDBG_Defaults_ButtonClick();
    // The import run with its checks and confirmation.
    void excellimport();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildSourcePage();
    void buildFieldPanel();
    void buildMappingPage();
    void buildBottomBar();
    void closeSource();
    void unloadSource();
    void listTables(const std::vector<SheetTable>& tables);
    bool listShows(const std::vector<SheetTable>& tables) const;
    void showTable(const SheetTable& table);
    void showMappingRow(int row);
    void setColumnHeading(int column);
    void fieldPanelToggle();
    void fitFieldPanel();
    void stepColumn(int step);
    bool typingRefused(int row);
    void mappingKeyPress(int row, int col, int& keyAscii);
    void mappingEdited(int row, int col);
    ImportRecordStream recordsToImport();

    ChildMenuStates* states_ = nullptr;
    // The file the tables were read from: the window keeps their names and sizes, not their rows.
    QString sourceFile_;
    // The chosen table's records, which the preview shows and the run reads.
    ImportSource source_;
    int clickedColumn_ = -1;
    QColor headingBack_;
};
