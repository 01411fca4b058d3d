#pragma once
#include <QDialog>
#include <QImage>
#include <array>
#include <functional>

#include "platform/dao/Recordset.h"
#include "platform/vb/VbError.h"

class DataControl;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QLineEdit;
class QPushButton;
class QTabBar;
class QTabWidget;
class QToolButton;
class BoundField;

// What the block designer lends the library viewer: the members the viewer reads and sets, and
// the marking of placed blocks whose library block is deleted.
struct BlockViewerHost {
    // The block taken: its picture, name and key.  The key is also the block to select when the
    // list is built, a block just loaded, or -1 after a failed toolbar command.
    QImage Img_NewBlock;
    QString NewBlockName;
    qint32 NewBlockPC = -1;
    // The library tab to show first (1 user, 2 system; -1 the default) and the one last shown.
    qint16 NewLastLib = -1;
    // The folder the bitmap dialog opens in, and the folder of the bitmap last loaded.
    QString NewLastDir;
    std::function<void(const QString& blockName)> XMarkBlkDeleted;
};

// The block library viewer: the blocks of the user library or of the system library as a sorted
// list of names with the picture and information of the selected one.  On the user library it
// loads a bitmap file as a new block, deletes a block and edits a block's information; of any
// block it stores a mirrored or turned copy as a new user block.
class FM_BlockView : public QDialog {
    Q_OBJECT
public:
    explicit FM_BlockView(QWidget* owner);
    ~FM_BlockView() override;

    // In.
    BlockViewerHost* IRefForm = nullptr;
    dao::RecordsetPtr IUTplRs;
    dao::RecordsetPtr ISTplRs;
    // Out.
    bool OCancel = true;
    bool OUsrElem = true;
    bool OChanges = false;

    // The toolbar: load, properties, delete, help, transformed copy.
    std::array<QToolButton*, 5> Img_TBar{};
    QTabBar* TabStp_Libs;
    QListWidget* Lst_BlockSel;
    QPushButton* Cmd_Action0;
    QLabel* Pic_Block;
    DataControl* Dat_BlockSel;
    QWidget* SSPan_Props;
    QTabWidget* SSTab_Props;
    QLineEdit* txt_UsrBlockName;
    QPlainTextEdit* Txt_BlockInfo;
    QPlainTextEdit* txt_help;
    QPushButton* Cmd_Action1;

    // The largest bitmap file taken as a block, in bytes.
    static constexpr qint64 kMaxBitmapBytes = 32768;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void createToolbar();
    void createProperties();
    void Form_Activate();
    void TabStp_Libs_Click();
    void RebuildList();
    void KeepEditedInfo();
    void Lst_BlockSel_Click();
    void BlockControlsShow(bool on);
    void TakeBlock();
    void Cmd_Action_Click(int index);
    void Img_TBar_MouseUp(int index);
    void ShowPropertiesTab(int tab);
    void LoadBitmapCommand();
    bool LoadBitMapFile();
    void DeleteBlock();
    void TransformedCopy();
    bool InfoKeyPassed();
    void Dat_BlockSel_Error(const VbError& error, int& response);
    bool UserLibraryShown() const;
    // Shows the recordset's row of the key in the bound controls; false when there is none.
    bool FindBlock(qint32 key);
    void LibraryChanged();

    QString bitmapPath_;
    QString blockName_;
    bool activated_ = false;
    BoundField* infoField_ = nullptr;
};
