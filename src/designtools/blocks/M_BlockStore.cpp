/*
 * Loads, saves and deletes block drawings in a database, and makes the pictures, label positions,
 * fonts and title-block text that go with them. BlockStoresOpen has to succeed first, because
 * load, save and delete work through stores.Db. A load fills the slots from BDM and BDE, then
 * finds each block's picture by name in UBTPL or RBTPL; a save writes the names but not the
 * pictures. Saving replaces all BDE rows of the drawing in one transaction. Load and a successful
 * save clear DataChanged, which HandleDataChanged reads to decide whether to ask the user.
 */
#include "designtools/blocks/M_BlockStore.h"

#include <QBuffer>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/data/M_DBKit.h"
#include "core/data/M_DBTransaction.h"
#include "core/data/M_ErrorLog.h"
#include "core/data/M_FileConnections.h"
#include "core/data/M_System.h"
#include "core/M_XCDialog.h"
#include "platform/dao/Connection.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/prompts/Prompts.h"

namespace {

const QString kLoadSource = QStringLiteral("DwgDataLoad - fm_blockblder");
const QString kSaveSource = QStringLiteral("DwgDataSave - fm_blockblder");

// A stored row's columns, read one after another in the order its statement selects them.
// Null reads as the empty text, as 0 or as false.
class ColumnsInTurn {
public:
    explicit ColumnsInTurn(const dao::Statement& row) : row_(row) {}

    // Each call moves on one column, so a read left out or added shifts every value after it.
    QVariant value() { return row_.value(column_++); }
    QString text() { return value().toString(); }
    float single(float whenNull)
    {
        const QVariant stored = value();
        return stored.isNull() ? whenNull : stored.toFloat();
    }
    // A font size within what the font dialog allows; one that is no number reads as `whenNull`.
    float fontSize(float whenNull) { return WithinFontSizes(single(whenNull), whenNull); }
    qint32 number(qint32 whenNull = 0)
    {
        const QVariant stored = value();
        return stored.isNull() ? whenNull : stored.toInt();
    }
    bool flag() { return number() != 0; }

    static float WithinFontSizes(float size, float whenNull)
    {
        // NaN would pass through std::clamp unchanged, because every comparison with it is false;
        // hence the test before the clamp.
        return std::isfinite(size) ? std::clamp(size, float(kFontDialogMinSize), float(kFontDialogMaxSize)) : whenNull;
    }

private:
    // Held by reference: the statement must outlive the reader and stay on the same row while it
    // is read.
    const dao::Statement& row_;
    int column_ = 0;
};

// The rows are read through statements of their own: the load only reads, and a drawing of
// hundreds of blocks is read at once.
dao::Statement Select(dao::Database& db, const QString& jetSql, const QVariantList& values)
{
    dao::Statement rows = db.connection().prepare(db.translate(jetSql));
    rows.bindParameters(values);
    return rows;
}

// The PI columns follow the size of the array, as the last loop of ReadDrawingRow does. Values are
// taken by position, so a column moved here has to move there too.
QString DrawingColumns()
{
    QString columns = QStringLiteral("MN, MC, MPO, MPS, MTB, MTBFN, MTBFS, MTBFB, MTBFI, MTBFU, MTBFST, MS");
    for (size_t i = 0; i < std::tuple_size_v<decltype(BlockDrawing::PI)>; ++i)
        columns += QStringLiteral(", PI%1").arg(i);
    return columns;
}

// Reads the columns of DrawingColumns().
void ReadDrawingRow(const dao::Statement& row, BlockDrawing& drawing)
{
    ColumnsInTurn in(row);
    drawing.MN = in.text();
    drawing.MC = in.text();
    drawing.MPO = qint16(in.number());
    drawing.MPS = qint16(in.number());
    drawing.MTB = in.flag();
    drawing.MTBFN = in.text();
    // A title-block size below the smallest falls back to 6 points.
    const float titleSize = in.single(6);
    // NaN is not below the smallest size, so it gets past this comparison and becomes 6 in
    // WithinFontSizes. A size above the largest is cut to the largest.
    drawing.MTBFS = titleSize < kFontDialogMinSize ? 6 : ColumnsInTurn::WithinFontSizes(titleSize, 6);
    drawing.MTBFB = in.flag();
    drawing.MTBFI = in.flag();
    drawing.MTBFU = in.flag();
    drawing.MTBFST = in.flag();
    drawing.setPermissions(in.number());
    for (QString& information : drawing.PI)
        information = in.text();
}

// ReadElementRow takes these by position. The insert in WriteElementRows has an order of its own,
// with EO after EH instead of before EL, so the two lists cannot be exchanged.
const QString kElementColumns =
    QStringLiteral("G_TZZPC, EN, UELE, EO, EL, ET, EW, EH, EUDN, EUNV, EUN, EUFN, EUFS, EUFB, EUFI, EUFU, EUFST, EUFP");

// Reads the columns of kElementColumns.
void ReadElementRow(const dao::Statement& row, BlockElement& element)
{
    ColumnsInTurn in(row);
    // After a load this is the key of the BDE row, whereas NewBlockElement puts the library key in
    // the same field.
    element.ElementPC = in.number();
    element.EN = in.text();
    element.UELE = in.flag();
    element.EO = qint16(in.number());
    element.EL = in.single(0);
    element.ET = in.single(0);
    element.EW = in.single(0);
    element.EH = in.single(0);
    element.EUDN = in.text();
    element.EUNV = in.flag();
    element.EUN = in.text();
    element.EUFN = in.text();
    element.EUFS = in.fontSize(6);
    element.EUFB = in.flag();
    element.EUFI = in.flag();
    element.EUFU = in.flag();
    element.EUFST = in.flag();
    // Only Null becomes the default here. A number outside 0 to 8 is kept as stored and is
    // replaced when LabelPositionPlaced is asked for the place.
    element.EUFP = qint16(in.number(kLabelTopCentre));
    element.InUse = true;
}

// The pictures of the library blocks named, by name with letter case ignored; the first row of
// each name counts.  One statement per library.
QHash<QString, QImage> LibraryPictures(dao::Database& db, const QString& library, const QSet<QString>& names)
{
    QHash<QString, QImage> pictures;
    if (names.isEmpty())
        return pictures;
    QStringList marks;
    QVariantList values;
    for (const QString& name : names) {
        marks << QStringLiteral("?");
        values << name;
    }
    // The table name cannot be a bound value, so it is joined into the text; the callers pass
    // fixed names. The block names, which come from stored data, are bound.
    dao::Statement rows =
        Select(db, "SELECT TPLEN, TPLED FROM " + library + " WHERE TPLEN IN (" + marks.join(',') + ") ORDER BY G_TZZPC",
               values);
    while (rows.step()) {
        const QString key = rows.text(0).toCaseFolded();
        // Rows come in key order, so the lowest key wins for a name. Testing first also spares
        // decoding the duplicates. A first row whose bytes give no picture still counts, and a
        // later row does not replace it.
        if (!pictures.contains(key))
            pictures.insert(key, BlockPictureFromBytes(rows.value(1).toByteArray()));
    }
    return pictures;
}

// Collects the names per library first, so that a drawing needs at most two queries however many
// blocks it has. It walks ElementCount slots, which must therefore be set before the call. A name
// the library lacks gives a null picture. Both libraries are read through stores.Db, since
// BlockStoresOpen attaches RBTPL to it.
void FetchPictures(BlockStores& stores, BlockDrawing& drawing)
{
    QSet<QString> userNames, systemNames;
    for (int slot = 0; slot < drawing.ElementCount; ++slot) {
        const BlockElement& element = drawing.Elements[slot];
        if (element.InUse)
            (element.UELE ? userNames : systemNames).insert(element.EN);
    }
    const auto user = LibraryPictures(*stores.Db, QStringLiteral("UBTPL"), userNames);
    const auto system = LibraryPictures(*stores.Db, QStringLiteral("RBTPL"), systemNames);
    for (int slot = 0; slot < drawing.ElementCount; ++slot) {
        BlockElement& element = drawing.Elements[slot];
        if (element.InUse)
            element.Picture = (element.UELE ? user : system).value(element.EN.toCaseFolded());
    }
}

void WriteDrawingRow(dao::Database& db, const BlockDrawing& drawing)
{
    // The values stand in the order of the question marks below: twelve fixed columns, then the PI
    // texts, then the key for the WHERE clause.
    QVariantList values{drawing.MN,    drawing.MC,    drawing.MPO,    drawing.MPS,
                        drawing.MTB,   drawing.MTBFN, drawing.MTBFS,  drawing.MTBFB,
                        drawing.MTBFI, drawing.MTBFU, drawing.MTBFST, drawing.permissions()};
    QString sql = QStringLiteral(
        "UPDATE BDM SET MN = ?, MC = ?, MPO = ?, MPS = ?, MTB = ?, MTBFN = ?, MTBFS = ?, MTBFB = ?, MTBFI = ?, "
        "MTBFU = ?, MTBFST = ?, MS = ?");
    for (size_t i = 0; i < drawing.PI.size(); ++i) {
        sql += QStringLiteral(", PI%1 = ?").arg(i);
        values << drawing.PI[i];
    }
    values << drawing.DrawingPC;
    db.Execute(sql + " WHERE G_TZZPC = ?", values, dao::dbFailOnError);
}

void WriteElementRows(dao::Database& db, const BlockDrawing& drawing)
{
    // The old rows go before the new ones are written, so this needs the caller's transaction: an
    // insert failing halfway would otherwise leave the drawing short of blocks. Unused slots are
    // not stored, so blocks in slots 0, 2 and 5 fill slots 0, 1 and 2 at the next load.
    db.Execute(QStringLiteral("DELETE * FROM BDE WHERE EOPC = ?"), QVariantList{drawing.DrawingPC}, dao::dbFailOnError);
    const QString insert = QStringLiteral(
        "INSERT INTO BDE (EOPC, EN, UELE, EL, ET, EW, EH, EO, EUDN, EUNV, EUN, EUFN, EUFS, EUFB, EUFI, EUFU, "
        "EUFST, EUFP) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (int slot = 0; slot < kBlockSlots; ++slot) {
        const BlockElement& e = drawing.Elements[slot];
        if (!e.InUse)
            continue;
        db.Execute(insert,
                   QVariantList{drawing.DrawingPC, e.EN, e.UELE, e.EL, e.ET, e.EW, e.EH, e.EO, e.EUDN, e.EUNV, e.EUN,
                                e.EUFN, e.EUFS, e.EUFB, e.EUFI, e.EUFU, e.EUFST, e.EUFP},
                   dao::dbFailOnError);
    }
}

// The caption stays when the value is empty, so an empty fax number still gives "Fax: ".
QString Part(const QString& caption, const QString& value) { return caption + value.trimmed(); }

// A size scaled down to the longest side a block picture has, at least one pixel a side.
QSize BlockPictureSide(const QSize& size)
{
    if (size.width() <= kBlockPictureMaxSide && size.height() <= kBlockPictureMaxSide)
        return size;
    // The scaling divides in whole numbers: a picture ten times the limit wide and 5 pixels high
    // would get a height of 5 / 10 = 0, which expandedTo raises to 1.
    return size.scaled(kBlockPictureMaxSide, kBlockPictureMaxSide, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

// Multiplied in 64 bits, since 70000 by 70000 is 4,900,000,000 and does not fit an int.
bool TooManyPixels(const QSize& size) { return qint64(size.width()) * size.height() > kBlockPictureMaxPixels; }

// The picture, refused or scaled by the size its header declares before any pixel is read, and
// by the size it decodes to, which a damaged file may make larger: the decoder may not allocate
// more than a picture of the largest size takes.
QImage ReadBoundedPicture(QImageReader& reader)
{
    const QSize declared = reader.size();
    // Some formats declare no size before decoding; for those, only the allocation limit and the
    // tests after the read apply.
    if (declared.isValid()) {
        if (TooManyPixels(declared))
            return {};
        if (BlockPictureSide(declared) != declared)
            reader.setScaledSize(BlockPictureSide(declared));
    }
    // The limit is in whole megabytes and 0 would switch it off, so kBlockPictureMaxPixels must
    // stay at 262144 or more: at 4 bytes a pixel that is exactly 1 MB.
    reader.setAllocationLimit(int(kBlockPictureMaxPixels * sizeof(QRgb) / (1024 * 1024)));
    const QImage picture = reader.read();
    // A failed read gives a null picture of size 0 by 0, which passes this test and the next and
    // is returned as it is.
    if (TooManyPixels(picture.size()))
        return {};
    const QSize side = BlockPictureSide(picture.size());
    // The side already keeps the proportions, apart from the one-pixel minimum, so the picture is
    // stretched to exactly that size.
    return side == picture.size() ? picture : picture.scaled(side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

QImage BlockPictureFromBytes(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    return ReadBoundedPicture(reader);
}

QImage BlockPictureFromFile(const QString& path)
{
    QImageReader reader(path);
    return ReadBoundedPicture(reader);
}

// The buffer writes straight into the returned array. A null picture cannot be saved and gives an
// empty array.
QByteArray BlockPictureBytes(const QImage& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "BMP");
    return bytes;
}

// Fills an element but puts it in no drawing; the caller chooses the slot. What is not passed,
// such as the label's font and position, keeps the defaults of BlockElement.
BlockElement NewBlockElement(const QString& name, qint32 libraryKey, bool userLibrary, const QImage& picture,
                             float left, float top, float width, float height)
{
    BlockElement element;
    element.InUse = true;
    element.EN = name;
    element.ElementPC = libraryKey;
    element.UELE = userLibrary;
    element.Picture = picture;
    element.EL = left;
    element.ET = top;
    element.EW = width;
    element.EH = height;
    return element;
}

qint32 BlockDrawing::permissions() const
{
    // One bit for each right: edit and print alone give 2 + 4 = 6. The values match the masks in
    // setPermissions, and both must change together.
    return (CanDelete ? 1 : 0) + (CanEdit ? 2 : 0) + (CanPrint ? 4 : 0) + (CanCopy ? 8 : 0);
}

void BlockDrawing::setPermissions(qint32 ms)
{
    // Bits above 8 are dropped: a stored 22 (16 + 4 + 2) is written back as 6 at the next save.
    CanDelete = ms & 1;
    CanEdit = ms & 2;
    CanPrint = ms & 4;
    CanCopy = ms & 8;
}

qint16 BlockDrawing::freeSlot() const
{
    // The lowest unused slot is taken, so gaps fill first. When all are in use the result is -1,
    // which must be tested before it serves as an index.
    for (int slot = 0; slot < kBlockSlots; ++slot)
        if (!Elements[slot].InUse)
            return qint16(slot);
    return -1;
}

void BlockDrawing::clearForNew()
{
    MN.clear();
    MC.clear();
    MPO = kPortrait;
    MPS = kPaperA4;
    setPermissions(kAllPermissions);
    // Must be cleared with the slots, or DwgDataSave would go on refusing to save in place because
    // of rows the previous drawing had.
    RowsLeftOut = false;
    for (int slot = 0; slot < kBlockSlots; ++slot)
        Elements[slot].InUse = false;
}

bool BlockStores::isOpen() const { return Db != nullptr; }

void BlockStores::Close()
{
    // The recordsets were opened from the database, so they are let go before it closes. A second
    // call finds Db null and does nothing more.
    UserLibrary.reset();
    SystemLibrary.reset();
    if (Db)
        Db->Close();
    Db.reset();
}

bool BlockStoresOpen(BlockStores& stores, const QString& source)
{
    // Closes before logging, so no refusal leaves the stores half open and isOpen gives false
    // afterwards.
    const auto refuse = [&stores](const char* status) {
        stores.Close();
        ELogStatus(QString::fromLatin1(status));
        return false;
    };
    try {
        stores.Path = SysDataFile(kUserBlockStoreName);
        if (!QFileInfo::exists(stores.Path))
            return refuse("Unable to Locate Main Blocks Data");
        // Held for the program: the parts list's report reads the drawing's rows through it.
        stores.Db = FileConnection(stores.Path, FileUse::Held);
        if (!DBTableExists(stores.Db->TableDefs(), QStringLiteral("UBTPL")))
            return refuse("Unable to Locate User Blocks Information (1)");
        stores.UserLibrary = stores.Db->OpenRecordset(QStringLiteral("UBTPL"), dao::dbOpenDynaset);
        // Attaching makes the system table readable through stores.Db under the name RBTPL, which
        // both the recordset below and LibraryPictures count on.
        if (!DBAttachJet(*stores.Db, SysDataFile(kSystemBlockStoreName), QStringLiteral("RBTPL"),
                         QStringLiteral("RBTPL")))
            return refuse("Unable to locate System Structures");
        stores.SystemLibrary = stores.Db->OpenRecordset(QStringLiteral("RBTPL"), dao::dbOpenDynaset);
        if (!DBOkToGetRecord(stores.SystemLibrary.get()))
            return refuse("Unable to Locate System Blocks Information (2)");
        return true;
    } catch (const std::exception& error) {
        stores.Close();
        ELogTrapped(error, source);
        return false;
    }
}

bool DwgDataLoad(BlockStores& stores, BlockDrawing& drawing, qint32 pc)
{
    // Reset before anything can fail, so that an unknown key or an error leaves no blocks or name
    // of the previous drawing behind. DrawingPC changes only once the row is found. A key without
    // a row gives false with nothing logged.
    drawing.DrawingLoaded = false;
    drawing.ElementCount = 0;
    drawing.MN.clear();
    for (int slot = 0; slot < kBlockSlots; ++slot) {
        drawing.Elements[slot].InUse = false;
        drawing.Elements[slot].Picture = QImage();
    }
    bool loaded = false;
    try {
        dao::Database& db = *stores.Db;
        dao::Statement row = Select(db, "SELECT " + DrawingColumns() + " FROM BDM WHERE G_TZZPC = ?", {pc});
        if (row.step()) {
            drawing.DrawingPC = pc;
            ReadDrawingRow(row, drawing);
            dao::Statement blocks =
                Select(db, "SELECT " + kElementColumns + " FROM BDE WHERE EOPC = ? ORDER BY G_TZZPC", {pc});
            int taken = 0;
            // Steps one row ahead: when the slots run out, more tells whether another row was
            // waiting. With exactly kBlockSlots rows the last step gives false and RowsLeftOut
            // stays false; with one row more it becomes true, and DwgDataSave then refuses to save
            // in place.
            bool more = blocks.step();
            for (; more && taken < kBlockSlots; more = blocks.step())
                ReadElementRow(blocks, drawing.Elements[taken++]);
            drawing.ElementCount = qint16(taken);
            drawing.RowsLeftOut = more;
            drawing.CurElement = -1;
            FetchPictures(stores, drawing);
            const bool a4 = drawing.MPS == kPaperA4;
            // Millimetres of an upright A4 page, whatever the orientation in MPO; any other paper
            // gives 0 for both sides.
            drawing.PageWidthMM = a4 ? 210 : 0;
            drawing.PageHeightMM = a4 ? 297 : 0;
            drawing.DrawingLoaded = true;
            loaded = true;
        }
    } catch (const std::exception& error) {
        ELogTrapped(error, kLoadSource);
    }
    // Cleared after a failed load too, so HandleDataChanged does not ask about a drawing that was
    // not loaded.
    drawing.DataChanged = false;
    return loaded;
}

bool DwgDataSave(BlockStores& stores, BlockDrawing& drawing, const QString& name)
{
    try {
        dao::Database& db = *stores.Db;
        // Saving in place deletes every BDE row of the drawing, including those that found no
        // slot. Saving under a new name leaves the old rows alone, so that is allowed.
        const bool overRowsLeftOut = drawing.RowsLeftOut && name.isEmpty();
        if (overRowsLeftOut) {
            ELogFailure(0,
                        QStringLiteral("The drawing holds more than %1 blocks; saving it would lose the others")
                            .arg(kBlockSlots),
                        kSaveSource);
            return false;
        }
        DBTransaction transaction(db);
        qint32 pc = drawing.DrawingPC;
        if (!name.isEmpty()) {
            db.Execute(QStringLiteral("INSERT INTO BDM (MN) VALUES (?)"), QVariantList{name}, dao::dbFailOnError);
            // Read straight after the insert, before another insert can change the last key. The
            // new row has only its name so far; WriteDrawingRow fills in the rest.
            pc = qint32(db.LastInsertedKey());
        }
        auto row = db.OpenRecordset(QStringLiteral("SELECT G_TZZPC from BDM where G_TZZPC = ?"), dao::dbOpenDynaset, 0,
                                    QVariantList{pc});
        // An UPDATE that matches no row is no error in SQL, so without this test the blocks could
        // be stored for a drawing that is gone.
        if (!DBOkToGetRecord(row.get()))
            return false;
        const qint32 pcBefore = drawing.DrawingPC;
        const QString nameBefore = drawing.MN;
        const bool rowsLeftOutBefore = drawing.RowsLeftOut;
        // The two writers take the key and name from the drawing itself, so these are set before
        // the write and put back if it fails. If drawing 7 is being saved as new drawing 12 and an
        // insert throws, DrawingPC returns to 7, and the error goes on to the outer handler to be
        // logged.
        drawing.DrawingPC = pc;
        if (!name.isEmpty()) {
            drawing.MN = name;
            // The new row will hold just the blocks in the slots, so nothing is left out of it.
            drawing.RowsLeftOut = false;
        }
        try {
            WriteDrawingRow(db, drawing);
            WriteElementRows(db, drawing);
            transaction.commit();
        } catch (...) {
            drawing.DrawingPC = pcBefore;
            drawing.MN = nameBefore;
            drawing.RowsLeftOut = rowsLeftOutBefore;
            throw;
        }
        // Reached only after the commit; a failed save keeps the drawing marked as changed.
        drawing.DataChanged = false;
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, kSaveSource);
        return false;
    }
}

bool PageDelete(BlockStores& stores, BlockDrawing& drawing)
{
    // A key below 1 is refused before the database is touched. The drawing in memory is not
    // altered by a deletion either, so its slots and key are the caller's to clear.
    if (drawing.DrawingPC < 1)
        return false;
    try {
        DBTransaction transaction(*stores.Db);
        stores.Db->Execute(QStringLiteral("DELETE * FROM BDE WHERE EOPC = ?"), QVariantList{drawing.DrawingPC},
                           dao::dbFailOnError);
        stores.Db->Execute(QStringLiteral("DELETE * FROM BDM WHERE G_TZZPC = ?"), QVariantList{drawing.DrawingPC},
                           dao::dbFailOnError);
        transaction.commit();
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("PageDelete - fm_blockblder"));
        return false;
    }
}

// True means the caller may go on and leave the drawing. Yes hands back the result of save, so a
// failed save holds the caller back, as Cancel and an error do. No lets it go on but leaves
// DataChanged set.
bool HandleDataChanged(BlockDrawing& drawing, const QString& title, const std::function<bool()>& save)
{
    if (!drawing.DataChanged)
        return true;
    try {
        const QString prompt = "'" + drawing.MN + "'\r\n\r\nHas been Changed.\r\n\r\nSave Changes";
        switch (MsgBox(prompt, vb::vbYesNoCancel, title)) {
        case vb::vbYes:
            return save();
        case vb::vbNo:
            return true;
        default:
            return false;
        }
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("HandleDataChanged"));
        return false;
    }
}

void XMarkBlkDeleted(BlockDrawing& drawing, const QString& name)
{
    const QString deleted = name.trimmed().toUpper();
    for (int slot = 0; slot < kBlockSlots; ++slot) {
        BlockElement& element = drawing.Elements[slot];
        // Only user library blocks are matched, so a system block of the same name keeps its
        // picture. Spaces at the ends and letter case are ignored: " valve " matches "VALVE". The
        // element stays in use and is still saved.
        if (element.InUse && element.UELE && element.EN.trimmed().toUpper() == deleted)
            element.Picture = QImage();
    }
}

QString TitleBlockText(const BlockDrawing& d, qint32 mask)
{
    const QString sep = QStringLiteral("  -  ");
    // Entry i belongs to bit i of the mask, so the order here fixes what each bit shows. A mask of
    // 5 (1 + 4) gives the title and company lines; bits above the sixth are ignored.
    const QString parts[] = {
        Part("Title: ", d.MN),
        Part("Drawn: ", d.PI[0]) + sep + Part("Date: ", d.PI[1]) + sep + Part("Time: ", d.PI[2]) + sep
            + Part("Rev: ", d.PI[3]),
        Part("Company: ", d.PI[4]),
        Part("Address: ", d.PI[5]),
        Part("Phone: ", d.PI[6]) + sep + Part("Fax: ", d.PI[7]) + sep + Part("Mobile: ", d.PI[8]),
        Part("Internet: ", d.PI[10]) + sep + Part("E-Mail: ", d.PI[9]),
    };
    QString text;
    for (int bit = 0; bit < 6; ++bit) {
        if (!(mask & (1 << bit)))
            continue;
        if (!text.isEmpty())
            text += QStringLiteral("\r\n");
        text += parts[bit];
    }
    return text;
}

// Also keeps the index into kPlaces within its nine entries: -1 and 9 both become the default.
qint16 LabelPositionPlaced(qint16 eufp) { return eufp >= 0 && eufp <= 8 ? eufp : kLabelTopCentre; }

QPointF LabelTopLeft(qint16 eufp, const QRectF& block, const QSizeF& text, double gap)
{
    // Where each position stands across (right of, left of or centred on the block) and down
    // (above, below or centred on it).
    enum Across { Right, Left, CentreX };
    enum Down { Above, Below, MiddleY };
    // Position 0 is to the right at mid-height; 1 to 7 go round the block counter-clockwise, and 8
    // lies on its centre. The enum values index the arrays across and down, so their orders must
    // agree.
    static constexpr std::pair<Across, Down> kPlaces[] = {{Right, MiddleY}, {Right, Above},  {CentreX, Above},
                                                          {Left, Above},    {Left, MiddleY}, {Left, Below},
                                                          {CentreX, Below}, {Right, Below},  {CentreX, MiddleY}};
    const double l = block.left(), t = block.top(), w = block.width(), h = block.height();
    // For a block at (10, 20) of 40 by 30, a text of 20 by 10 and a gap of 2, position 2 gives x =
    // 10 + 20 - 10 = 20 and y = 20 - 10 - 2 = 8. The gap does not count on a centred axis.
    const double across[] = {l + w + gap, l - text.width() - gap, l + w / 2 - text.width() / 2};
    const double down[] = {t - text.height() - gap, t + h + gap, t + h / 2 - text.height() / 2};
    const auto [x, y] = kPlaces[LabelPositionPlaced(eufp)];
    return {across[x], down[y]};
}

QFont BlockFont(const QString& name, double points, bool bold, bool italic, bool underline, bool strikeOut,
                const QFont& windowFont)
{
    // Starts from the window's font, so a blank name or a size of 0 or less keeps the window's
    // own. The four styles are set either way, so a bold window font does not make the label bold.
    QFont font(windowFont);
    const QString family = name.trimmed();
    if (!family.isEmpty())
        font.setFamily(family);
    if (points > 0)
        font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strikeOut);
    return font;
}
