#pragma once
#include <QStringList>

#include "core/ChildWindow.h"

class ChildMenuStates;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// "Import Vosta Labels - Vosta Labels® Distribution Format (CLD-DF)": reads a distribution file,
// shows its header, and on request adds its labels to the Temp Store.  One window at most.
class F_ImportCLDF : public ChildWindow {
    Q_OBJECT
public:
    F_ImportCLDF();
    ~F_ImportCLDF() override;

    QSize sizeHint() const override;
    void SetMenuBar() override;
    bool NI_CMds(qint16 showMenu) override;

    QLabel* Lbl_ImportFile = nullptr;
    QPushButton* Cmd_Action[3] = {};  // "File...", "&Import Data", "&Close"
    QPlainTextEdit* Txt_Status = nullptr;

    // Asks for a file and reads its lines; true when a file was read.
    bool LoadLDFFile();
    // Adds the labels of the loaded lines to the Temp Store and says how it went.
    void ImportData();

private:
    void appendStatus(const QString& text);

    ChildMenuStates* states_ = nullptr;
    QStringList lines_;
    QString rememberedPath_;
};
