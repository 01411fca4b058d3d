/*
 * Lets the user print labels from a record source, or look after the queue of labels waiting for a
 * page to fill. The first show copies the saved settings into a working set, which the controls
 * change; this code copies them back only when a print or a flush starts. Button clicks pass
 * through one dispatcher that logs exceptions and resets the controls. A print spools the source's
 * labels, then flushes the queue. After whatever changes the queue or the page type, the page
 * picture is rebuilt from the queue table, and a label picture's position in that list is its slot
 * on the page.
 */
#include "printing/F_LabPrtDlg.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include "core/data/M_DBTransaction.h"
#include "core/data/M_ErrorLog.h"
#include "core/M_Help.h"
#include "core/M_PopupMenus.h"
#include "core/data/M_SlotRecord.h"
#include "core/M_XScreen.h"
#include "core/M_XPrinters.h"
#include "labelrows/M_NewLabels.h"
#include "layouts/LayLabelRead.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/print/PrinterDevice.h"
#include "platform/prompts/Prompts.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Yields.h"
#include "printing/DialogGeometry.h"
#include "platform/vb/VbConvert.h"
#include "printing/FM_LabPrtOptions.h"
#include "printing/LabelPrintSource.h"
#include "printing/M_LabFlush.h"
#include "printing/M_LabPage.h"
#include "printing/M_LabPrinter.h"
#include "printing/M_LabSpool.h"
#include "printing/fm_prtselect.h"
#include "platform/prompts/UserAction.h"

namespace {

constexpr qint16 kHelpTopicPrint = 18;
constexpr int kFormWidth = 9360;
constexpr int kFormHeight = 6720;
// PageTypeMask has one bit for each page type, so its "everything" value of 255 goes with the
// eight types here.
constexpr int kPageTypes = 8;
constexpr int kLastPageType = kPageTypes - 1;

// The values index cmd_Actions and the design table in createCommands, and commandClicked switches
// on them, so the order must be the same in all three.
enum Command { Print, Help, Close, Printer, Align, Delete, PageType, Flush };

// The queued label's columns drawn by each layout element; the others are drawn empty.
const char* const kPreviewColumns[LayElementCount] = {nullptr, "LZZAD", "LZZAC", "LZZAA", nullptr, nullptr, nullptr,
                                                      "LZZBD", "LZZBC", "LZZBA", "LZZIC", "LZZC1", "LZZC2", "LZZC3",
                                                      "LZZC4", "LZZC5", "LZZDA", "LZZTI", "LZZCT", "LZZCL"};

// A white box that paints what its owner draws.
class PaintedBox : public QWidget {
public:
    PaintedBox(QWidget* parent, std::function<void()> paint) : QWidget(parent), paint_(std::move(paint))
    {
        // Without this the palette's window colour would not be filled in before paintEvent, and
        // the box would show its parent's background.
        setAutoFillBackground(true);
        QPalette colours = palette();
        colours.setColor(QPalette::Window, Qt::white);
        setPalette(colours);
    }

protected:
    void paintEvent(QPaintEvent*) override { paint_(); }

private:
    std::function<void()> paint_;
};

// The label printer writing PDF files from `path`, named as its device names itself.
InstalledPrinter PdfPrinter(const QString& path)
{
    // The port holds the whole path and the device name only its last part: "out/labels.pdf" is
    // named "labels.pdf" and has "out/labels.pdf" as its port.
    return {QFileInfo(path).fileName(), QString::fromLatin1(QtPrinterDevice::kPdfDriverName), path};
}

bool IsPdfPrinter(const QString& driverName, const QString& port)
{
    return driverName == QLatin1String(QtPrinterDevice::kPdfDriverName) && !port.isEmpty();
}

std::unique_ptr<PrinterDevice> OpenQtPrinter(const InstalledPrinter& printer)
{
    if (IsPdfPrinter(printer.DriverName, printer.Port))
        return QtPrinterDevice::PdfFile(printer.Port);
    return QtPrinterDevice::SystemPrinter(printer.DeviceName);
}

// The page-length limit of the current printer in thousandths of a millimetre: its shortest
// page less 2 mm; false when it names none.
bool PageLengthLimit(double& limit)
{
    double minimum = 0;
    if (!PrinterMinPageSize(minimum))
        return false;
    // Going by the limit's units, a shortest page of 50 mm gives 48000. The caller's variable is
    // written only on the way to returning true.
    limit = Forms_MMDiffToUnits(minimum, 2);
    return true;
}

// The copies box's text for the working copies: 2 when they are none.
QString CopiesShown(qint16 copies) { return copies > 0 ? QString::number(copies) : QStringLiteral("2"); }

}  // namespace

// Leaves `copies` alone when the text is no number. An exception from CInt goes on to the caller,
// so printClicked calls this inside its try block.
bool CopiesFromText(const QString& text, qint16& copies)
{
    if (!IsNumeric(text))
        return false;
    copies = CInt(text);
    return true;
}

// `source` is null in queue mode, and a negative `highlightedCount` means that no count was given.
// The listing and opening of printers go through two members set here, which CheckPrinter first
// calls when the dialog is shown. formLoad comes last because it hides and relabels widgets that
// the create methods make, and createCommands needs the page setup frame as a parent.
F_LabPrtDlg::F_LabPrtDlg(LabelPrintSource* source, bool queueMode, qint32 highlightedCount, const PaperPages& paper,
                         QWidget* parent)
    : QDialog(parent),
      InstalledPrinters(XInstalledPrinters),
      OpenPrinter(OpenQtPrinter),
      IRefForm(source),
      IPBuffMode(queueMode),
      paper_(paper),
      highlightedCount_(highlightedCount)
{
    setWindowTitle("Print Vosta Labels");
    // The title bar gets no close button, which leaves the Close button and Esc as the user's ways
    // out, both through closeClicked.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(TwipsToPixelsX(kFormWidth), TwipsToPixelsY(kFormHeight));
    createPrinterAndSelection();
    createPageSetup();
    createCommands();
    formLoad();
}

F_LabPrtDlg::~F_LabPrtDlg() = default;

void F_LabPrtDlg::createPrinterAndSelection()
{
    lbl_CurLabPrinter = new QLabel("....", this);
    lbl_CurLabPrinter->setObjectName("lbl_CurLabPrinter");
    lbl_CurLabPrinter->setToolTip("Current Label Printer");
    SetGeometryTwips(lbl_CurLabPrinter, 120, 150, 8500, 285);

    Frm_LabSelect = new QGroupBox("Vosta Labels to print", this);
    Frm_LabSelect->setToolTip("Select Vosta Labels to Print");
    SetGeometryTwips(Frm_LabSelect, 120, 600, 4200, 1365);
    const char* captions[3] = {"&All", "&Selected/Highlighted", "&Current"};
    for (int i = 0; i < 3; ++i) {
        Opt_Labs[i] = new QRadioButton(captions[i], Frm_LabSelect);
        Opt_Labs[i]->setObjectName(QString("Opt_Labs_%1").arg(i));
        SetGeometryTwips(Opt_Labs[i], 240, 300 + i * 330, 3800, 300);
        // `clicked` does not fire on setChecked, so firstActivation has to call optionClicked
        // itself after choosing a button.
        connect(Opt_Labs[i], &QRadioButton::clicked, this, [this, i] { optionClicked(i); });
    }

    Lbl_Copies = new QLabel("Number of EACH Vosta Label to Print:", this);
    SetGeometryTwips(Lbl_Copies, 120, 2115, 3480, 285);
    txt_NumCopies = new QLineEdit("2", this);
    txt_NumCopies->setObjectName("txt_NumCopies");
    txt_NumCopies->setMaxLength(3);
    txt_NumCopies->setToolTip("Number of Vosta Labels to Print");
    SetGeometryTwips(txt_NumCopies, 3660, 2070, 660, 345);

    Frm_Warnings = new QGroupBox("Warn User if:", this);
    Frm_Warnings->setToolTip("Prompt User if following occur");
    SetGeometryTwips(Frm_Warnings, 120, 2595, 4200, 1035);
    const char* warnings[2] = {"Vosta Label Colour Changes", "Vosta Label Size Changes"};
    for (int i = 0; i < 2; ++i) {
        Chk_Status[i] = new QCheckBox(warnings[i], Frm_Warnings);
        Chk_Status[i]->setObjectName(QString("Chk_Status_%1").arg(i));
        SetGeometryTwips(Chk_Status[i], 240, 300 + i * 330, 3800, 300);
        // `toggled` fires on setChecked too; when firstActivation ticks a box, this writes back
        // the value it was just given.
        connect(Chk_Status[i], &QCheckBox::toggled, this,
                [i](bool on) { (i == 0 ? gLabPrtWork.ColourWarn : gLabPrtWork.SizeWarn) = on; });
    }
}

void F_LabPrtDlg::createPageSetup()
{
    Frm_PageSetup = new QGroupBox("Print Queue/Page Size", this);
    Frm_PageSetup->setToolTip("Setup the Print Queue/Page Size");
    SetGeometryTwips(Frm_PageSetup, 4440, 600, 4800, 5400);

    Lbl_PageSizeDesc = new QLabel(Frm_PageSetup);
    Lbl_PageSizeDesc->setObjectName("Lbl_PageSizeDesc");
    Lbl_PageSizeDesc->setAutoFillBackground(true);
    Lbl_PageSizeDesc->setStyleSheet("QLabel { background: white; }");
    Lbl_PageSizeDesc->setToolTip("Current Page Size");
    Lbl_PageSizeDesc->setWordWrap(true);
    Lbl_PageSizeDesc->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetGeometryTwips(Lbl_PageSizeDesc, 120, 255, 4000, 555);

    // The page picture and the label pictures are all children of this widget, so BufferDisplay
    // can place labels by adding their offsets to the page picture's position.
    Pic_PBuff = new QWidget(Frm_PageSetup);
    Pic_PBuff->setObjectName("Pic_PBuff");
    SetGeometryTwips(Pic_PBuff, 120, 840, 2265, 3165);
    Img_Paper = new QLabel(Pic_PBuff);
    Img_Paper->setObjectName("Img_Paper");
    Img_Paper->setToolTip("Page Layout used to Print Vosta Labels");
    // Only the height set here lasts: BufferDisplay keeps y and works out x afresh for each page
    // picture.
    Img_Paper->move(0, TwipsToPixelsY(90));
    Img_Paper->hide();

    Lbl_PageSizeHelp = new QLabel(Frm_PageSetup);
    Lbl_PageSizeHelp->setObjectName("Lbl_PageSizeHelp");
    Lbl_PageSizeHelp->setAlignment(Qt::AlignCenter);
    Lbl_PageSizeHelp->setWordWrap(true);
    Lbl_PageSizeHelp->setToolTip("Approximate Page dimensions");
    SetGeometryTwips(Lbl_PageSizeHelp, 120, 4050, 2265, 480);
    lbl_QueCount = new QLabel("....", Frm_PageSetup);
    lbl_QueCount->setObjectName("lbl_QueCount");
    lbl_QueCount->setAlignment(Qt::AlignCenter);
    lbl_QueCount->setToolTip("Print Queue Status");
    SetGeometryTwips(lbl_QueCount, 120, 4710, 4560, 285);

    Pic_LabPvw = new PaintedBox(Frm_PageSetup, [this] { paintPreview(); });
    Pic_LabPvw->setObjectName("Pic_LabPvw");
    SetGeometryTwips(Pic_LabPvw, 2520, 2220, 2160, 2400);
    Pic_LabPvw->hide();
}

void F_LabPrtDlg::createCommands()
{
    struct Design {
        const char* caption;
        const char* tip;
        QWidget* parent;
        QRect twips;
    };
    // Entry i becomes cmd_Actions[i]. The rectangles are left, top, width and height in twips,
    // relative to the entry's own parent.
    const Design designs[8] = {
        {"Print", "Start Printing Vosta Labels", this, {120, 6150, 1215, 375}},
        {"Help", "", this, {1455, 6150, 1215, 375}},
        {"&Close", "", this, {2790, 6150, 1215, 375}},
        {"...", "Select Vosta Label Printer", this, {8700, 105, 540, 375}},
        {"Align Printer", "Print Alignment Pattern on Printer", Frm_PageSetup, {2520, 840, 2160, 375}},
        {"Delete Vosta Label",
         "Delete Highlighted Vosta Label From Print Queue",
         Frm_PageSetup,
         {2520, 1290, 2160, 375}},
        {"....", "Select Another Page Size", Frm_PageSetup, {4200, 270, 480, 345}},
        {"Flush Print Queue", "Print any Labels left in Print Queue", Frm_PageSetup, {2520, 1740, 2160, 375}},
    };
    for (int i = 0; i < 8; ++i) {
        cmd_Actions[i] = new QPushButton(designs[i].caption, designs[i].parent);
        cmd_Actions[i]->setObjectName(QString("cmd_Actions_%1").arg(i));
        cmd_Actions[i]->setToolTip(designs[i].tip);
        // With auto-default off, Enter goes to the dialog's default button, Close, and not to the
        // button that has the focus, so it cannot start a print or a delete by accident.
        cmd_Actions[i]->setAutoDefault(false);
        const QRect& r = designs[i].twips;
        SetGeometryTwips(cmd_Actions[i], r.left(), r.top(), r.width(), r.height());
        connect(cmd_Actions[i], &QPushButton::clicked, this, [this, i] { commandClicked(i); });
    }
    cmd_Actions[Close]->setDefault(true);
    // Print appears and Align is enabled once CheckPrinter has a printer open; Delete waits until
    // a label of the queue is clicked.
    cmd_Actions[Print]->hide();
    cmd_Actions[Align]->setEnabled(false);
    cmd_Actions[Delete]->setEnabled(false);
}

void F_LabPrtDlg::formLoad()
{
    XFormCentre(this);
    activated_ = false;
    if (IPBuffMode) {
        setWindowTitle("Vosta Labels Print Queue");
        for (QWidget* hidden : {static_cast<QWidget*>(Frm_LabSelect), static_cast<QWidget*>(Frm_Warnings),
                                static_cast<QWidget*>(txt_NumCopies), static_cast<QWidget*>(Lbl_Copies),
                                static_cast<QWidget*>(cmd_Actions[Print])})
            hidden->hide();
        // Queue mode has no record source, so nothing below this point applies to it.
        return;
    }
    if (!IRefForm)
        return;
    setWindowTitle(windowTitle() + " from " + IRefForm->Caption());
    // A count of 0 is still shown, as "(0)"; only a negative one leaves the caption alone.
    if (highlightedCount_ >= 0)
        Opt_Labs[1]->setText(Opt_Labs[1]->text() + " (" + QString::number(highlightedCount_) + ")");
}

void F_LabPrtDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Later shows of the same dialog skip the set-up, so they keep the user's working settings.
    if (!activated_)
        firstActivation();
}

void F_LabPrtDlg::firstActivation()
{
    activated_ = true;
    // Must come before CheckPrinter and BufferDisplay, which both read the working settings for
    // the printer and the page type.
    gLabPrtWork = gLabPrtSaved;
    CheckPrinter();
    BufferDisplay();
    Chk_Status[0]->setChecked(gLabPrtWork.ColourWarn);
    Chk_Status[1]->setChecked(gLabPrtWork.SizeWarn);
    if (IPBuffMode || !IRefForm)
        return;
    Opt_Labs[2]->setEnabled(!IRefForm->RecsNone());
    Opt_Labs[1]->setEnabled(IRefForm->RsHasSelected());
    txt_NumCopies->setText(CopiesShown(gLabPrtWork.Copies));
    // Highlighted records win over the saved mode. Without them, saved mode 2 chooses "All" and
    // any other mode "Current": a saved mode of 1 with nothing highlighted therefore gives button
    // 2.
    const int chosen = IRefForm->RsHasSelected() ? 1 : gLabPrtWork.SelectMode == 2 ? 0 : 2;
    Opt_Labs[chosen]->setChecked(true);
    optionClicked(chosen);
}

void F_LabPrtDlg::optionClicked(int i)
{
    for (QRadioButton* option : Opt_Labs) {
        option->setStyleSheet(QString());
        QFont font = option->font();
        font.setBold(false);
        option->setFont(font);
    }
    // Buttons run All, Selected, Current while the modes run 2, 1, 0, so button 0 stores mode 2.
    // firstActivation relies on the same mapping when it reads the saved mode.
    constexpr qint16 kModes[3] = {2, 1, 0};
    gLabPrtWork.SelectMode = kModes[i];
    // Only "All" is marked in red and bold. The loop above has cleared the marking from the
    // buttons first, so it goes away when another one is chosen.
    if (i == 0) {
        Opt_Labs[0]->setStyleSheet("QRadioButton { color: rgb(255, 0, 0); }");
        QFont font = Opt_Labs[0]->font();
        font.setBold(true);
        Opt_Labs[0]->setFont(font);
    }
}

// Print and Close return without the endCommand at the bottom. printClicked calls it itself
// wherever it gives up, and a Close during a run must not unlock the controls while that run is
// still finishing. After an exception endCommand does run, whichever command failed.
void F_LabPrtDlg::commandClicked(int i)
{
    try {
        switch (i) {
        case Print:
            printClicked();
            return;
        case Help:
            HelpShowTopic(kHelpTopicPrint);
            break;
        case Close:
            closeClicked();
            return;
        case Printer:
            printerClicked();
            break;
        case Align:
            alignClicked();
            break;
        case Delete:
            SetBusyPointer(true);
            QueueLabelDelete(selectedSlot_);
            // The deleted label's picture is still on the page until this rebuild, which also
            // moves the later labels up: with slot 1 gone, the label of slot 2 is drawn in slot 1.
            BufferDisplay();
            break;
        case PageType:
            pageTypeClicked();
            break;
        case Flush:
            flushClicked();
            break;
        default:
            break;
        }
    } catch (const std::exception& error) {
        ELogTrapped(error, "Cmd_Actions_Click f_labprtdlg");
    }
    endCommand();
}

// Undoes the locking that printClicked does before a run; for the other commands it mainly
// restores the pointer.
void F_LabPrtDlg::endCommand()
{
    cmd_Actions[Close]->setText("&Close");
    Frm_PageSetup->setEnabled(true);
    cmd_Actions[Printer]->setEnabled(true);
    SetBusyPointer(false);
}

void F_LabPrtDlg::closeClicked()
{
    DoEvents();
    // The stop is requested even when nothing is running, which is why printClicked and
    // flushClicked clear it before they start.
    run_.askToStop();
    // During a run the dialog stays open and only the request is made. The method that started the
    // run is still active and carries on when the run returns; after a print it closes the dialog
    // itself.
    if (run_.running()) {
        cmd_Actions[Close]->setText("&Close");
        return;
    }
    SetBusyPointer(false);
    // Calls the base class by name, since this class's own reject leads back here and would
    // recurse without end.
    QDialog::reject();
}

void F_LabPrtDlg::reject() { closeClicked(); }

void F_LabPrtDlg::printClicked()
{
    double limit = 0;
    // A printer that names no shortest page skips the question. Any answer but Yes returns before
    // a control is locked or a setting saved, so there is nothing to undo.
    if (PageLengthLimit(limit) && Forms_LengthGet(gLabPrtWork.PageType) < limit
        && MsgBox("Selected Page Size:\r\n    " + paper_.PageDescByIndex(gLabPrtWork.PageType)
                      + "\r\nmay not be supported by the Printer.\r\n\r\nContinue Printing",
                  vb::vbYesNo | vb::vbQuestion, "Printer Page Size")
               != vb::vbYes)
        return;
    SetBusyPointer(true);
    // The same button now stops the run. It lies outside the page setup frame, so it stays usable
    // while that frame is disabled.
    cmd_Actions[Close]->setText("Cancel");
    Frm_PageSetup->setEnabled(false);
    cmd_Actions[Printer]->setEnabled(false);
    // Covers the preparation only. An exception from the spooling or the flush further down
    // reaches commandClicked, which logs it and calls endCommand.
    try {
        if (!IRefForm || !IRefForm->RecordSelStatusSet(true))
            return endCommand();
        // A count that is no number or below 1 prints nothing and is not kept: the box shows the
        // working copies again and the status line says what it takes.
        qint16 copies = 0;
        // When the text is no number `copies` stays 0, so `number` is what picks the right
        // message: "abc" asks for a number, "0" for one of 1 or more.
        const bool number = CopiesFromText(txt_NumCopies->text(), copies);
        if (!number || copies < 1) {
            txt_NumCopies->setText(CopiesShown(gLabPrtWork.Copies));
            XPrompt(true, number ? "Please Enter a Number of 1 or more for Vosta Labels to Print"
                                 : "Please Enter a Number for Vosta Labels to Print");
            return endCommand();
        }
        gLabPrtWork.Copies = copies;
    } catch (const std::exception& error) {
        ELogTrapped(error, "Cmd_Actions_Click f_labprtdlg");
        return endCommand();
    }
    // Placed after the checks, so a refused count leaves the saved settings as they were, and
    // before the flush below, which reads the driver and port from them.
    gLabPrtSaved = gLabPrtWork;
    run_.clearStop();
    // A PDF file has no part-used sheet to keep for the next print: its last page is printed with
    // the rest, so that every label marked printed is in the file.
    if (LabelsPrintSpool(*IRefForm, run_))
        LPB_Flush(IsPdfPrinter(gLabPrtSaved.DriverName, gLabPrtSaved.Port), run_);
    BufferDisplay();
    // The selection is restored only when the caller gave a count of highlighted records.
    if (highlightedCount_ >= 0)
        IRefForm->RecordRestoreSelBMarks();
    SetBusyPointer(false);
    accept();
}

void F_LabPrtDlg::printerClicked()
{
    SetBusyPointer(true);
    // Both stay off unless CheckPrinter succeeds, so a printer that cannot be opened leaves no way
    // to print or align.
    cmd_Actions[Print]->hide();
    cmd_Actions[Align]->setEnabled(false);
    const std::optional<PrinterChoice> chosen = ShowPrinterDialog(gLabPrtWork.DeviceName);
    if (chosen) {
        // The chosen printer is this program's label printer; the system's default stays.
        InstalledPrinter found;
        // A PDF file is in no installed list, so its entry is built from the path. A printer name
        // that matches no entry leaves `found` blank, and the three settings with it.
        if (!chosen->pdfFile.isEmpty())
            found = PdfPrinter(chosen->pdfFile);
        else
            for (const InstalledPrinter& printer : InstalledPrinters())
                if (printer.DeviceName == chosen->printerName)
                    found = printer;
        gLabPrtWork.DeviceName = found.DeviceName;
        gLabPrtWork.DriverName = found.DriverName;
        gLabPrtWork.Port = found.Port;
    }
    // Runs after a cancelled choice as well, to bring back the Print and Align buttons for the
    // printer still in the settings.
    CheckPrinter();
}

// Makes the printer of the working settings the open one, asking the user when it is not in the
// list. Returns false with the buttons untouched when there is no printer, no choice or no device.
bool F_LabPrtDlg::CheckPrinter()
{
    // Set first, so that each early return below leaves this text standing.
    lbl_CurLabPrinter->setText("Printer: None Selected");
    try {
        QList<InstalledPrinter> printers = InstalledPrinters();
        // The installed printers do not include a chosen PDF file; without this entry it would not
        // be found and the user would be asked again.
        if (IsPdfPrinter(gLabPrtWork.DriverName, gLabPrtWork.Port))
            printers.append(PdfPrinter(gLabPrtWork.Port));
        qint16 index = -1;
        if (!XPrinterFindIn(printers, index, gLabPrtWork.DeviceName, gLabPrtWork.DriverName, gLabPrtWork.Port)) {
            if (printers.isEmpty())
                return false;
            fm_prtselect confirm(printers, this);
            confirm.exec();
            // A negative index means that nothing was chosen, and the working settings keep their
            // printer names.
            if (confirm.OPIdx < 0)
                return false;
            index = confirm.OPIdx;
            gLabPrtWork.DeviceName = printers[index].DeviceName;
            gLabPrtWork.DriverName = printers[index].DriverName;
            gLabPrtWork.Port = printers[index].Port;
        }
        const InstalledPrinter& printer = printers[index];
        // An open device is kept if it is already the right one. The port is compared too, because
        // PDF files of the same name in different folders share a device name and differ only
        // there.
        if (!XPrinter() || XPrinter()->DeviceName() != printer.DeviceName || XPrinter()->Port() != printer.Port) {
            std::unique_ptr<PrinterDevice> device = OpenPrinter(printer);
            if (!device)
                return false;
            XPrinterSet(std::move(device));
        }
        lbl_CurLabPrinter->setText("Printer: " + gLabPrtWork.DeviceName + " on " + gLabPrtWork.Port + " ("
                                   + gLabPrtWork.DriverName + ")");
        cmd_Actions[Print]->setVisible(!IPBuffMode);
        cmd_Actions[Align]->setEnabled(true);
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "CheckPrinter");
        return false;
    }
}

void F_LabPrtDlg::alignClicked()
{
    FM_LabPrtOptions options(paper_, this);
    options.Lbl_PageSizeDesc->setText(Lbl_PageSizeDesc->text());
    options.Lbl_PageSizeHelp->setText(Lbl_PageSizeHelp->text());
    options.Img_Paper->setPixmap(Img_Paper->pixmap());
    options.Img_Label->setPixmap(paper_.AlignImage());
    // The label's text already begins with "Printer: ", so the title reads "Align Printer: " and
    // then the name.
    options.setWindowTitle("Align " + lbl_CurLabPrinter->text());
    options.exec();
}

// Bit t is set when page type t is longer than the printer's limit. If only types 0 and 3 are, the
// mask is 1 + 8 = 9; a printer that names no limit gets all eight bits.
qint32 F_LabPrtDlg::PageTypeMask()
{
    double limit = 0;
    if (!PageLengthLimit(limit))
        return 255;
    qint32 mask = 0;
    for (qint32 t = 0; t < kPageTypes; ++t)
        if (Forms_LengthGet(t) > limit)
            mask |= 1 << t;
    return mask;
}

void F_LabPrtDlg::pageTypeClicked()
{
    QStringList captions;
    for (qint16 t = 0; t < 2 * kPageTypes; ++t)
        captions << (t < kPageTypes ? paper_.PageDescByIndex(t) : QString());
    const qint16 chosen = PopupMenuList(captions, PageTypeMask());
    // A negative result means that no entry was picked, and the page type stays as it is.
    if (chosen >= 0)
        PageTypeChosen(chosen);
}

// Changes the working settings only; the choice is saved with the next print or flush.
// BufferDisplay checks the range before it uses the value.
void F_LabPrtDlg::PageTypeChosen(qint16 pageType)
{
    gLabPrtWork.PageType = pageType;
    BufferDisplay();
}

void F_LabPrtDlg::flushClicked()
{
    SetBusyPointer(true);
    // Saved before the flush, so the page type and printer now on screen become the saved ones.
    gLabPrtSaved = gLabPrtWork;
    run_.clearStop();
    // The flag is true here whatever the printer, where printClicked sets it only for a PDF file,
    // so the part-used last page is printed too.
    LPB_Flush(true, run_);
    BufferDisplay();
}

void F_LabPrtDlg::clearQueuePictures()
{
    cmd_Actions[Delete]->setEnabled(false);
    Pic_LabPvw->hide();
    previewShown_ = false;
    Img_Paper->hide();
    // Has to be reset along with the list, since Img_Label_Click uses it as an index without
    // checking it against the list's size.
    selectedSlot_ = -1;
    // The widgets are deleted at once, so this must not be reached from the handling of a click on
    // one of them.
    qDeleteAll(Img_Label);
    Img_Label.clear();
}

// Rebuilds the page picture and one label picture for each queued record. The old pictures go
// first, even when the page type is out of range and false is returned, so no stale label can be
// clicked.
bool F_LabPrtDlg::BufferDisplay()
{
    clearQueuePictures();
    if (gLabPrtWork.PageType < 0 || gLabPrtWork.PageType > kLastPageType)
        return false;
    try {
        LPB_SettingsPageSet(gLabPrtWork);
        // The texts, pictures, label count and positions read from paper_ below are those of the
        // type set here.
        paper_.SetPageType(gLabPrtWork.PageType, false);
        Lbl_PageSizeDesc->setText(paper_.PageDesc());
        Lbl_PageSizeHelp->setText(paper_.PageDim());
        Img_Paper->setPixmap(paper_.ImageData());
        Img_Paper->resize(Img_Paper->pixmap().size());
        // Centres the page in its box: a box 151 pixels wide and a page of 101 give x = 25.
        Img_Paper->move((Pic_PBuff->width() - Img_Paper->width()) / 2, Img_Paper->y());
        gLabPrtWork.LabsPerPage0 = paper_.LabsPerPage0();

        const QPixmap labelPicture = paper_.SubImage();
        dao::DatabasePtr queue = PrintQueueConnection(gPrintQueuePath);
        // The key order decides the slots: the record with the lowest key is drawn in slot 0, the
        // next in slot 1.
        dao::RecordsetPtr rs =
            queue->OpenRecordset("SELECT G_TZZPC, LZZIC FROM A ORDER BY G_TZZPC", dao::dbOpenForwardOnly);
        for (; !rs->EOF_(); rs->MoveNext()) {
            auto* picture = new QLabel(Pic_PBuff);
            picture->setObjectName(QString("Img_Label_%1").arg(Img_Label.size()));
            picture->setPixmap(labelPicture);
            picture->resize(labelPicture.size());
            // Kept on the picture so that the preview and the delete can find the record without
            // reading the queue in order again.
            picture->setProperty("queueKey", rs->Fields("G_TZZPC").Value().toInt());
            picture->setToolTip("CID: " + rs->Fields("LZZIC").Value().toString());
            QPointF corner;
            // The picture is not in the list yet, so the list's size is its own slot: 0 for the
            // first. The corner comes back in twips from the page picture's corner.
            paper_.LabelXY(qint16(Img_Label.size()), corner);
            picture->move(Img_Paper->x() + TwipsToPixelsX(corner.x()), Img_Paper->y() + TwipsToPixelsY(corner.y()));
            // QLabel has no click signal, so presses are caught in eventFilter.
            picture->installEventFilter(this);
            // A child created after its parent is on screen stays hidden until it is shown.
            picture->show();
            picture->raise();
            Img_Label << picture;
        }
        const qsizetype n = Img_Label.size();
        lbl_QueCount->setText(n > 0 ? QString::number(n) + " Vosta Labels in Print Queue"
                                    : QString("Vosta Label Print Queue is Empty"));
        Img_Paper->show();
        Img_Paper->lower();
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "BufferDisplay");
        return false;
    }
}

bool F_LabPrtDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        // A watched object that is no QLabel casts to null, which is not in the list, so the index
        // is -1 and the event goes to the base class.
        const qsizetype n = Img_Label.indexOf(qobject_cast<QLabel*>(watched));
        if (n >= 0) {
            Img_Label_Click(int(n));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void F_LabPrtDlg::Img_Label_Click(int n)
{
    // A second click on the chosen label does nothing, which saves reading the queue again.
    if (n == selectedSlot_ || n < 0 || n >= Img_Label.size())
        return;
    // A click on a label of the queue is the user's choosing it, whose preview is shown.
    const UserActionUnlessRunning action(QStringLiteral("Select Label"));
    if (selectedSlot_ >= 0)
        Img_Label[selectedSlot_]->setPixmap(paper_.SubImage());
    selectedSlot_ = n;
    Img_Label[n]->setPixmap(paper_.SubImageSel());
    // Deleting needs only the record's key, so it is allowed even if the preview below cannot be
    // loaded.
    cmd_Actions[Delete]->setEnabled(true);
    Pic_LabPvw->hide();
    previewShown_ = false;
    try {
        if (loadPreview(Img_Label[n]->property("queueKey").toInt())) {
            previewShown_ = true;
            Pic_LabPvw->show();
            Pic_LabPvw->update();
        }
    } catch (const std::exception& error) {
        ELogTrapped(error, "Img_Label_Click - prtdlg");
    }
}

bool F_LabPrtDlg::loadPreview(qint32 key)
{
    dao::DatabasePtr queue = PrintQueueConnection(gPrintQueuePath);
    dao::RecordsetPtr label =
        queue->OpenRecordset("SELECT * FROM A WHERE G_TZZPC = ?", dao::dbOpenForwardOnly, 0, QVariantList{key});
    if (label->EOF_())
        return false;
    // Filled in locally and moved into preview_ only at the end, so a failure part way leaves no
    // half-loaded label there.
    LayLabel drawn;
    for (int element = 0; element < LayElementCount; ++element)
        if (kPreviewColumns[element])
            drawn.texts[element] = label->Fields(kPreviewColumns[element]).Value().toString();
    // An odd number turns the flag on: 3 does, 2 does not. Comparing with 0 also covers negative
    // odd numbers, where the remainder is -1.
    drawn.toggled = qRound(label->Fields("LZZPS").Value().toDouble()) % 2 != 0;

    dao::RecordsetPtr layout =
        queue->OpenRecordset("SELECT * FROM B WHERE YZZLI = ?", dao::dbOpenDynaset, 0, QVariantList{key});
    // The layout row in B carries the label's key from A. A missing layout is reported and logged,
    // while a missing label above just returns false.
    if (layout->EOF_()) {
        XPrompt(true, "Unable to Find Layout");
        ELogFailure(0, "Invalid Vosta Label Layout", "Dat_Layouts_Reposition - Invalid Vosta Label Layout");
        return false;
    }
    if (!LayLabelLayoutGet(*layout, drawn))
        return false;
    preview_ = std::move(drawn);
    return true;
}

void F_LabPrtDlg::paintPreview()
{
    if (!previewShown_)
        return;
    // A painter on a widget works only during its paint event, so this is called through
    // PaintedBox; elsewhere call update() instead.
    QPainter painter(Pic_LabPvw);
    painter.setTransform(LayTwipsTransform(*Pic_LabPvw));
    // Half the box's height in twips, about 1200 for the designed 2400, which puts the drawing's
    // origin midway down and 100 twips from the left edge.
    const float originY = float(PixelsToTwipsY(Pic_LabPvw->height())) / 2;
    LayLabelPaint(100, originY, gLabPrtWork.Stock, painter, preview_, false);
}

bool F_LabPrtDlg::QueueLabelDelete(int slot)
{
    if (slot < 0 || slot >= Img_Label.size())
        return false;
    const qint32 key = Img_Label[slot]->property("queueKey").toInt();
    // A picture without the property reads as 0 and is refused here, before the database is
    // opened.
    if (key < 1)
        return false;
    try {
        dao::DatabasePtr queue = PrintQueueConnection(gPrintQueuePath);
        // The label in A and its layout in B are deleted as one step: the commit is reached only
        // when neither delete has thrown.
        DBTransaction transaction(*queue);
        QueuedLabelsDelete(*queue, {key});
        queue->Execute("DELETE FROM B WHERE YZZLI = ?", QVariantList{key}, dao::dbFailOnError);
        transaction.commit();
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "QueueLabelDelete");
        return false;
    }
}

void LabelPrintDialogShow(LabelPrintSource& labels, qint32 highlighted, QWidget* parent)
{
    F_LabPrtDlg dialog(&labels, false, highlighted, PaperPages::OfMainWindow(), parent);
    ExecModal(dialog);
}

void LabelPrintQueueShow(QWidget* parent)
{
    // There is no source to print from in this mode, hence the null pointer and the -1 for "no
    // highlighted count".
    F_LabPrtDlg queue(nullptr, true, -1, PaperPages::OfMainWindow(), parent);
    queue.exec();
}
