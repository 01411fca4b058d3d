#pragma once
#include <QDialog>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>

#include "core/ChildWindow.h"

class QLineEdit;
class QPainter;
class QPagedPaintDevice;
class QPrintPreviewWidget;
class QPrinter;
class QPushButton;
class QTableView;
class QTabWidget;

// The print preview and PDF dialog of a window's on-screen grid: the whole grid (not only what
// is scrolled into view) laid out on pages in a preview, the page setup, and a PDF file of
// those pages with the document properties typed into the dialog.
class fm_schprt : public QDialog {
    Q_OBJECT
public:
    explicit fm_schprt(QWidget* parent = nullptr);
    ~fm_schprt() override;

    // Inputs.
    QPointer<ChildWindow> IRefForm;
    QString ITitle;
    QPointer<QTableView> IhWnd;

    // Regenerates the preview from the control.
    void PreviewRender(bool discardFirst);
    // Whether the preview is still to be drawn or being drawn.
    bool previewDrawing() const { return renderPending_ || rendering_; }
    void cmd_action_Click(int index);

    QTabWidget* C1Tab_Schem = nullptr;
    QPrintPreviewWidget* vsp_schem = nullptr;
    std::array<QLineEdit*, 5> txt_pdf{};  // title, subject, keywords, author, creator
    std::array<QPushButton*, 2> cmd_action{};

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void createPdf();
    qint16 slot() const;

    std::unique_ptr<QPrinter> printer_;
    bool renderPending_ = false;  // the box has shown and its preview is still to be drawn
    bool rendering_ = false;      // the preview's pages are being drawn
    bool closing_ = false;        // the box closed while they were: the drawing stops
};

// Paints every cell of `control` (with the panes of its fixed rows and columns) onto the pages of
// `device`, as wide as a page and as many pages down as it takes, each page ending at a row's
// edge.  The device is best at the control's resolution, so that texts keep their size against
// the cells.  `pageDone`, when given, is told of each page painted (its number from 1 and the
// number of pages) and ends the painting there when it answers false.  False when the device
// could not be painted on.
using ControlPageDone = std::function<bool(int page, int pages)>;
bool RenderControlPages(const QTableView& control, QPagedPaintDevice& device, QPainter& painter,
                        const ControlPageDone& pageDone = {});
