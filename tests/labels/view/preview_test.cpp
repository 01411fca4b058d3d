/*
 * Tests the label preview of the single-label window by looking at its pixels, clicking on it and
 * breaking the data it needs. The fixture rewrites the stored layout and two labels before a
 * window opens, so each test starts from a picture with just two possible places for text. Tests
 * then step through the window's recordset and check what the preview shows, which box gets the
 * focus, or which error is reported.
 */
#include <QTabWidget>

#include "SingleLabelFixture.h"
#include "labels/view/LabelPreview.h"
#include "layouts/LayLinePaint.h"
#include "platform/dao/Recordset.h"

namespace {

constexpr int kComment1 = 11;
constexpr int kComment2 = 12;

// The built-in layout reduced to comments 1 and 2, one above the other, each toggling with the
// other: a label placed odd draws each at the other's place.
class PreviewTest : public SingleLabelTest {
protected:
    void SetUp() override
    {
        SingleLabelTest::SetUp();
        const dao::RecordsetPtr rs = db->OpenRecordset("SELECT * FROM B WHERE YZZNA = 'CLASSIC'");
        rs->Edit();
        // Every element is rewritten between one Edit and one Update, so the layout is stored in a
        // single record write.
        for (qint16 element = 0; element < LayElementCount; ++element) {
            LayoutLine line;
            ASSERT_TRUE(LayLineGet(*rs, element, line));
            const bool comment = element == kComment1 || element == kComment2;
            line.Flags.Visible = comment ? -1 : 0;
            if (comment) {
                line.PL = 100;
                // With a height of 400 the places span 100 to 500 and 700 to 1100. They never
                // overlap, so dark pixels in one cannot be counted for the other.
                line.PT = element == kComment1 ? 100 : 700;
                line.EW = 2000;
                line.EH = 400;
                line.FS = 12;
                line.FC = 0;
                line.Flags.ShowAs = 0;
                line.Flags.ToggleWith = element == kComment1 ? kComment2 : kComment1;
            }
            ASSERT_TRUE(LayLinePut(*rs, element, line));
        }
        rs->Update();
        // Comment 2 stays empty, so any dark pixels come from comment 1. Only LZZPS differs
        // between the labels: 0 draws it in place, 1 at its partner's.
        sql("UPDATE A SET LZZC1 = 'WWWWWWWW', LZZC2 = '', LZZPS = 0 WHERE G_TZZPC = 1");
        sql("UPDATE A SET LZZC1 = 'WWWWWWWW', LZZC2 = '', LZZPS = 1 WHERE G_TZZPC = 2");
    }

    // Dark pixels of the grabbed preview inside an element's place in the layout.
    static int darkPixelsAt(LabelPreview& preview, const LayoutLine& line)
    {
        const QImage image = preview.grab().toImage();
        const QTransform twips = LayTwipsTransform(preview);
        // The origin is added in layout units before mapping to pixels, and the result is rounded
        // outwards to whole pixels.
        const QRect place =
            twips.mapRect(QRectF(preview.OriginX + line.PL, preview.OriginY + line.PT, line.EW, line.EH))
                .toAlignedRect();
        int dark = 0;
        for (int y = place.top(); y <= place.bottom(); ++y)
            for (int x = place.left(); x <= place.right(); ++x)
                if (image.rect().contains(x, y) && qGray(image.pixel(x, y)) < 100)
                    ++dark;
        return dark;
    }
};

TEST_F(PreviewTest, TheLabelIsDrawnWithItsLayoutAndAnOddPlacedLabelSwapsTheToggledElements)
{
    F_CLabel* window = openSingleLabel();
    LabelPreview& preview = *window->Pic_LabPvw;
    ASSERT_FALSE(preview.isHidden());
    // Copies, so the places measured after the move are still those read for the first label.
    const LayoutLine first = preview.Lines[kComment1];
    const LayoutLine second = preview.Lines[kComment2];
    EXPECT_GT(darkPixelsAt(preview, first), 0) << "comment 1 at its own place";
    EXPECT_EQ(darkPixelsAt(preview, second), 0);

    window->Dat_Labs->Recordset()->MoveNext();
    ASSERT_EQ(window->CurrentKey(), 2);
    EXPECT_EQ(darkPixelsAt(preview, first), 0);
    EXPECT_GT(darkPixelsAt(preview, second), 0) << "comment 1 at its partner's place";
}

TEST_F(PreviewTest, AClickInsideCommentOnesElementFocusesItsBox)
{
    F_CLabel* window = openSingleLabel();
    LabelPreview& preview = *window->Pic_LabPvw;
    // Grabbing paints the preview, so the Draw values read below come from a finished drawing.
    preview.grab();
    const LayoutLine& drawn = preview.Lines[kComment1];
    ASSERT_GT(drawn.DrawWidth, 0);
    const QPointF centre(drawn.DrawLeft + drawn.DrawWidth / 2, drawn.DrawTop + drawn.DrawHeight / 2);
    QTest::mouseClick(&preview, Qt::LeftButton, {}, LayTwipsTransform(preview).map(centre).toPoint());
    EXPECT_EQ(window->focusWidget(), window->Txt_Field[13]);

    // Focus starts on a different box, otherwise a click wrongly focusing comment 1 would go
    // unnoticed.
    window->Txt_Field[20]->setFocus();
    QTest::mouseClick(&preview, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(window->focusWidget(), window->Txt_Field[20]) << "a click outside every element changes nothing";
}

TEST_F(PreviewTest, AMissingLayoutOrStockHidesThePreviewAndTheLabelStaysEditable)
{
    // Label 1 keeps its layout and stock, so the window opens normally and each failure is met by
    // moving.
    sql("UPDATE A SET LZZLY = 'NOPE' WHERE G_TZZPC = 2");
    sql("UPDATE A SET LZZTY = 'NOSUCH' WHERE G_TZZPC = 3");
    F_CLabel* window = openSingleLabel();
    window->Dat_Labs->Recordset()->MoveNext();
    EXPECT_TRUE(window->Pic_LabPvw->isHidden());
    EXPECT_EQ(prompt(), "Unable to Find Layout");
    EXPECT_EQ(gErrRec.Description, "Invalid Vosta Label Layout");
    EXPECT_EQ(gErrRec.Source, "Dat_Layouts_Reposition - Invalid Vosta Label Layout");
    EXPECT_TRUE(window->PaintEnabled);

    window->Dat_Labs->Recordset()->MoveNext();
    EXPECT_TRUE(window->Pic_LabPvw->isHidden());
    EXPECT_EQ(prompt(), "Unable to Find: NOSUCH");
    EXPECT_TRUE(window->PaintEnabled);
    EXPECT_FALSE(window->SSPan_Flds->isHidden());
}

}  // namespace
