#pragma once
#include <QDialog>

class FlexGrid;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

// The program options: the databases loaded at start-up, backups, the defaults of new databases
// (cable ID, first view, grid look, signal flow, equipment colours), the label page sizes and
// print head position, and the beep and log settings.  It edits the program's option values;
// they reach the settings store when the program shuts down.  Close keeps every edit; the grid
// look and print head take effect as soon as they are clicked; page sizes are kept only by
// "Save changes".
class FM_Options : public QDialog {
    Q_OBJECT
public:
    explicit FM_Options(QWidget* parent = nullptr);
    ~FM_Options() override;

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* createAutoLoadPage();
    QWidget* createBackupPage();
    QWidget* createCableIDPage();
    QWidget* createDefaultsPage();
    QWidget* createPrintingPage();
    QWidget* createWarningsPage();
    void createButtons();

    void load();
    void loadCableID();
    void loadPageSizes();
    void chooseAutoLoad(int entry);
    void chooseEquipmentColours();
    void showEquipmentColours(qint32 back, qint32 fore);
    void editPageSize(int row, int col);
    void savePageSizes();
    void restoreDefaultPageSizes();
    void closePressed();

    QTabWidget* C1Tab_setup = nullptr;
    QLineEdit* txt_dbautoload[4] = {};
    QPushButton* cmd_autoload[4] = {};
    QPlainTextEdit* txt_BackSaveAs = nullptr;
    QCheckBox* Chk_BackSaveAs = nullptr;
    QLineEdit* Txt_Field[3] = {};
    QComboBox* Cmb_CIDn0 = nullptr;
    QComboBox* Cmb_CIDMode = nullptr;
    QComboBox* Cmb_DefaultView = nullptr;
    QCheckBox* Chk_GridMode[2] = {};
    QComboBox* cmb_defFlow = nullptr;
    QLabel* lbl_equipname = nullptr;
    QPushButton* cmd_EqColour = nullptr;
    FlexGrid* VSFG_PrtOpt = nullptr;
    QPushButton* cmd_prtopt[2] = {};
    QRadioButton* opt_prthead[2] = {};
    QComboBox* Cmb_Beeps = nullptr;
    QCheckBox* Chk_Options[2] = {};
    QPushButton* Cmd_Action[2] = {};

    qint32 equipBack_ = 0;
    qint32 equipFore_ = 0;
    bool loadRun_ = false;
};
