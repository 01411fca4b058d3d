#include "schematic/window/fm_schprt.h"

#include <QFileInfo>
#include <QScrollBar>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <cmath>

#include "core/M_ErrorLog.h"
#include "core/M_SlotRecord.h"
#include "core/M_System.h"
#include "core/M_XScreen.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/Twips.h"
#include "platform/vb/VbString.h"

namespace {

constexpr int kPreviewPage = 0;
constexpr int kTitleLength = 64;
const char* const kPdfLabels[] = {"Title:", "Subject", "Key Words:", "Author:", "Creator:"};

// The size the control takes when nothing of it is scrolled away (scrolled to its start).
QSize WholeSize(QWidget& control)
{
    auto* table = qobject_cast<QTableView*>(&control);
    const QAbstractItemModel* model = table ? table->model() : nullptr;
    if (!model || model->rowCount() == 0 || model->columnCount() == 0)
        return control.size();
    int right = 0, bottom = 0;
    for (int col = 0; col < model->columnCount(); ++col)
        if (!table->isColumnHidden(col))
            right = std::max(right, table->columnViewportPosition(col) + table->columnWidth(col));
    for (int row = 0; row < model->rowCount(); ++row)
        if (!table->isRowHidden(row))
            bottom = std::max(bottom, table->rowViewportPosition(row) + table->rowHeight(row));
    const QPoint origin = table->viewport()->geometry().topLeft();
    const int frame = table->frameWidth();
    return {origin.x() + right + frame, origin.y() + bottom + frame};
}

QString XmpText(const QString& text)
{
    return text.toHtmlEscaped();
}

// The document properties Qt's PDF writer has no setter for (subject, keywords, author) go into
// the document's XMP metadata together with the title and creator.
QByteArray XmpMetadata(const std::array<QString, 5>& p)
{
    const auto alt = [](const QString& text) {
        return "<rdf:Alt><rdf:li xml:lang=\"x-default\">" + XmpText(text) + "</rdf:li></rdf:Alt>";
    };
    const QString xmp =
        "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
        "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
        "xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">"
        "<dc:title>"
        + alt(p[0]) + "</dc:title><dc:description>" + alt(p[1]) + "</dc:description><dc:creator><rdf:Seq><rdf:li>"
        + XmpText(p[3]) + "</rdf:li></rdf:Seq></dc:creator><pdf:Keywords>" + XmpText(p[2])
        + "</pdf:Keywords><xmp:CreatorTool>" + XmpText(p[4])
        + "</xmp:CreatorTool></rdf:Description></rdf:RDF></x:xmpmeta>\n<?xpacket end=\"w\"?>";
    return xmp.toUtf8();
}

}  // namespace

bool RenderControlPages(QWidget& control, QPagedPaintDevice& device, QPainter& painter)
{
    if (!painter.isActive())
        return false;
    // Without its scroll bars and as large as its contents, the control shows all of itself.
    auto* scrolled = qobject_cast<QAbstractScrollArea*>(&control);
    const auto policies = scrolled ? std::pair{scrolled->horizontalScrollBarPolicy(), scrolled->verticalScrollBarPolicy()}
                                   : std::pair{Qt::ScrollBarAsNeeded, Qt::ScrollBarAsNeeded};
    if (scrolled) {
        scrolled->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scrolled->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    const QPoint scrolledTo = scrolled ? QPoint(scrolled->horizontalScrollBar()->value(), scrolled->verticalScrollBar()->value())
                                       : QPoint();
    if (scrolled) {
        scrolled->horizontalScrollBar()->setValue(0);
        scrolled->verticalScrollBar()->setValue(0);
    }
    const QSize whole = WholeSize(control);
    const QSize shown = control.size();
    control.resize(whole);
    const QRectF page = device.pageLayout().paintRectPixels(device.logicalDpiX());
    const double scale = page.width() / std::max(1, whole.width());
    const int pageHeight = std::max(1, int(page.height() / scale));
    for (int top = 0; top < whole.height(); top += pageHeight) {
        if (top > 0)
            device.newPage();
        painter.save();
        painter.scale(scale, scale);
        control.render(&painter, QPoint(0, 0), QRegion(0, top, whole.width(), pageHeight),
                       QWidget::DrawWindowBackground | QWidget::DrawChildren);
        painter.restore();
    }
    control.resize(shown);
    if (scrolled) {
        scrolled->setHorizontalScrollBarPolicy(policies.first);
        scrolled->setVerticalScrollBarPolicy(policies.second);
        scrolled->horizontalScrollBar()->setValue(scrolledTo.x());
        scrolled->verticalScrollBar()->setValue(scrolledTo.y());
    }
    return true;
}

fm_schprt::fm_schprt(QWidget* parent) : QDialog(parent), printer_(std::make_unique<QPrinter>())
{
    setObjectName("fm_schprt");
    setWindowTitle("Zepora");
    setStyleSheet("fm_schprt { background-color: #C0C0C0; }");
    resize(TwipsToPixelsX(7815), TwipsToPixelsY(7140));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    C1Tab_Schem = new QTabWidget(this);
    C1Tab_Schem->setObjectName("C1Tab_Schem");
    layout->addWidget(C1Tab_Schem);

    vsp_schem = new QPrintPreviewWidget(printer_.get(), C1Tab_Schem);
    vsp_schem->setObjectName("vsp_schem");
    connect(vsp_schem, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) {
        QPainter painter(printer);
        if (IhWnd)
            RenderControlPages(*IhWnd, *printer, painter);
    });
    C1Tab_Schem->addTab(vsp_schem, "Preview");

    auto* options = new QWidget(C1Tab_Schem);
    options->setObjectName("C1El_schem(1)");
    auto* page = new QVBoxLayout(options);
    cmd_action[0] = new QPushButton("Page Setup", options);
    auto* frame = new QGroupBox("PDF Options", options);
    frame->setObjectName("frm_pdf");
    auto* form = new QFormLayout(frame);
    for (int i = 0; i < 5; ++i) {
        txt_pdf[size_t(i)] = new QLineEdit(frame);
        txt_pdf[size_t(i)]->setObjectName(QString("txt_pdf(%1)").arg(i));
        form->addRow(kPdfLabels[i], txt_pdf[size_t(i)]);
    }
    txt_pdf[0]->setMaxLength(kTitleLength);
    cmd_action[1] = new QPushButton("Create PDF", frame);
    form->addRow(cmd_action[1]);
    for (int i = 0; i < 2; ++i) {
        cmd_action[size_t(i)]->setObjectName(QString("cmd_action(%1)").arg(i));
        connect(cmd_action[size_t(i)], &QPushButton::clicked, this, [this, i] { cmd_action_Click(i); });
    }
    page->addWidget(cmd_action[0], 0, Qt::AlignLeft);
    page->addWidget(frame);
    page->addStretch();
    C1Tab_Schem->addTab(options, "Page Setup, Create PDF and Export");
}

fm_schprt::~fm_schprt() = default;

qint16 fm_schprt::slot() const
{
    return IRefForm ? IRefForm->IMyIndex : qint16(-1);
}

void fm_schprt::showEvent(QShowEvent* event)
{
    if (SlotIsValid(slot()))
        XFormPlacement(this, gDBSlots[slot()].Placement[kPlaceSchPrint], -1);
    setWindowTitle(ITitle);
    QDialog::showEvent(event);
    PreviewRender(false);
}

void fm_schprt::PreviewRender(bool discardFirst)
{
    (void)discardFirst;  // the preview paints its pages afresh from the printer's page settings
    vsp_schem->updatePreview();
}

void fm_schprt::cmd_action_Click(int index)
{
    try {
        if (index == 0) {
            QPageSetupDialog setup(printer_.get(), this);
            if (setup.exec() != QDialog::Accepted)
                return;
            PreviewRender(true);
            C1Tab_Schem->setCurrentIndex(kPreviewPage);
        } else if (index == 1) {
            createPdf();
        }
    } catch (const std::exception& error) {
        ELogTrapped(error, "print schem cmd_action");
    }
}

void fm_schprt::createPdf()
{
    std::array<QString, 5> properties;
    for (size_t i = 0; i < properties.size(); ++i)
        properties[i] = txt_pdf[i]->text();
    FileDialogRequest request;
    request.save = true;
    request.title = "Zepora";
    request.filter = "PDF Files (*.PDF)|*.pdf *.PDF";
    request.defaultExt = "PDF";
    request.initialDir = SysGetProjDir();
    request.overwritePrompt = true;
    request.pathMustExist = true;
    request.noReadOnlyReturn = true;
    const std::optional<FileDialogChoice> chosen = ShowFileDialogChoice(request);
    if (!chosen)
        return;
    const QString file = chosen->path;
    if (Trim(chosen->chosenName).isEmpty()) {
        XPrompt(true, "No Filename");
        return;
    }
    bool written = false;
    {
        QPdfWriter pdf(file);
        pdf.setTitle(properties[0]);
        pdf.setCreator(properties[4]);
        pdf.setDocumentXmpMetadata(XmpMetadata(properties));
        pdf.setPageLayout(printer_->pageLayout());
        QPainter painter;
        written = painter.begin(&pdf) && IhWnd && RenderControlPages(*IhWnd, pdf, painter);
        if (painter.isActive())
            written = painter.end() && written;
    }
    if (!written || QFileInfo(file).size() <= 0) {
        ELogFailure(3004, "The PDF file " + file + " could not be written", "print schem cmd_action");
        XPrompt(true, "PDF Not Created");
        return;
    }
    XPrompt(true, "PDF Created");
    C1Tab_Schem->setCurrentIndex(kPreviewPage);
}

void fm_schprt::done(int result)
{
    if (SlotIsValid(slot()))
        XFormPlacement(this, gDBSlots[slot()].Placement[kPlaceSchPrint], 0);
    IRefForm = nullptr;
    QDialog::done(result);
}
