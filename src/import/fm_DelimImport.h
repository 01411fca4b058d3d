#pragma once
#include <QDialog>
#include <QStringList>
#include <vector>

class FlexGrid;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

// "Delimeted Import Setup": previews a text file, splits its lines by one delimiter or by a fixed
// width, and on Ok writes the split as a quoted comma-separated file in the data folder.  Its
// settings and results are the shared record gDelimImport, which it reads when shown and writes
// on Ok.
class fm_DelimImport : public QDialog {
    Q_OBJECT
public:
    explicit fm_DelimImport(QWidget* parent = nullptr);

    QLineEdit* txt_filename = nullptr;
    QTabWidget* C1Tab_Main = nullptr;
    QRadioButton* opt_delim0 = nullptr;  // "Delimited by:"
    QRadioButton* opt_delim1 = nullptr;  // "Fixed width:"
    QComboBox* cmb_delim0 = nullptr;     // the delimiter list
    QComboBox* cmb_delim1 = nullptr;     // the width list
    QLabel* lbl_count = nullptr;
    QPlainTextEdit* txt_preview = nullptr;
    FlexGrid* VSFG_Import = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdHelp = nullptr;

    // Shows the dialog modally over the file gDelimImport.I_UsrFileName; true when it ended
    // with Ok and its file was written.  A file that cannot be read as text is refused (the
    // failure reported) without the dialog.
    static bool run(QWidget* parent);

private:
    void takeSettings();
    void preview();
    void splitIntoGrid();
    void tabChanged(int page);
    void accept() override;
    qint32 currentMode() const;

    // Whether the file could be read as text.
    bool fileRead_ = false;
    QStringList lines_;
    std::vector<QStringList> split_;
    // Whether the grid holds a split made since the dialog was shown.
    bool splitDone_ = false;
};
