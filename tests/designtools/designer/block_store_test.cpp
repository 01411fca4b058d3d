/*
 * Runs block drawings through stores on disk: saved, loaded, copied and deleted, then saved again
 * while writes fail or the process is killed part way. Other tests check the in-memory rules on a
 * drawing and the decoding of picture bytes. The store tests call open() first and then work on a
 * BlockDrawing, whose DrawingPC ties it to its BDM row; the block rows in BDE refer to that key
 * through EOPC. A loaded block gets its picture by name from a library, not from the drawing.
 * Outcomes are read from return values, row counts, gErrRec and scripted prompts.
 */
#include <QElapsedTimer>
#include <gmock/gmock.h>

#include "designtools/designer/BlockStoreFixture.h"
#include "platform/dao/Connection.h"
#include "reports/ReportBuild.h"
#include "reports/engine/ReportData.h"
#include "support/FailingWrites.h"
#include "support/KillSwitch.h"

namespace {

// One row of the decoding table: the name goes into the failure trace, and `read` is the size
// BlockPictureFromBytes must give for the bytes.
struct PictureCase {
    const char* name;
    QByteArray bytes;
    QSize read;  // an empty size: refused
};

// The mask is the sum of the parts wanted, so 1 + 32 asks for two of them. The text is the exact
// result, with its blanks and line breaks.
struct TitleBlockCase {
    qint32 mask;
    const char* text;
};

// The position is the raw stored number, so values outside the known range can be tried as well.
struct PlacementCase {
    qint16 position;
    QPointF at;
};

// A drawing named `name` with every drawing field set and blocks in slots 0, 2 and 5.
BlockDrawing SampleDrawing()
{
    BlockDrawing d;
    d.MC = QStringLiteral("Rack 3 layout");
    d.MTB = true;
    d.MTBFN = QStringLiteral("Liberation Serif");
    d.MTBFS = 11;
    d.MTBFI = true;
    d.setPermissions(2 + 4);
    for (int i = 0; i <= 10; ++i)
        d.PI[i] = QStringLiteral("value %1").arg(i);
    const char* names[] = {"Camera", "Monitor", "Amplifier"};
    // With gaps between the slots, a reload shows that blocks are packed: slots 0, 2 and 5 come
    // back as 0, 1 and 2.
    const int placedSlots[] = {0, 2, 5};
    for (int i = 0; i < 3; ++i) {
        BlockElement& e = d.Elements[placedSlots[i]];
        // The picture passed in is null, so a picture found after a load must have come from a
        // library. The left edges become 0, 100 and 200.
        e = NewBlockElement(QString::fromLatin1(names[i]), 0, false, QImage(), 100.0f * i, 50, 960, 600);
        e.EUN = QStringLiteral("label %1").arg(i);
        e.EUNV = i != 1;
        // The first two blocks get label positions 0 and 1 and the third gets the unset marker, so
        // a reload also proves that "unset" survives the store as itself.
        e.EUFP = qint16(i == 2 ? kLabelPositionUnset : i);
        e.EUDN = QStringLiteral("notes %1").arg(i);
        e.EUFS = 9.5f;
        e.EUFB = true;
        e.EO = qint16(i);
    }
    return d;
}

// A save under a name hands the new key back in DrawingPC, and that key is all the second drawing
// needs to load the same content.
TEST_F(BlockStoreTest, SavedDrawingReloadsItsBlocksIntoTheFirstSlotsWithTheirPictures)
{
    open();
    BlockDrawing saved = SampleDrawing();
    // Raised here so that the check after the save shows that success clears it.
    saved.DataChanged = true;
    ASSERT_TRUE(DwgDataSave(stores, saved, QStringLiteral("Plant room")));
    EXPECT_GT(saved.DrawingPC, 0);
    EXPECT_FALSE(saved.DataChanged);

    BlockDrawing loaded;
    ASSERT_TRUE(DwgDataLoad(stores, loaded, saved.DrawingPC));
    EXPECT_TRUE(loaded.DrawingLoaded);
    EXPECT_EQ(loaded.MN, "Plant room");
    EXPECT_EQ(loaded.MC, saved.MC);
    EXPECT_EQ(loaded.PI, saved.PI);
    EXPECT_EQ(loaded.MTBFN, saved.MTBFN);
    EXPECT_FLOAT_EQ(loaded.MTBFS, 11);
    EXPECT_TRUE(loaded.MTBFI);
    EXPECT_EQ(loaded.permissions(), 6);
    // SampleDrawing sets no page width, so 210 is a default that has to survive the round trip.
    EXPECT_FLOAT_EQ(loaded.PageWidthMM, 210);
    EXPECT_EQ(loaded.ElementCount, 3);
    const int placedSlots[] = {0, 2, 5};
    for (int i = 0; i < 3; ++i) {
        // Compares by order and not by slot: the block saved in slot 5 is the third one placed, so
        // it is checked against loaded slot 2.
        const BlockElement& was = saved.Elements[placedSlots[i]];
        const BlockElement& is = loaded.Elements[i];
        SCOPED_TRACE(i);
        EXPECT_TRUE(is.InUse);
        EXPECT_EQ(is.EN, was.EN);
        EXPECT_EQ(is.EUN, was.EUN);
        EXPECT_EQ(is.EUDN, was.EUDN);
        EXPECT_EQ(is.EUNV, was.EUNV);
        EXPECT_EQ(is.EUFP, was.EUFP);
        EXPECT_EQ(is.EO, was.EO);
        EXPECT_FLOAT_EQ(is.EL, was.EL);
        EXPECT_FLOAT_EQ(is.EUFS, 9.5f);
        EXPECT_TRUE(is.EUFB);
        EXPECT_FALSE(is.Picture.isNull()) << "the system library's picture";
    }
    EXPECT_FALSE(loaded.Elements[3].InUse);
}

// A load that finds no row still has an effect: it empties the name and leaves the drawing marked
// as not loaded, but keeps the old key 77.
TEST_F(BlockStoreTest, LoadAndSaveWithoutADrawingRowChangeNothing)
{
    open();
    BlockDrawing d;
    d.DrawingPC = 77;
    d.MN = QStringLiteral("old");
    d.DataChanged = true;
    EXPECT_FALSE(DwgDataLoad(stores, d, 12345));
    EXPECT_EQ(d.DrawingPC, 77);
    EXPECT_TRUE(d.MN.isEmpty());
    EXPECT_FALSE(d.DrawingLoaded);

    BlockDrawing never;
    // This drawing has no key and the save gets no name, so there is neither a row to update nor a
    // name to create one under. The block in slot 0 must not reach BDE on its own.
    never.Elements[0] = SystemBlock(QStringLiteral("Camera"), 0, 0);
    EXPECT_FALSE(DwgDataSave(stores, never, QString()));
    EXPECT_EQ(count("SELECT count(*) FROM BDE"), 0);
    EXPECT_FALSE(PageDelete(stores, never));
}

// A name given to DwgDataSave creates a row even though `copy` still carries the key of `first`;
// an empty name saves over the row the drawing already has. Two drawings of three blocks make 6
// block rows, and deleting one must take its own 3 and leave the other 3.
TEST_F(BlockStoreTest, SavingWithANameMakesTheNewRowTheOpenDrawing)
{
    open();
    BlockDrawing first = SampleDrawing();
    ASSERT_TRUE(DwgDataSave(stores, first, QStringLiteral("First")));
    BlockDrawing copy = first;
    ASSERT_TRUE(DwgDataSave(stores, copy, QStringLiteral("  Copy  ")));
    EXPECT_GT(copy.DrawingPC, first.DrawingPC);
    EXPECT_EQ(copy.MN, "  Copy  ") << "the name keeps its blanks";
    EXPECT_EQ(count("SELECT count(*) FROM BDE"), 6);
    ASSERT_TRUE(PageDelete(stores, first));
    EXPECT_EQ(count("SELECT count(*) FROM BDM"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM BDE"), 3);
}

TEST_F(BlockStoreTest, AFailedSaveLeavesTheStoreAndTheUnsavedMarkAsTheyWere)
{
    open();
    BlockDrawing d = SampleDrawing();
    ASSERT_TRUE(DwgDataSave(stores, d, QStringLiteral("Kept")));
    // The notes belong to the drawing row and the label to a block row. The label is what fails,
    // so finding the old notes afterwards shows that the change to the drawing row was undone
    // together with the block rows.
    d.MC = QStringLiteral("changed notes");
    d.Elements[5].EUN = QString(61, 'x');  // longer than the column takes: the block rows fail
    d.DataChanged = true;
    EXPECT_FALSE(DwgDataSave(stores, d, QString()));
    EXPECT_TRUE(d.DataChanged);
    EXPECT_EQ(gErrRec.Source, "DwgDataSave - fm_blockblder");
    BlockDrawing stored;
    ASSERT_TRUE(DwgDataLoad(stores, stored, d.DrawingPC));
    EXPECT_EQ(stored.MC, "Rack 3 layout");
    EXPECT_EQ(stored.ElementCount, 3);
}

// A drawing save on a failing disk (full from some write on, or one write failing) or killed at
// any write keeps the program up and the store sound, holding the drawing as saved before or as
// saved now; a save that did not happen says so.
class BlockStoreWritePoints : public BlockStoreTest {
protected:
    void SetUp() override
    {
        BlockStoreTest::SetUp();
        open();
        kept = SampleDrawing();
        ASSERT_TRUE(DwgDataSave(stores, kept, QStringLiteral("Kept")));
        // The copy keeps the key, so saving `changed` writes over the row of `kept`. Its new label
        // is the marker that expectWhole counts to tell which of the two the store holds.
        changed = kept;
        changed.MC = QStringLiteral("changed notes");
        changed.Elements[2].EUN = QStringLiteral("changed label");
        changed.DataChanged = true;
    }
    bool saveChanged()
    {
        // Saves a copy, because a successful save alters the drawing it is given; `changed` stays
        // the same starting point for the next write point.
        BlockDrawing drawing = changed;
        return DwgDataSave(stores, drawing, QString());
    }
    // The store opens sound with one drawing whole; the changed one when `saved`.
    void expectWhole(bool saved)
    {
        // Closing and reopening makes the check read what reached the file, not what the old
        // connection still held.
        stores.Close();
        open();
        EXPECT_EQ(Count(*stores.Db, "SELECT count(*) FROM BDE WHERE EUN = 'changed label'"), saved ? 1 : 0);
        BlockDrawing stored;
        ASSERT_TRUE(DwgDataLoad(stores, stored, kept.DrawingPC));
        EXPECT_EQ(stored.MC, saved ? changed.MC : kept.MC);
        EXPECT_EQ(stored.ElementCount, 3);
        // Puts the kept drawing back, which proves that the store still takes a save and gives the
        // next round the same start. A loop that left this out would find the marker from an
        // earlier round.
        BlockDrawing again = kept;
        ASSERT_TRUE(DwgDataSave(stores, again, QString()));
    }

    QString integrity()
    {
        // SQLite answers with a single row "ok" for a sound file. For a damaged one the first row
        // describes the problem, and that text then appears in the failed comparison.
        dao::Statement check = stores.Db->connection().prepareOnce(QStringLiteral("PRAGMA integrity_check"));
        check.step();
        return check.text(0);
    }

    BlockDrawing kept;
    BlockDrawing changed;
};

TEST_F(BlockStoreWritePoints, ASaveOnAFailingDiskKeepsTheProgramUpAndTheStoredDrawing)
{
    FailingWrites writes;
    // With 0 no write fails: this first save runs through and counts its writes, which sets the
    // range of the loops below.
    writes.arm(0, 0);
    ASSERT_TRUE(saveChanged());
    // Read before expectWhole, which reopens the stores and saves again and so would add writes of
    // its own.
    const qint64 total = FailingWrites::count();
    ASSERT_GT(total, 0);
    expectWhole(true);
    // Runs the whole range twice: first with all writes failing from failAt on, then with a single
    // failure after which writes work again, so the cleanup after the error meets a different
    // disk.
    for (const bool onward : {true, false}) {
        for (qint64 failAt = 1; failAt <= total; ++failAt) {
            SCOPED_TRACE(QString("%1 at write %2 of %3")
                             .arg(onward ? "full disk" : "one failing write")
                             .arg(failAt)
                             .arg(total)
                             .toStdString());
            // Emptied in each round, or the source left by an earlier failure would satisfy the
            // check below.
            gErrRec = {};
            writes.arm(failAt, onward ? ENOSPC : EIO, onward);
            // Both answers are allowed at a given write. What counts is that the answer agrees
            // with what expectWhole then finds in the store.
            const bool saved = saveChanged();
            // The failure is lifted before reopening, since the checks themselves save a drawing.
            writes.arm(0, 0);
            if (!saved) {
                EXPECT_EQ(gErrRec.Source, "DwgDataSave - fm_blockblder") << "the failure is told";
            }
            stores.Close();
            open();
            EXPECT_EQ(integrity(), "ok");
            expectWhole(saved);
        }
    }
}

TEST_F(BlockStoreWritePoints, ASaveKilledAtAnyWriteLeavesTheStoreWithOneDrawingWhole)
{
    const auto reopen = [this] {
        stores.Close();
        open();
    };
    const auto save = [this] { saveChanged(); };
    // The run with 0 is not killed and yields the number of writes. The check that follows proves
    // that the child's save reached the same store the parent reads.
    const qint64 total = RunInChild(reopen, save, 0);
    ASSERT_GT(total, 0);
    expectWhole(true);
    for (qint64 killAt = 1; killAt <= total; ++killAt) {
        SCOPED_TRACE(killAt);
        // A killed child cannot tell whether its save took, so the marker label in the store
        // decides which drawing has to be whole.
        RunInChild(reopen, save, killAt);
        reopen();
        EXPECT_EQ(integrity(), "ok");
        // The drawing row and its block rows went in together or not at all.
        expectWhole(Count(*stores.Db, "SELECT count(*) FROM BDE WHERE EUN = 'changed label'") == 1);
    }
}

TEST_F(BlockStoreTest, ADrawingOfMoreBlocksThanSlotsLoadsTheFirstAndRefusesToSaveOverTheRest)
{
    open();
    BlockDrawing d;
    ASSERT_TRUE(DwgDataSave(stores, d, QStringLiteral("Big")));
    // The rows go in by SQL because a BlockDrawing has no slot for the last one. One transaction
    // spares a commit for each row.
    stores.Db->BeginTrans();
    for (int i = 0; i < kBlockSlots + 1; ++i)
        stores.Db->Execute("INSERT INTO BDE (EOPC, EN, UELE) VALUES (?, ?, 0)", QVariantList{d.DrawingPC, "Camera"});
    stores.Db->CommitTrans();
    ASSERT_TRUE(DwgDataLoad(stores, d, d.DrawingPC));
    EXPECT_EQ(d.ElementCount, kBlockSlots);
    EXPECT_TRUE(d.RowsLeftOut);
    // Saving in place would lose the row that found no slot, so it is refused while RowsLeftOut is
    // set. Saving under a new name is allowed: it writes the loaded blocks to another drawing and
    // leaves the original rows alone.
    EXPECT_FALSE(DwgDataSave(stores, d, QString()));
    EXPECT_EQ(count("SELECT count(*) FROM BDE"), kBlockSlots + 1);
    BlockDrawing copy = d;
    EXPECT_TRUE(DwgDataSave(stores, copy, QStringLiteral("Copy of the first 400")));
}

TEST_F(BlockStoreTest, NullColumnsLoadAsTheirDefaults)
{
    open();
    stores.Db->Execute("INSERT INTO BDM (MN, MTBFS) VALUES ('Bare', 4.5)");
    const qint32 pc = qint32(stores.Db->LastInsertedKey());
    // Doubling the apostrophe is SQL quoting; the stored name is O'Brien Feed. The library row
    // below differs from it in letter case.
    stores.Db->Execute("INSERT INTO BDE (EOPC, EN) VALUES (?, 'O''Brien Feed')", QVariantList{pc});
    stores.Db->Execute("INSERT INTO UBTPL (TPLEN, TPLED) VALUES ('o''brien feed', ?)",
                       QVariantList{BlockPictureBytes(QImage(4, 4, QImage::Format_RGB32))});
    // Marks the block as one from the user library, so its picture is looked up in UBTPL, where
    // the test has just put one.
    stores.Db->Execute("UPDATE BDE SET UELE = -1");
    BlockDrawing d;
    ASSERT_TRUE(DwgDataLoad(stores, d, pc));
    EXPECT_FLOAT_EQ(d.MTBFS, 6) << "below 5 points";
    EXPECT_EQ(d.MPO, 0);
    EXPECT_FALSE(d.CanEdit);
    EXPECT_FLOAT_EQ(d.PageWidthMM, 0);
    const BlockElement& e = d.Elements[0];
    EXPECT_EQ(e.EUFP, kLabelTopCentre);
    EXPECT_FLOAT_EQ(e.EUFS, 6);
    EXPECT_FLOAT_EQ(e.EW, 0);
    EXPECT_FALSE(e.Picture.isNull()) << "a name with an apostrophe finds its picture, letter case aside";
}

TEST_F(BlockStoreTest, TitleBlockFontSizesLoadWithTheirFloor)
{
    open();
    // Below 5 the size becomes 6, not 5: 4.5 loads as 6 while 5 stays 5. Above 72 it is cut to 72,
    // so 73 and 5e30 both load as 72.
    for (const auto& [stored, loaded] :
         std::vector<std::pair<double, float>>{{4.5, 6}, {5, 5}, {12, 12}, {72, 72}, {73, 72}, {5e30, 72}}) {
        stores.Db->Execute("INSERT INTO BDM (MN, MTBFS) VALUES ('Font', ?)", QVariantList{stored});
        BlockDrawing d;
        ASSERT_TRUE(DwgDataLoad(stores, d, qint32(stores.Db->LastInsertedKey())));
        EXPECT_FLOAT_EQ(d.MTBFS, loaded) << stored;
    }
}

// A block's label size is read within what the font dialog allows, so no stored value makes a
// font of a size that cannot be drawn.
TEST_F(BlockStoreTest, BlockLabelFontSizesLoadWithinTheFontDialogsRange)
{
    open();
    stores.Db->Execute("INSERT INTO BDM (MN) VALUES ('Sizes')");
    const qint32 pc = qint32(stores.Db->LastInsertedKey());
    // Unlike the title block, a label size that is too small is raised to the limit itself: 0 and
    // -3 load as 5. A null column is a different case and gives 6.
    for (const auto& [stored, loaded] :
         std::vector<std::pair<double, float>>{{9.5, 9.5}, {0, 5}, {-3, 5}, {100, 72}, {5e30, 72}}) {
        // Clears the row of the previous size, so that Elements[0] is the one inserted in this
        // round.
        stores.Db->Execute("DELETE FROM BDE");
        stores.Db->Execute("INSERT INTO BDE (EOPC, EN, EUFS) VALUES (?, 'Camera', ?)", QVariantList{pc, stored});
        BlockDrawing d;
        ASSERT_TRUE(DwgDataLoad(stores, d, pc));
        EXPECT_FLOAT_EQ(d.Elements[0].EUFS, loaded) << stored;
    }
}

// A picture whose header declares more pixels than any block has reads as none, at once; one
// with a side longer than a block's is scaled down to it.
TEST(BlockPictures, PicturesLargerThanAnyBlockAreRefusedOrScaledFromTheirHeader)
{
    // 27 bytes of GIF declaring 63,744 x 768 pixels.
    const QByteArray hugeGif = QByteArray::fromHex(
        "474946383961"
        "00f90003"
        "000000"
        "2c"
        "00000000"
        "00f90003"
        "00"
        "02"
        "024c01"
        "00"
        "3b");
    // A refusal from the header and a decode thrown away afterwards both give a null image. The
    // time limit tells them apart, as decoding would have to fill 63,744 x 768, about 49 million
    // pixels.
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(BlockPictureFromBytes(hugeGif).isNull());
    EXPECT_LT(timer.elapsed(), 1000);

    // The longer side goes from 3000 to 2048 and the other follows in proportion: 40 x 2048 / 3000
    // = 27.3, which gives 27.
    QImage wide(3000, 40, QImage::Format_RGB32);
    wide.fill(Qt::red);
    const QImage read = BlockPictureFromBytes(BlockPictureBytes(wide));
    EXPECT_EQ(read.size(), QSize(2048, 27)) << "scaled to the longest side a block picture has";
}

// A GIF of 29 bytes whose one frame is `frame` (width, height, little-endian hex) on a logical
// screen of `screen`: its header tells the frame's size, and it decodes to the screen's.
QByteArray GifWithFrame(const char* screen, const char* frame)
{
    return QByteArray::fromHex(QByteArray("474946383961") + screen + "000000" + "2c" + "00000000" + frame + "00" + "02"
                               + "024c01" + "00" + "3b");
}

// What a picture decodes to is bounded as what its header declares: a screen larger than its
// frame is refused or scaled, and a scaled side keeps at least one pixel.
TEST(BlockPictures, PicturesAreBoundedByWhatTheyDecodeTo)
{
    // Scaling 16,384 down to 2,048 divides by 8, which would leave the single row with an eighth
    // of a pixel. The result has to stay 1 high, or the picture would be empty.
    QImage line(16384, 1, QImage::Format_RGB32);
    line.fill(Qt::blue);
    // In the first two rows the frame alone is within bounds, so a check of the frame's size would
    // let them through. The second is scaled by its screen: 2 x 2048 / 4000 = 1.02, so 1 pixel
    // high.
    const PictureCase cases[] = {
        {"frame 512 x 500 on a screen of 63,744 x 500", GifWithFrame("00f9f401", "0002f401"), QSize()},
        {"frame 8 x 2 on a screen of 4,000 x 2", GifWithFrame("a00f0200", "08000200"), QSize(2048, 1)},
        {"16,384 x 1", BlockPictureBytes(line), QSize(2048, 1)},
    };
    for (const auto& [name, bytes, size] : cases) {
        SCOPED_TRACE(name);
        QElapsedTimer timer;
        timer.start();
        const QImage read = BlockPictureFromBytes(bytes);
        EXPECT_LT(timer.elapsed(), 1000);
        // A null QImage reports 0 x 0 while a default QSize is -1 x -1, so the table's "refused"
        // has to be translated before comparing.
        EXPECT_EQ(read.size(), size.isEmpty() ? QSize(0, 0) : size);
        EXPECT_LE(qint64(read.width()) * read.height(), kBlockPictureMaxPixels);
    }
}

TEST_F(BlockStoreTest, OpeningReportsAMissingStoreOrAnEmptySystemLibrary)
{
    gShowPopups = true;
    {
        // The system library is emptied through a connection of its own, closed again before the
        // stores are opened.
        auto system = DBWorkspace().OpenDatabase(SysDataFile(kSystemBlockStoreName), true);
        system->Execute("DELETE * FROM RBTPL");
        system->Close();
    }
    prompts.expectMessage("Unable to Locate System Blocks Information (2)");
    EXPECT_FALSE(BlockStoresOpen(stores, "test"));
    EXPECT_FALSE(stores.isOpen());
    // The system library is still empty at this point, yet the missing main store is what gets
    // reported, so that check comes first.
    QFile::remove(SysDataFile(kUserBlockStoreName));
    prompts.expectMessage("Unable to Locate Main Blocks Data");
    EXPECT_FALSE(BlockStoresOpen(stores, "test"));
    prompts.verifyAllShown();
}

// The report is given the path of a store that is already open. It must read through without
// closing the designer's connection or spoiling the recordset held on the system library.
TEST_F(BlockStoreTest, APartsListReportReadsTheStoreTheDesignerHoldsOpen)
{
    open();
    const qint32 systemBlocks = count("SELECT COUNT(*) FROM RBTPL");
    ASSERT_GT(systemBlocks, 0);
    EXPECT_EQ(ReportWalkRecords(stores.Path, "SELECT * FROM RBTPL")->RowCount(), systemBlocks);
    EXPECT_TRUE(stores.Db->isOpen()) << "the designer's connection stays open";
    EXPECT_TRUE(DBOkToGetRecord(stores.SystemLibrary.get()));
}

TEST(BlockDrawingRules, DeletedUserBlockLosesItsPictureInEveryPlacedUse)
{
    BlockDrawing d;
    const QImage picture(4, 4, QImage::Format_RGB32);
    d.Elements[0] = NewBlockElement("Camera", 0, true, picture, 0, 0, 60, 60);
    // The free slot comes first and bears the same name, so a search that stopped at it would miss
    // the placed blocks in slots 1 and 2.
    d.Elements[0].InUse = false;  // a free slot keeps its name
    d.Elements[1] = NewBlockElement(" camera ", 0, true, picture, 0, 0, 60, 60);
    d.Elements[2] = NewBlockElement("CAMERA", 0, true, picture, 0, 0, 60, 60);
    d.Elements[3] = NewBlockElement("Camera", 0, false, picture, 0, 0, 60, 60);
    // Names match with outer blanks and letter case ignored: "Camera " finds " camera " and
    // "CAMERA". The blocks stay placed and lose just their picture.
    XMarkBlkDeleted(d, "Camera ");
    EXPECT_TRUE(d.Elements[1].Picture.isNull());
    EXPECT_TRUE(d.Elements[2].Picture.isNull());
    EXPECT_TRUE(d.Elements[1].InUse);
    EXPECT_FALSE(d.Elements[3].Picture.isNull()) << "the system library's block of that name stays";
}

TEST(BlockDrawingRules, TitleBlockTextJoinsTheChosenParts)
{
    BlockDrawing d;
    d.MN = QStringLiteral(" Plant ");
    d.PI[0] = QStringLiteral("JS");
    d.PI[3] = QStringLiteral("B ");
    d.PI[9] = QStringLiteral("a@b.c");
    // A chosen part keeps its captions even when its values are empty, as mask 4 shows. Values are
    // trimmed: " Plant " gives "Plant" and "B " gives "B". Parts are joined by a line break, so
    // mask 33 makes two lines.
    const TitleBlockCase cases[] = {
        {0, ""},
        {1, "Title: Plant"},
        {4, "Company: "},
        {2, "Drawn: JS  -  Date:   -  Time:   -  Rev: B"},
        {1 + 32, "Title: Plant\r\nInternet:   -  E-Mail: a@b.c"},
        {16, "Phone:   -  Fax:   -  Mobile: "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TitleBlockText(d, c.mask), QString::fromLatin1(c.text)) << c.mask;
    EXPECT_EQ(TitleBlockText(d, kTitleBlockAllParts).split("\r\n").size(), 6);
}

TEST(BlockDrawingRules, LabelPlacementAroundTheBlock)
{
    const QRectF block(1000, 2000, 600, 400);
    const QSizeF text(200, 100);
    const double g = 30;
    // Positions 0 to 7 run anticlockwise from the right of the block, and 8 is its centre. For 0,
    // x is 1000 + 600 + 30 = 1630 and y is 2000 + (400 - 100) / 2 = 2150; for 3, x is 1000 - 200 -
    // 30 = 770 and y is 2000 - 100 - 30 = 1870. Numbers outside that range, such as 270, -1 and 9,
    // fall back to 2, above the centre.
    const PlacementCase cases[] = {
        {0, {1630, 2150}}, {1, {1630, 1870}},   {2, {1200, 1870}},  {3, {770, 1870}},
        {4, {770, 2150}},  {5, {770, 2430}},    {6, {1200, 2430}},  {7, {1630, 2430}},
        {8, {1200, 2150}}, {270, {1200, 1870}}, {-1, {1200, 1870}}, {9, {1200, 1870}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LabelTopLeft(c.position, block, text, g), c.at) << c.position;
}

TEST_F(BlockStoreTest, UnsavedChangesAreSavedDroppedOrKeptAsTheUserAnswers)
{
    BlockDrawing d;
    d.MN = QStringLiteral("Plan");
    int saves = 0;
    // Builds a save callback with a fixed result. All of them share one counter, so the final
    // count of 1 shows that neither "No" nor "Cancel" called it.
    const auto save = [&saves](bool result) {
        return [&saves, result] {
            ++saves;
            return result;
        };
    };
    EXPECT_TRUE(HandleDataChanged(d, "Save", save(true))) << "nothing changed: no question";
    d.DataChanged = true;
    prompts.expectMessage("'Plan'\r\n\r\nHas been Changed.\r\n\r\nSave Changes", vb::vbNo);
    EXPECT_TRUE(HandleDataChanged(d, "Save", save(true)));
    // Answering "No" lets the caller go on but does not clear the mark, which is why the next call
    // asks again.
    EXPECT_TRUE(d.DataChanged);
    prompts.expectMessage("Has been Changed", vb::vbCancel);
    EXPECT_FALSE(HandleDataChanged(d, "Save", save(true)));
    prompts.expectMessage("Has been Changed", vb::vbYes);
    EXPECT_FALSE(HandleDataChanged(d, "Save", save(false))) << "a failed save does not let the caller go on";
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(prompts.shown.back().title, "Save");
    prompts.verifyAllShown();
}

}  // namespace
