#include "schematic/window/fm_schprt.h"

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
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "core/data/M_ErrorLog.h"
#include "core/data/M_SlotRecord.h"
#include "core/data/M_System.h"
#include "core/FM_Cancel.h"
#include "core/M_XScreen.h"
#include "core/data/StatusLine.h"
#include "platform/ui/FlexGrid.h"
#include "platform/prompts/Prompts.h"
#include "platform/ui/Twips.h"
#include "platform/vb/VbError.h"
#include "platform/vb/VbString.h"
#include "reports/engine/ReportFileWriters.h"
#include "platform/ui/ControlAction.h"

namespace {

constexpr int kPreviewPage = 0;
constexpr int kTitleLength = 64;
const char* const kPdfLabels[] = {"Title:", "Subject", "Key Words:", "Author:", "Creator:"};

// A table view of the printed control: where its first cell lies in the control with nothing
// scrolled away, the rows it shows with their tops in the control, top to bottom, and for a pane
// over the control's margins, the control's own cell area that it leaves to the control.
struct PrintedTable {
    const QTableView* view = nullptr;
    QPoint origin;
    std::vector<std::pair<int, int>> rowTops;  // (top, row)
    QRect controlCells;
};

QPoint CellsOrigin(const QTableView& view, const QTableView& control)
{
    return view.viewport()->mapTo(&control, QPoint(0, 0));
}

// The size of the whole control with every row and column shown, nothing scrolled away.
QSize WholeSize(const QTableView& control)
{
    const QPoint origin = CellsOrigin(control, control);
    return {origin.x() + control.horizontalHeader()->length() + control.frameWidth(),
            origin.y() + control.verticalHeader()->length() + control.frameWidth()};
}

// The control and the table views inside it that show cells (the panes of its fixed rows and
// columns), as they lie with nothing scrolled away.
std::vector<PrintedTable> PrintedTables(const QTableView& control, const QSize& whole)
{
    QList<const QTableView*> views = control.findChildren<const QTableView*>();
    views.prepend(&control);
    const QRect controlCells(CellsOrigin(control, control), whole);
    std::vector<PrintedTable> tables;
    for (const QTableView* view : views) {
        if (view != &control && !view->isVisibleTo(&control))
            continue;
        PrintedTable table{view, CellsOrigin(*view, control), {}, view == &control ? QRect() : controlCells};
        for (int row = 0; row < view->model()->rowCount(); ++row)
            if (!view->isRowHidden(row))
                table.rowTops.emplace_back(table.origin.y() + view->verticalHeader()->sectionPosition(row), row);
        tables.push_back(std::move(table));
    }
    return tables;
}

// Where a page that starts at `top` ends: at the end of the control where the rest fits, else at
// the last row edge that fits, or a page further down where one row is taller than the page.
int PageBottom(const std::vector<PrintedTable>& tables, int top, int pageHeight, int wholeHeight)
{
    if (wholeHeight - top <= pageHeight)
        return wholeHeight;
    int bottom = top;
    for (const PrintedTable& table : tables)
        for (auto it = std::lower_bound(table.rowTops.begin(), table.rowTops.end(), std::pair{top, -1});
             it != table.rowTops.end() && it->first < top + pageHeight; ++it) {
            const int rowBottom = it->first + table.view->rowHeight(it->second);
            if (rowBottom <= top + pageHeight)
                bottom = std::max(bottom, rowBottom);
        }
    return bottom > top ? bottom : top + pageHeight;
}

// Paints the cells of `table` that lie in the band of a page, each through the table's own
// delegate with its grid lines; a merged cell once, over the part of its span on the page.
void PaintTableCells(const PrintedTable& table, const QRect& band, QPainter& painter)
{
    const QTableView& view = *table.view;
    QStyleOptionViewItem base;
    base.initFrom(&view);
    base.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    base.font = view.font();
    base.widget = &view;
    base.textElideMode = view.textElideMode();
    if (view.wordWrap())
        base.features |= QStyleOptionViewItem::WrapText;
    const int grid = view.showGrid() ? 1 : 0;
    const QColor gridColour =
        QColor::fromRgba(QRgb(view.style()->styleHint(QStyle::SH_Table_GridLineColor, &base, &view)));
    const QPen gridPen(gridColour, 1, view.gridStyle());
    std::set<std::pair<int, int>> mergedDone;
    for (auto it = std::lower_bound(table.rowTops.begin(), table.rowTops.end(), std::pair{band.top(), -1});
         it != table.rowTops.end() && it->first <= band.bottom(); ++it) {
        const int row = it->second;
        for (int col = 0; col < view.model()->columnCount(); ++col) {
            if (view.isColumnHidden(col))
                continue;
            const QModelIndex index = view.model()->index(row, col);
            // The cell as the view places it (a merged cell over its span), moved to no scroll.
            const QPoint unscrolled(view.horizontalHeader()->sectionPosition(col) - view.columnViewportPosition(col),
                                    view.verticalHeader()->sectionPosition(row) - view.rowViewportPosition(row));
            const QRect placed = view.visualRect(index);
            const QRect whole = placed.translated(table.origin + unscrolled);
            if (table.controlCells.intersects(whole))
                continue;
            const QRect cell = whole.intersected(band);
            const bool merged = view.rowSpan(row, col) > 1 || view.columnSpan(row, col) > 1;
            const QModelIndex shown = merged ? view.indexAt(placed.topLeft()) : index;  // a span shows its first cell
            if (cell.isEmpty() || (merged && !mergedDone.insert({shown.row(), shown.column()}).second))
                continue;
            QStyleOptionViewItem option(base);
            option.rect = cell.adjusted(0, 0, -grid, -grid);
            if (view.selectionModel() && view.selectionModel()->isSelected(shown))
                option.state |= QStyle::State_Selected;
            view.itemDelegateForIndex(shown)->paint(&painter, option, shown);
            if (grid) {
                painter.save();
                painter.setPen(gridPen);
                painter.drawLine(cell.topRight(), cell.bottomRight());
                painter.drawLine(cell.bottomLeft(), cell.bottomRight());
                painter.restore();
            }
        }
    }
}

QString XmpText(const QString& text) { return text.toHtmlEscaped(); }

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

bool RenderControlPages(const QTableView& control, QPagedPaintDevice& device, QPainter& painter,
                        const ControlPageDone& pageDone)
{
    if (!painter.isActive())
        return false;
    // The cells are painted one by one rather than by rendering the widget: printers and PDF
    // files lose the clipping of a rendered widget's children (pictures and grid lines vanish).
    const QSize whole = WholeSize(control);
    const std::vector<PrintedTable> tables = PrintedTables(control, whole);
    const QRectF page = device.pageLayout().paintRectPixels(device.logicalDpiX());
    const double scale = page.width() / std::max(1, whole.width());
    const int pageHeight = std::max(1, int(page.height() / scale));
    const QColor border =
        QColor::fromRgba(QRgb(control.style()->styleHint(QStyle::SH_Table_GridLineColor, nullptr, &control)));
    // Where each page starts, found first so that the progress can tell the number of pages.
    std::vector<int> tops;
    for (int top = 0; top < whole.height(); top = PageBottom(tables, top, pageHeight, whole.height()))
        tops.push_back(top);
    for (size_t page = 0; page < tops.size(); ++page) {
        const int top = tops[page];
        const int bottom = page + 1 < tops.size() ? tops[page + 1] : whole.height();
        if (page > 0)
            device.newPage();
        painter.save();
        painter.scale(scale, scale);
        painter.translate(0, -top);
        const QRect band(0, top, whole.width(), bottom - top);
        painter.setClipRect(band);
        for (const PrintedTable& table : tables)
            PaintTableCells(table, band, painter);
        painter.setPen(border);
        painter.drawRect(0, 0, whole.width() - 1, whole.height() - 1);
        painter.restore();
        if (pageDone && !pageDone(int(page) + 1, int(tops.size())))
            break;
    }
    return true;
}

namespace {

// The drawing of a preview's or a PDF's pages with the Cancel box up: each page drawn is told on
// the status line under the caption with the share done, and the message loop turns; Cancel (or
// `stop` answering true) ends the drawing at the next page.
class PagesProgress {
public:
    PagesProgress(QString caption, std::function<bool()> stop) : caption_(std::move(caption)), stop_(std::move(stop))
    {
        XCancelBoxShow(caption_, box_);
        XPrompt(false, caption_);
    }
    ~PagesProgress()
    {
        XCancelBoxUnload(box_);
        // The line names no page of a drawing that ended.
        if (StatusLine* line = XStatusLine(); line && line->promptText() == shown_)
            ShowPromptText(QString());
    }
    PagesProgress(const PagesProgress&) = delete;
    PagesProgress& operator=(const PagesProgress&) = delete;

    bool pageDone(int page, int pages)
    {
        done_ = page;
        pages_ = pages;
        shown_ = QStringLiteral("%1: Page %2 of %3").arg(caption_).arg(page).arg(pages);
        XPromptProgress(shown_, qint16(std::lround(100.0 * page / std::max(pages, 1))));
        stopped_ = XCancelBoxCancelled(box_) || (stop_ && stop_());
        return !stopped_;
    }
    // Whether the drawing stopped before its last page, and where.
    bool stopped() const { return stopped_ && done_ < pages_; }
    QString stoppedAt() const { return QStringLiteral("cancelled at page %1 of %2").arg(done_).arg(pages_); }

private:
    QString caption_;
    std::function<bool()> stop_;
    QPointer<FM_Cancel> box_;
    QString shown_;  // the page the status line tells
    int done_ = 0;
    int pages_ = 0;
    bool stopped_ = false;
};

// The drawing's pages without the frame that marks the current cell on the screen.
bool RenderDrawingPages(QTableView& control, QPagedPaintDevice& device, QPainter& painter, PagesProgress& progress)
{
    auto* grid = qobject_cast<FlexGrid*>(&control);
    const bool framed = grid && grid->FocusRect();
    if (framed)
        grid->setFocusRect(false);
    const bool rendered = RenderControlPages(
        control, device, painter, [&progress](int page, int pages) { return progress.pageDone(page, pages); });
    if (framed)
        grid->setFocusRect(true);
    return rendered;
}

}  // namespace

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
        // The preview widget asks for its pages on its own as it first shows: they are drawn only
        // when PreviewRender asks, with their progress.
        if (!IhWnd || !rendering_)
            return;
        const QPointer<fm_schprt> alive(this);
        PagesProgress progress(QStringLiteral("Print Preview"), [this, alive] { return !alive || closing_; });
        RenderDrawingPages(*IhWnd, *printer, painter, progress);
        if (alive && progress.stopped())
            XPrompt(false, "Print Preview " + progress.stoppedAt());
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
        ConnectAction(cmd_action[size_t(i)], &QPushButton::clicked, this, [this, i] { cmd_action_Click(i); });
    }
    page->addWidget(cmd_action[0], 0, Qt::AlignLeft);
    page->addWidget(frame);
    page->addStretch();
    C1Tab_Schem->addTab(options, "Page Setup, Create PDF and Export");
}

fm_schprt::~fm_schprt() = default;

qint16 fm_schprt::slot() const { return IRefForm ? IRefForm->IMyIndex : qint16(-1); }

void fm_schprt::showEvent(QShowEvent* event)
{
    if (SlotIsValid(slot()))
        XFormPlacement(this, gDBSlots[slot()].Placement[kPlaceSchPrint], -1);
    setWindowTitle(ITitle);
    QDialog::showEvent(event);
    // The box shows at once; its preview is drawn after, page by page with its progress.
    closing_ = false;
    renderPending_ = true;
    QTimer::singleShot(0, this, [this] { PreviewRender(false); });
}

void fm_schprt::PreviewRender(bool discardFirst)
{
    (void)discardFirst;  // the preview paints its pages afresh from the printer's page settings
    renderPending_ = false;
    if (rendering_)
        return;
    // Texts keep their size against the cells where the page has the control's resolution.
    if (IhWnd)
        printer_->setResolution(IhWnd->logicalDpiY());
    const QPointer<fm_schprt> alive(this);
    rendering_ = true;
    // The pages shown go as the new ones are drawn: the preview is not painted until they are.
    vsp_schem->setUpdatesEnabled(false);
    vsp_schem->updatePreview();
    if (!alive)
        return;
    vsp_schem->setUpdatesEnabled(true);
    rendering_ = false;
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
    // Written beside the file of its name, which it replaces only once written whole.
    bool written = false;
    bool stopped = false;
    QString stoppedAt;
    try {
        ReportOutputFile output(file);
        {
            QPdfWriter pdf(&output.device());
            pdf.setTitle(properties[0]);
            pdf.setCreator(properties[4]);
            pdf.setDocumentXmpMetadata(XmpMetadata(properties));
            pdf.setPageLayout(printer_->pageLayout());
            if (IhWnd)
                pdf.setResolution(IhWnd->logicalDpiY());
            QPainter painter;
            PagesProgress progress(QStringLiteral("Create PDF"), [this] { return closing_; });
            written = painter.begin(&pdf) && IhWnd && RenderDrawingPages(*IhWnd, pdf, painter, progress);
            if (painter.isActive())
                written = painter.end() && written;
            stopped = progress.stopped();
            stoppedAt = progress.stoppedAt();
        }
        if (written && !stopped)
            output.Commit();
    } catch (const VbError&) {
        written = false;
    }
    if (stopped) {
        XPrompt(false, "Create PDF " + stoppedAt + ": no file was written");
        return;
    }
    if (!written) {
        ELogFailure(3004, "The PDF file " + file + " could not be written", "print schem cmd_action");
        XPrompt(true, "PDF Not Created");
        return;
    }
    XPrompt(true, "PDF Created");
    C1Tab_Schem->setCurrentIndex(kPreviewPage);
}

void fm_schprt::done(int result)
{
    closing_ = true;
    if (SlotIsValid(slot()))
        XFormPlacement(this, gDBSlots[slot()].Placement[kPlaceSchPrint], 0);
    IRefForm = nullptr;
    QDialog::done(result);
}
