/*
 * Prints a block drawing on one page and composes the texts of its parts list and of the help.
 * PrintBlockDrawing sets the printer up from the drawing, lays out a copy at zoom 1, paints it and
 * closes the job. The text functions only build and return strings.
 */
#include "designtools/designer/M_BlockPrint.h"

#include <QStringList>

#include "core/M_XScreen.h"
#include "designtools/designer/M_BlockPaint.h"
#include "platform/print/PrinterDevice.h"

void PrintBlockDrawing(PrinterDevice& printer, const BlockDrawing& drawing, const QFont& windowFont)
{
    // A paper size without known dimensions, or an orientation that is neither portrait nor
    // landscape, is not passed on, so the printer keeps the setting it has.
    if (!StandardPaperTwips(drawing.MPS).isEmpty())
        printer.setPaperSize(drawing.MPS);
    if (drawing.MPO == kPortrait || drawing.MPO == kLandscape)
        printer.setOrientation(drawing.MPO);
    // BlockLayout writes rectangles and font sizes into the drawing it is given, so a copy takes
    // the full-size layout and the caller's keeps its own.
    BlockDrawing atFullSize = drawing;
    BlockLayout(atFullSize, 1, windowFont);
    BlockPaintOptions options;
    // A landscape page is as high as the paper is wide: 210 by 297 mm paper gives 210 mm here. The
    // title block is placed up from this edge.
    options.pageHeight = XMMToTwips(drawing.MPO == kLandscape ? drawing.PageWidthMM : drawing.PageHeightMM);
    try {
        PaintBlockDrawing(printer.Painter(), atFullSize, windowFont, options);
    } catch (...) {
        printer.AbortDoc();
        throw;
    }
    if (!printer.EndDoc())
        throw std::runtime_error("The printer did not take the drawing");
}

QString PartsListTopText(const BlockDrawing& d)
{
    return QStringList{"Company: " + d.PI[4],  "Address: " + d.PI[5],  "Phone:   " + d.PI[6],
                       "Fax:     " + d.PI[7],  "Mobile:  " + d.PI[8],  QString(),
                       "Drawn by: " + d.PI[0], "Date:     " + d.PI[1], "Time:     " + d.PI[2],
                       "Revision: " + d.PI[3], "email:    " + d.PI[9], "web:      " + d.PI[10]}
        .join(QStringLiteral("\r\n"));
}

QString PartsListMidText(const BlockDrawing& drawing) { return QStringLiteral("Notes:    \r\n") + drawing.MC; }

QString PartsListSQL(const BlockDrawing& drawing)
{
    // The drawing's key selects its rows: a DrawingPC of 12 ends the query in "[EOPC] = 12".
    return QStringLiteral("select * from BDE where [EOPC] = %1").arg(drawing.DrawingPC);
}

QString AboutText()
{
    return QStringList{
        QStringLiteral("Corvanta\u00ae \"Block Designer\"."),
        QString(),
        QStringLiteral("About..."),
        QStringLiteral("The Block Designer is a simple \"System Design Tool\": it gives a fast, simple and error-free "
                       "way to lay out the major blocks of a system design."),
        QString(),
        QStringLiteral("It is not a CAD system, and it does not take the place of one."),
        QString(),
        QStringLiteral("How to use Corvanta\u00ae \"Block Designer\"."),
        QStringLiteral("1. Open a New or Existing Block Design."),
        QStringLiteral("2. Add the desired Blocks from the Library."),
        QStringLiteral("3. Save the Block Design."),
        QStringLiteral("4. Print the Block Design."),
        QStringLiteral("5. Using a Pen or Pencil, join up the items so the design functions as required."),
        QString(),
        QStringLiteral(
            "The Corvanta\u00ae \"Block Library\" holds devices ready to be put into a design, each with its "
            "inputs, outputs and other attributes."),
        QStringLiteral("Using them cuts down the detailed knowledge a design needs, and with it the work load and the "
                       "chance of errors."),
    }
        .join(QStringLiteral("\r\n"));
}
