/*
 * Describes the toolbar's buttons in one table and their pictures in a second, joined only by
 * position. ToolbarPicture turns a picture number into a button and a pressed state, then tries
 * the desktop theme, the program's own resource and finally a drawn mark. Because the index is the
 * button number, a button added or moved in one table has to be added or moved in the other.
 */
#include "shell/ToolbarDesign.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

using enum Command;

// The program's own toolbar pictures are a resource of the shell's library.
static void InitToolbarPictures()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // This macro must not be used inside a namespace, which is why the function is a file-level
    // static.
    Q_INIT_RESOURCE(toolbar);
}

// The order is that of the button numbers, not of the strip: button 10 stands at 330 twips, left
// of button 1 at 2310. Too many entries fail to compile, but a missing one is silently
// zero-filled.
const ToolbarButtonDesign kToolbarDesign[kToolbarButtonCount] = {
    {15, "New/Create Database", CreateDatabase},
    {2310, "Print", PrintLabels},
    {2640, "Save", RecordSave},
    {2970, "Alow Changes", AllowEdit},
    {3270, "Add", RecordAddNew},
    {6300, "1 Vosta Label", ShowSingleLabel},
    {6615, "Multiple Vosta Labels", ShowLabelGrid},
    {8520, "Vosta Label Layouts", ShowLayouts},
    {8205, "Wiring", ShowWiring},
    {7590, "Zepora", ShowSchematic},
    {330, "User 1", ViewUser1},
    {645, "User 2", ViewUser2},
    {960, "User 3", ViewUser3},
    {1275, "User 4", ViewUser4},
    {9210, "Cable/Connector Library", ViewLibrary},
    {1590, "Temp Store", ViewTempStore},
    {1980, "Vosta Label Print Queue", ViewPrintQueue},
    {4665, "Find", Find},
    {4980, "Find First", FindFirst},
    {5295, "Find Previous", FindPrevious},
    {5610, "Find Next", FindNext},
    {5925, "Find Last", FindLast},
    {9585, "Insert Row", RowInsert},
    {9900, "Delete Row", RowDelete},
    {10215, "Move Row Up", RowMoveUp},
    {10530, "Move Row Down", RowMoveDown},
    {10845, "Copy Row", RowCopy},
    {11160, "Paste Row", RowPaste},
    {8835, "Properties", ShowProperties},
    {4290, "Sort", Sort},
    {3930, "Search/Replace", SearchReplace},
    {7260, "Equipment Editor", ShowEquipment},
    {7890, "Notes", ShowNotes},
    {6930, "Signals", ShowSignals},
    {3600, "Add Copy", RecordAddCopy},
};

int ToolbarButtonOf(Command command)
{
    // The first match wins, so a command listed twice would only find its lower button.
    for (int i = 0; i < kToolbarButtonCount; ++i)
        if (kToolbarDesign[i].command == command)
            return i;
    return -1;
}

namespace {

// A picture: the desktop theme's icon of the standard action it stands for, else a picture of the
// program's own (a resource of the build); the short mark and colour it is drawn with when
// neither can be shown.
struct PictureDesign {
    // The two names may be empty, which skips that source, but not null, as their first character
    // is read unchecked.
    const char* themeIcon;
    const char* ownPicture;
    const char* mark;
    QRgb colour;
};

// Plain RGB without alpha; QColor built from a QRgb ignores the alpha and is opaque.
constexpr QRgb kDatabase = 0x2E7D32, kRecord = 0x1565C0, kView = 0x6A1B9A, kFind = 0xEF6C00, kRow = 0x00838F,
               kTool = 0x5D4037;

// By button number.
const PictureDesign kButtonPictures[kToolbarButtonCount] = {
    {"document-open", "open", "DB", kDatabase},
    {"document-print", "print", "Prn", kRecord},
    {"document-save", "save", "Sav", kRecord},
    {"document-edit", "editoff", "Ed", kRecord},
    {"list-add", "add", "+", kRecord},
    {"", "label", "1", kView},
    {"", "labels", "M", kView},
    {"", "layout", "Lay", kView},
    {"", "wiring", "W", kView},
    {"", "schematic", "Z", kView},
    {"", "slot1", "1", kDatabase},
    {"", "slot2", "2", kDatabase},
    {"", "slot3", "3", kDatabase},
    {"", "slot4", "4", kDatabase},
    {"", "library", "Lib", kTool},
    {"", "tempstore", "TS", kDatabase},
    {"", "printqueue", "PQ", kDatabase},
    {"edit-find", "find", "F", kFind},
    {"go-first", "first", "|<", kFind},
    {"go-previous", "previous", "<", kFind},
    {"go-next", "next", ">", kFind},
    {"go-last", "last", ">|", kFind},
    {"", "insertrow", "+R", kRow},
    {"", "deleterow", "-R", kRow},
    {"go-up", "up", "Up", kRow},
    {"go-down", "down", "Dn", kRow},
    {"", "copyrow", "CR", kRow},
    {"", "pasterow", "PR", kRow},
    {"document-properties", "properties", "i", kView},
    {"view-sort-ascending", "sort", "AZ", kRecord},
    {"edit-find-replace", "findreplace", "S/R", kRecord},
    {"", "equipment", "Eq", kView},
    {"", "notes", "N", kView},
    {"", "signals", "Sig", kView},
    {"edit-copy", "copy", "++", kRecord},
};

const PictureDesign kEditOff = {"", "editoff", "Ed", 0x757575};
const PictureDesign kEditOn = {"", "editon", "Ed", 0xC62828};
const PictureDesign kHasNotes = {"", "hasnotes", "N!", 0xF9A825};

QPixmap drawnPicture(const PictureDesign& design, bool pressed)
{
    const int size = 32;
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour = pressed ? QColor(design.colour).darker(140) : QColor(design.colour);
    // The one-pixel margin leaves room for the pressed shift inside the 32-pixel picture.
    const QRectF box = QRectF(1, 1, size - 2, size - 2).translated(pressed ? 1 : 0, pressed ? 1 : 0);
    p.setPen(QPen(colour.darker(150), 1));
    p.setBrush(colour);
    p.drawRoundedRect(box.adjusted(0, 0, -1, -1), 5, 5);
    QFont font("Sans");
    font.setBold(true);
    // Three-character marks such as "Prn" get the smaller font to fit the box.
    font.setPixelSize(qstrlen(design.mark) > 2 ? 11 : 15);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(box, Qt::AlignCenter, QString::fromLatin1(design.mark));
    return pixmap;
}

// A theme icon as it shows while pressed: darkened and moved down by one pixel.
QPixmap pressedPicture(const QIcon& icon)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.drawPixmap(1, 1, icon.pixmap(30, 30));
    // SourceAtop darkens only where the icon has pixels; the default mode would tint the
    // transparent background as well.
    p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    p.fillRect(pixmap.rect(), QColor(0, 0, 0, 70));
    return pixmap;
}

QIcon ownPicture(const char* name)
{
    if (!*name)
        return {};
    const QIcon own(QStringLiteral(":/toolbar/%1.svg").arg(QLatin1String(name)));
    // An icon made from a missing file does not report itself as null, so a trial pixmap shows
    // whether it can be drawn.
    return own.pixmap(32).isNull() ? QIcon() : own;
}

QIcon picture(const PictureDesign& design, bool pressed)
{
    QIcon shown = *design.themeIcon ? QIcon::fromTheme(design.themeIcon) : QIcon();
    if (shown.isNull())
        shown = ownPicture(design.ownPicture);
    if (shown.isNull())
        return QIcon(drawnPicture(design, pressed));
    // The normal icon is returned as it is and keeps its other sizes; only the pressed one is
    // fixed at 32 pixels.
    return pressed ? QIcon(pressedPicture(shown)) : shown;
}

}  // namespace

QIcon ToolbarPicture(int number)
{
    InitToolbarPictures();
    // These numbers lie past the last regular one, 70, so they are picked out before the
    // arithmetic below, which would give 71 button 35 and return an empty icon.
    switch (number) {
    case kEditOffPicture:
        return picture(kEditOff, false);
    case kEditOnPicture:
        return picture(kEditOn, false);
    case kHasNotesPicture:
        return picture(kHasNotes, false);
    default:
        break;
    }
    // Picture 8 gives (8 - 1) / 2 = 3 and is even, so it is button 3 pressed; 7 is the same button
    // at rest. Division rounds toward zero, so 0 would also give button 0, hence the separate test
    // for numbers below 1.
    const int button = (number - 1) / 2;
    if (number < 1 || button >= kToolbarButtonCount)
        return {};
    return picture(kButtonPictures[button], number % 2 == 0);
}
