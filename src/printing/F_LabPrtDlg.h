#pragma once
#include <QDialog>
#include <QList>
#include <functional>
#include <memory>

#include "core/data/M_XFilePrt.h"
#include "layouts/LayLinePaint.h"
#include "printing/PaperPages.h"
#include "printing/PrintRun.h"

class LabelPrintSource;
class PrinterDevice;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

// The print dialog.  In print mode (IPBuffMode false) it prints the labels of a label window: the
// current, highlighted or all labels, copies of each and the warnings to give, spooled into the
// queue and their full pages printed.  In queue-viewer mode it shows the queue alone.  Both show
// the label printer, the page type with its picture and the queued labels on their slots; a
// queued label can be previewed and deleted, the printer and page type changed, the printer
// aligned and the queue flushed with its part page.  The dialog edits the working label-printer
// settings and commits them when it prints or flushes.
class F_LabPrtDlg : public QDialog {
    Q_OBJECT
public:
    // `source` is the label window printed from (none in queue-viewer mode); `highlightedCount`
    // the number of highlighted rows of a label grid, -1 for a window that is no grid.
    F_LabPrtDlg(LabelPrintSource* source, bool queueMode, qint32 highlightedCount, const PaperPages& paper,
                QWidget* parent = nullptr);
    ~F_LabPrtDlg() override;

    // The installed printers, and the device of one of them.  The system's by default.
    std::function<QList<InstalledPrinter>()> InstalledPrinters;
    std::function<std::unique_ptr<PrinterDevice>(const InstalledPrinter&)> OpenPrinter;

    LabelPrintSource* IRefForm = nullptr;
    bool IPBuffMode = false;

    QLabel* lbl_CurLabPrinter = nullptr;
    QGroupBox* Frm_LabSelect = nullptr;
    QRadioButton* Opt_Labs[3] = {};
    QLabel* Lbl_Copies = nullptr;
    QLineEdit* txt_NumCopies = nullptr;
    QGroupBox* Frm_Warnings = nullptr;
    QCheckBox* Chk_Status[2] = {};
    QPushButton* cmd_Actions[8] = {};
    QGroupBox* Frm_PageSetup = nullptr;
    QLabel* Lbl_PageSizeDesc = nullptr;
    QWidget* Pic_PBuff = nullptr;
    QLabel* Img_Paper = nullptr;
    QList<QLabel*> Img_Label;
    QLabel* Lbl_PageSizeHelp = nullptr;
    QLabel* lbl_QueCount = nullptr;
    QWidget* Pic_LabPvw = nullptr;

    // Looks for the working settings' printer among the installed ones, asking the user to
    // confirm one when it is missing, and makes it the current printer.
    bool CheckPrinter();
    // Shows the page type's picture and the queued labels on their slots.
    bool BufferDisplay();
    // Picks the queued label of picture `n` and previews it.
    void Img_Label_Click(int n);
    // Deletes the queued label of picture `slot` with its layout.
    bool QueueLabelDelete(int slot);
    // The page type chosen from the page-type menu.
    void PageTypeChosen(qint16 pageType);
    // The page types the page-type menu offers: bit t for page type t.
    static qint32 PageTypeMask();
    // The queued label being previewed.
    const LayLabel* PreviewedLabel() const { return previewShown_ ? &preview_ : nullptr; }
    // The spool or flush the dialog started.
    const PrintRun& printRun() const { return run_; }

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createPrinterAndSelection();
    void createPageSetup();
    void createCommands();
    void formLoad();
    void firstActivation();
    void optionClicked(int i);
    void commandClicked(int i);
    void printClicked();
    void printerClicked();
    void alignClicked();
    void pageTypeClicked();
    void flushClicked();
    void closeClicked();
    // The buttons as they stand when no print runs.
    void endCommand();
    void clearQueuePictures();
    bool loadPreview(qint32 key);
    void paintPreview();

    PaperPages paper_;
    qint32 highlightedCount_ = -1;
    bool activated_ = false;
    qint32 selectedSlot_ = -1;
    LayLabel preview_;
    PrintRun run_;
    bool previewShown_ = false;
};

// Copies as the copies box gives them: the number rounded, halves to the even neighbour.  False
// for a text that is no number.
bool CopiesFromText(const QString& text, qint16& copies);
