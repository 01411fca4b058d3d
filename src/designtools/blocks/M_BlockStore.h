#pragma once
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <array>
#include <functional>
#include <memory>

namespace dao {
class Database;
class Recordset;
}  // namespace dao

// The block stores and the block designer's drawing.
//
// The user block store "_blkud._cv" in the data folder holds the user's block library (UBTPL),
// the drawings (BDM) and the blocks placed on them (BDE); the system block store "_blkrd._cv"
// holds the system block library (RBTPL), which the user store reaches through an attached table
// of the same name.  Both files are shipped with the program; it never makes them, and of their
// schema it only keeps the attachment RBTPL current.
//
// A library block's picture (TPLED) is held as the bytes of a BMP file: BlockPictureBytes writes
// them and BlockPictureFromBytes reads them, for every reader and writer of the libraries.

inline constexpr const char* kUserBlockStoreName = "_blkud._cv";
inline constexpr const char* kSystemBlockStoreName = "_blkrd._cv";

// Slots 0 to kBlockSlots - 1 hold the blocks placed on a drawing; slot kScratchSlot is spare.
inline constexpr int kBlockSlots = 400;
inline constexpr int kScratchSlot = 400;

// The paper-size code of A4, the one size the designer knows the page of.
inline constexpr qint16 kPaperA4 = 9;
inline constexpr qint16 kPortrait = 1;
inline constexpr qint16 kLandscape = 2;
// A block's label position outside 0 to 8 is placed as top centre; a new block carries this.
inline constexpr qint16 kLabelPositionUnset = 270;
inline constexpr qint16 kLabelTopCentre = 2;
// Every permission of a new drawing (MS): delete 1, edit 2, print 4, copy 8.
inline constexpr qint32 kAllPermissions = 15;

// A picture is read only as far as its header when it is larger than any block is drawn: one of
// more than kBlockPictureMaxPixels pixels, as its header declares or as it decodes, reads as none
// (a null image), and a side longer than kBlockPictureMaxSide is scaled down to it, keeping at
// least one pixel a side.
inline constexpr int kBlockPictureMaxSide = 2048;
inline constexpr qint64 kBlockPictureMaxPixels = 16 * 1024 * 1024;
QImage BlockPictureFromBytes(const QByteArray& bytes);
QImage BlockPictureFromFile(const QString& path);
QByteArray BlockPictureBytes(const QImage& picture);

// One element slot of a drawing.
struct BlockElement {
    bool InUse = false;
    bool UELE = false;  // the block comes from the user library (else from the system library)
    qint32 ElementPC = 0;
    QString EN;
    qint16 EO = 0;
    float EL = 0, ET = 0, EW = 0, EH = 0;  // twips at full size
    QImage Picture;                        // null: the library row was not found
    bool EUNV = false;
    QString EUN, EUDN, EUFN;
    float EUFS = 8;
    bool EUFB = false, EUFI = false, EUFU = false, EUFST = false;
    qint16 EUFP = kLabelPositionUnset;
    // The screen page's layout at its zoom.
    float ScaledLeft = 0, ScaledTop = 0, ScaledWidth = 0, ScaledHeight = 0;
    float ScaledFontSize = 0;
    float LabelX = 0, LabelY = 0, LabelWidth = 0, LabelHeight = 0;

    bool shown() const { return InUse && !Picture.isNull(); }
};

// A block placed from a library: the values every new block starts with.
BlockElement NewBlockElement(const QString& name, qint32 libraryKey, bool userLibrary, const QImage& picture,
                             float left, float top, float width, float height);

// The designer's drawing: the BDM row, its blocks and what the designer keeps about them.
struct BlockDrawing {
    qint32 DrawingPC = 0;
    bool DrawingLoaded = false;
    QString MN;  // drawing name
    QString MC;  // drawing notes
    qint16 MPO = kPortrait;
    qint16 MPS = kPaperA4;
    bool MTB = false;  // the title block is shown and printed
    QString MTBFN;
    float MTBFS = 8;
    bool MTBFB = false, MTBFI = false, MTBFU = false, MTBFST = false;
    bool CanDelete = true, CanEdit = true, CanPrint = true, CanCopy = true;
    std::array<QString, 11> PI;  // project information PI0 ... PI10
    float PageWidthMM = 0, PageHeightMM = 0;
    qint16 ElementCount = 0;
    qint16 CurElement = -1;
    bool DataChanged = false;
    // The drawing holds more block rows than its slots took in: saving it over its rows would
    // drop the others, so it is refused.
    bool RowsLeftOut = false;
    std::array<BlockElement, kBlockSlots + 1> Elements;

    qint32 permissions() const;
    void setPermissions(qint32 ms);
    // The first free slot from 0; -1 when every slot is in use.
    qint16 freeSlot() const;
    // Empties the drawing for a new one: portrait A4, every permission, no blocks.  The title
    // block's data and font stay.
    void clearForNew();
};

// The open user block store with its two library recordsets, which live as long as it does.
struct BlockStores {
    std::shared_ptr<dao::Database> Db;
    std::shared_ptr<dao::Recordset> UserLibrary;    // UBTPL
    std::shared_ptr<dao::Recordset> SystemLibrary;  // RBTPL, through the attachment
    QString Path;

    bool isOpen() const;
    void Close();
};

// Opens the user store exclusively, its user library, the attachment RBTPL to the system store
// and the system library, which must hold a block.  A step that fails is reported as a status
// line (ELogStatus) and leaves the stores closed; a run-time failure is logged with `source`.
bool BlockStoresOpen(BlockStores& stores, const QString& source);

// Makes the two stores as the program ships them, with the blocks of its libraries; for the build
// and for tests.  False after a logged failure.
bool BlockStoresCreate(const QString& folder);

// Loads the drawing `pc` into `drawing`: its BDM row, up to 400 of its blocks into slots 0 on, and
// their pictures from the libraries.  True when the drawing was loaded completely; a missing row
// returns false and keeps DrawingPC.  DataChanged is cleared in every case.
bool DwgDataLoad(BlockStores& stores, BlockDrawing& drawing, qint32 pc);
// Saves the drawing into its BDM row and its blocks, in slot order, as its BDE rows, all in one
// transaction.  With a name, a new BDM row of that name is made first and becomes the open
// drawing.  True when everything was written; DataChanged is cleared only then.
bool DwgDataSave(BlockStores& stores, BlockDrawing& drawing, const QString& name);
// Deletes the open drawing and its blocks from the store (nothing when no drawing is open).
bool PageDelete(BlockStores& stores, BlockDrawing& drawing);
// Asks, when the drawing has unsaved changes, whether to save them (Yes saves with `save`).
// True when the caller may go on: nothing changed, No, or a save that succeeded.
bool HandleDataChanged(BlockDrawing& drawing, const QString& title, const std::function<bool()>& save);
// A block of the user library named `name` (letter case and surrounding blanks aside) is being
// deleted: every placed block that uses it loses its picture.
void XMarkBlkDeleted(BlockDrawing& drawing, const QString& name);

// The lines of the title block that `mask` selects (1 title, 2 drawn/date/time/revision,
// 4 company, 8 address, 16 phone/fax/mobile, 32 internet/e-mail), joined by CR LF.
QString TitleBlockText(const BlockDrawing& drawing, qint32 mask);
inline constexpr qint32 kTitleBlockAllParts = 63;
// The gap between a block and its user label, in twips at full size.
inline constexpr float kLabelGapTwips = 30;
// A label position outside 0 to 8 as it is placed.
qint16 LabelPositionPlaced(qint16 eufp);
// The top-left corner of a user label of size `text` at position `eufp` around `block`.
QPointF LabelTopLeft(qint16 eufp, const QRectF& block, const QSizeF& text, double gap);
// The font of a user label or of the title block: the trimmed name, or `windowFont`'s family
// when it is blank, at `points`, with the four styles.
QFont BlockFont(const QString& name, double points, bool bold, bool italic, bool underline, bool strikeOut,
                const QFont& windowFont);
