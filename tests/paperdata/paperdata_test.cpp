/*
 * Tests a control that describes pages of labels: their texts, their pictures, and the geometry
 * that turns a slot number into a corner and a point back into a slot. The fixture makes a new
 * control for every test and wraps the by-name calls in typed helpers, which convert between the
 * control's twips and the pixels used in the case tables. A test usually selects a page type
 * first, because the other members answer for the current type. Refused and overflowing calls are
 * recognised by LastErrorNumber and by values or outputs that stay as they were.
 */
#include <gtest/gtest.h>

#include <QLibrary>
#include <QPixmap>
#include <QSignalSpy>
#include <memory>

#include "platform/ui/Twips.h"
#include "support/TestPaths.h"

// The paper data control is reached as the program reaches it: the library is loaded from the
// program folder, the control created through its exported factory and every member called by
// name.
namespace {

struct PageTextCase {
    qint16 type;
    const char* desc;
    const char* dim;
    // The highest slot number counted from zero, not the number of labels: a page of 2 labels has
    // 1, a page of 8 has 7.
    qint16 labsPerPage0;
};

struct PageTypeCase {
    qint16 given, stored;
};

struct SlotCornerCase {
    qint16 type, slot;
    float x, y;
};

// px and py are the point tried, x and y the expected corner of the slot it hits, all in pixels.
struct SlotHitCase {
    qint16 type;
    float px, py;
    qint16 slot;
    float x, y;
};

const QColor kBlack(0, 0, 0);
const QColor kLightGrey(0xC0, 0xC0, 0xC0);
const QColor kWhite(0xFF, 0xFF, 0xFF);
const QColor kYellow(0xFF, 0xFF, 0);
const QColor kRed(0xFF, 0, 0);
const QColor kGrey(0x80, 0x80, 0x80);

// The default pair -1, -1 marks outputs the control has not written. No expected corner in the
// case tables has this value.
struct Corner {
    float x = -1;
    float y = -1;
};

class PaperData : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test starts without the
    // factory.
    void SetUp() override
    {
        library_.setFileName(ProgramDir() + "/PaperStock5");
        using Factory = QObject* (*)(QObject*);
        // resolve loads the library if necessary and returns an untyped function pointer. The
        // compiler cannot check the cast, so Factory must be kept equal to the exported signature.
        auto create = reinterpret_cast<Factory>(library_.resolve("CreateCLPaperData5"));
        ASSERT_NE(create, nullptr) << library_.errorString().toStdString();
        // No parent is given, which leaves the unique_ptr as the owner that deletes the control
        // after the test.
        control_.reset(create(nullptr));
    }

    // An unknown property name yields an invalid QVariant, which converts to 0 or false, so a
    // misspelt name here can look like a real value.
    QVariant get(const char* name) const { return control_->property(name); }
    // setProperty returns false for a property the class does not declare, which exposes a
    // misspelt name. It does not report a value the control refuses; that shows only in
    // lastError(). The assertion leaves this helper, not the calling test.
    void set(const char* name, const QVariant& value) { ASSERT_TRUE(control_->setProperty(name, value)); }
    int lastError() const { return get("LastErrorNumber").toInt(); }
    void setPageType(qint16 type) { set("ImageIndex0", QVariant::fromValue(type)); }

    template <typename R>
    R call(const char* member)
    {
        // Value-initialised, so a call that fails returns 0 or an empty object instead of garbage.
        R result{};
        // The type name is taken from QMetaType because Q_RETURN_ARG would turn the template
        // parameter into the literal text "R", which matches no method.
        EXPECT_TRUE(QMetaObject::invokeMethod(control_.get(), member, Qt::DirectConnection,
                                              QReturnArgument<R>(QMetaType::fromType<R>().name(), result)));
        return result;
    }

    QString pageDescByIndex(qint16 i)
    {
        QString result;
        EXPECT_TRUE(QMetaObject::invokeMethod(control_.get(), "PageDescByIndex", Q_RETURN_ARG(QString, result),
                                              Q_ARG(qint16, i)));
        return result;
    }

    // The slot's corner in pixels of the page picture (outputs left as given when not written).
    Corner labelXY(qint16 slot, Corner corner = {})
    {
        // The float& arguments let the control write straight into the local corner, which starts
        // with the caller's values.
        EXPECT_TRUE(QMetaObject::invokeMethod(control_.get(), "LabelXY", Q_ARG(qint16, slot), Q_ARG(float&, corner.x),
                                              Q_ARG(float&, corner.y)));
        return toPixels(corner);
    }

    // The slot under a point given in pixels, and its corner in pixels.
    std::pair<qint16, Corner> alignLabelXY(float px, float py, qint16 slot = -99, Corner corner = {})
    {
        // The control takes the point in twips. The default slot of -99 is never an expected hit,
        // so an unwritten slot cannot pass for a found one.
        const float x = px * float(TwipsPerPixelX());
        const float y = py * float(TwipsPerPixelY());
        EXPECT_TRUE(QMetaObject::invokeMethod(control_.get(), "AlignLabelXY", Q_ARG(float, x), Q_ARG(float, y),
                                              Q_ARG(float&, corner.x), Q_ARG(float&, corner.y), Q_ARG(qint16&, slot)));
        return {slot, toPixels(corner)};
    }

    QPixmap imageDataByIndex(qint16& i, bool grayed)
    {
        QPixmap result;
        // i goes in as the index asked for and comes back as the index served, so callers need a
        // variable they can inspect afterwards.
        EXPECT_TRUE(QMetaObject::invokeMethod(control_.get(), "ImageDataByIndex", Q_RETURN_ARG(QPixmap, result),
                                              Q_ARG(qint16&, i), Q_ARG(bool, grayed)));
        return result;
    }

    void readProperties(const QVariantMap& bag)
    {
        EXPECT_TRUE(QMetaObject::invokeMethod(control_.get(), "ReadProperties", Q_ARG(QVariantMap, bag)));
    }

    static Corner toPixels(Corner twips)
    {
        // The unwritten marker must not be scaled, or the tests that look for -1 would see a
        // fraction.
        if (twips.x == -1 && twips.y == -1)
            return twips;
        return {twips.x / float(TwipsPerPixelX()), twips.y / float(TwipsPerPixelY())};
    }

    // Declared before control_, so it is destroyed after it; the control's code lives in this
    // library.
    QLibrary library_;
    std::unique_ptr<QObject> control_;
};

QColor pixelAt(const QPixmap& picture, int x, int y) { return picture.toImage().pixelColor(x, y); }

}  // namespace

TEST_F(PaperData, PageTextsAndLabelsPerPage)
{
    const PageTextCase cases[] = {
        {0, "1 Row  of Type A Vosta Labels (2 Vosta Labels)", "63 x 120 mm", 1},
        {1, "2 Rows of Type A Vosta Labels (4 Vosta Labels)", "126 x 120 mm", 3},
        {2, "3 Rows of Type A Vosta Labels (6 Vosta Labels)", "189 x 120 mm", 5},
        {3, "4 Rows of Type A Vosta Labels (8 Vosta Labels)", "252 x 120 mm", 7},
        {4, "A4 Sheet of Type A (8 Vosta Labels)", "252 x 120 mm\r\nSimulates A4 297 x 210", 7},
        {5, "1 Row  of Type B Vosta Labels (2 Vosta Labels)", "126 x 120 mm", 1},
        {6, "2 Rows of Type B Vosta Labels (4 Vosta Labels)", "252 x 120 mm", 3},
        {7, "A4 Sheet of Type B (4 Vosta Labels)", "252 x 120 mm\r\nSimulates A4 297 x 210", 3},
        {-1, "", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        setPageType(c.type);
        EXPECT_EQ(call<QString>("PageDesc"), c.desc);
        EXPECT_EQ(call<QString>("PageDim"), c.dim);
        // An unknown type answers 0 here, the same as a page with a single slot would, so only the
        // empty texts tell it apart.
        EXPECT_EQ(call<qint16>("LabsPerPage0"), c.labsPerPage0);
        EXPECT_EQ(pageDescByIndex(c.type), c.desc);
    }
    // 8 is the first index past the known types 0 to 7; it gives an empty text.
    EXPECT_EQ(pageDescByIndex(8), "");
}

TEST_F(PaperData, PageTypeLetStoresOnlyKnownTypesOrNegatives)
{
    EXPECT_EQ(get("ImageIndex0").toInt(), 0);
    EXPECT_TRUE(get("ImagePrimary").toBool());
    // The string form of SIGNAL is needed because the control is known here only as a QObject.
    QSignalSpy changes(control_.get(), SIGNAL(ImageIndex0Changed()));
    // Types 0 to 7 are kept, anything above becomes 0, and negative values are stored unchanged.
    const PageTypeCase cases[] = {{7, 7}, {9, 0}, {8, 0}, {32767, 0}, {-1, -1}, {-300, -300}};
    for (const auto& c : cases) {
        setPageType(c.given);
        EXPECT_EQ(get("ImageIndex0").toInt(), c.stored) << c.given;
    }
    // Every write notifies, even when the stored value stays the same: 9, 8 and 32767 in turn all
    // store 0, and each still counts.
    EXPECT_EQ(changes.count(), int(std::size(cases)));

    // An unknown page type: no texts, type A label pictures, and the grey set's picture 7.
    setPageType(-1);
    EXPECT_EQ(call<QPixmap>("SubImage").size(), QSize(27, 41));
    EXPECT_TRUE(call<QPixmap>("ImageData").isNull());
    EXPECT_EQ(lastError(), 340);
    set("ImagePrimary", false);
    // The grey set starts 8 pictures after the primary one, so page type -1 is served picture -1 +
    // 8 = 7. In the primary set the index stays -1, which has no picture and gives error 340.
    const qint64 servedForMinusOne = call<QPixmap>("ImageData").cacheKey();
    EXPECT_EQ(lastError(), 0);
    setPageType(7);
    set("ImagePrimary", true);
    EXPECT_EQ(servedForMinusOne, call<QPixmap>("ImageData").cacheKey()) << "the primary picture of page type 7";
}

TEST_F(PaperData, LetsFailWithError394InDesignMode)
{
    setPageType(3);
    set("UserMode", false);
    // The property write itself succeeds as far as Qt is concerned; the refusal is seen in the
    // error number and in the old values read back below.
    setPageType(5);
    EXPECT_EQ(lastError(), 394);
    set("ImagePrimary", false);
    EXPECT_EQ(lastError(), 394);
    EXPECT_EQ(get("ImageIndex0").toInt(), 3);
    EXPECT_TRUE(get("ImagePrimary").toBool());

    set("UserMode", true);
    setPageType(5);
    EXPECT_EQ(lastError(), 0);
    EXPECT_EQ(get("ImageIndex0").toInt(), 5);
}

TEST_F(PaperData, LabelXYGivesTheSlotCornerInTwips)
{
    // The corner is x = 9 + 27 * (slot % 2) and y = 1 + rowHeight * (slot / 2), with rows of 41
    // for types 0 to 4 and 82 for 5 to 7. Slots are not checked against the page: slot 8 of type 3
    // gives y = 1 + 4 * 41 = 165. Negative slots follow C++ truncation: for -3 on type 6 the
    // remainder is -1 and the quotient -1, giving 9 - 27 = -18 and 1 - 82 = -81.
    const SlotCornerCase cases[] = {
        {0, 0, 9, 1},   {0, 1, 36, 1}, {1, 3, 36, 42}, {2, 4, 9, 83},  {3, 7, 36, 124}, {3, 8, 9, 165},
        {4, 6, 9, 124}, {5, 1, 36, 1}, {6, 2, 9, 83},  {7, 3, 36, 83}, {1, -1, -18, 1}, {6, -3, -18, -81},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " slot " << c.slot);
        setPageType(c.type);
        const Corner corner = labelXY(c.slot);
        EXPECT_FLOAT_EQ(corner.x, c.x);
        EXPECT_FLOAT_EQ(corner.y, c.y);
    }
}

TEST_F(PaperData, LabelXYLeavesItsOutputsOnAnUnknownPageTypeOrOverflow)
{
    setPageType(-2);
    Corner corner = labelXY(0, {-1, -1});
    EXPECT_EQ(corner.x, -1);
    EXPECT_EQ(lastError(), 0);

    setPageType(6);
    // Slot 32767 lies in row 16383, and 16383 * 82 is far beyond a 16-bit integer, hence error 6
    // and no output.
    corner = labelXY(32767, {-1, -1});
    EXPECT_EQ(corner.x, -1);
    EXPECT_EQ(lastError(), 6);
}

TEST_F(PaperData, AlignLabelXYFindsTheSlotUnderAPoint)
{
    // The second column starts at x = 36. The pixel row where a label row begins still counts for
    // the row above: on type 1 the second row has its corner at y = 42, but a point at 42 hits
    // slot 1 and only 43 reaches slot 3.
    const SlotHitCase cases[] = {
        {1, 35.9f, 0, 0, 9, 1},
        {1, 36, 42, 1, 36, 1},
        {1, 36, 43, 3, 36, 42},
        {1, 0, 42.5f, 0, 9, 1},   // halves round to even: 42
        {1, 0, 43.5f, 2, 9, 42},  // 44
        {1, -5, -20, 0, 9, 1},    // above and left of the picture
        {5, 0, 83, 0, 9, 1},
        {5, 40, 84, 1, 36, 1},  // a one-row page never leaves its row
        {6, 0, 84, 2, 9, 83},
        {3, 0, 127, 6, 9, 124},
        // Below the last row: the last row, never a slot the page does not have.
        {3, 0, 200, 6, 9, 124},
        {3, 50, 200, 7, 36, 124},
        {4, 100, 190, 7, 36, 124},
        {0, 50, 100, 1, 36, 1},
        {7, 0, 180, 2, 9, 83},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " at " << c.px << "," << c.py);
        setPageType(c.type);
        const auto [slot, corner] = alignLabelXY(c.px, c.py);
        EXPECT_EQ(slot, c.slot);
        EXPECT_FLOAT_EQ(corner.x, c.x);
        EXPECT_FLOAT_EQ(corner.y, c.y);
    }
}

TEST_F(PaperData, AlignLabelXYLeavesItsOutputsOnAnUnknownPageTypeOrOverflow)
{
    setPageType(-1);
    auto [slot, corner] = alignLabelXY(40, 40, 5, {-1, -1});
    EXPECT_EQ(slot, 5);
    EXPECT_EQ(corner.x, -1);

    setPageType(1);
    // 40000 pixels exceed the 16-bit maximum of 32767; slot and corner must both stay untouched.
    std::tie(slot, corner) = alignLabelXY(40, 40000, 5, {-1, -1});
    EXPECT_EQ(lastError(), 6);
    EXPECT_EQ(slot, 5);
    EXPECT_EQ(corner.y, -1);
}

TEST_F(PaperData, ImageDataByIndexWritesTheServedIndexBack)
{
    // Equal cache keys mean the very same shared pixmap, not merely equal pixels, so these checks
    // rely on the control handing out stored pictures.
    const qint64 picture0 = call<QPixmap>("ImageData").cacheKey();
    set("ImagePrimary", false);
    const qint64 picture8 = call<QPixmap>("ImageData").cacheKey();
    ASSERT_NE(picture0, picture8);

    qint16 i = 3;
    // With the MaxImageIndex0 a new control starts with, index 3 is served as picture 0 and i is
    // changed to match.
    EXPECT_EQ(imageDataByIndex(i, false).cacheKey(), picture0);
    EXPECT_EQ(i, 0);
    i = 0;
    EXPECT_EQ(imageDataByIndex(i, true).cacheKey(), picture8);
    EXPECT_EQ(i, 8);

    // Once MaxImageIndex0 is 7, index 5 is served as itself, and grayed adds 8: 5 + 8 = 13.
    readProperties({{"MaxImageIndex0", 7}, {"ImageIndex0", 5}, {"ImagePrimary", false}});
    const qint64 picture13 = call<QPixmap>("ImageData").cacheKey();
    i = 5;
    EXPECT_EQ(imageDataByIndex(i, true).cacheKey(), picture13);
    EXPECT_EQ(i, 13);

    i = -1;
    EXPECT_TRUE(imageDataByIndex(i, false).isNull());
    EXPECT_EQ(lastError(), 340);
}

TEST_F(PaperData, StoredPropertiesKeepOnlyValuesOtherThanTheDefaults)
{
    const auto writeProperties = [this] { return call<QVariantMap>("WriteProperties"); };
    EXPECT_TRUE(writeProperties().isEmpty());

    // A stored page type is taken without the let's range rule.
    readProperties({{"ImageIndex0", 12}, {"ImagePrimary", false}});
    EXPECT_EQ(get("ImageIndex0").toInt(), 12);
    EXPECT_FALSE(get("ImagePrimary").toBool());
    const QVariantMap stored = writeProperties();
    EXPECT_EQ(stored.value("ImageIndex0").toInt(), 12);
    // The fallback of true makes a missing key fail this check.
    EXPECT_FALSE(stored.value("ImagePrimary", true).toBool());
    EXPECT_FALSE(stored.contains("MaxImageIndex0"));

    // 40000 does not fit the 16-bit page type, so the read reports error 6 and the earlier 12
    // survives.
    readProperties({{"ImageIndex0", 40000}});
    EXPECT_EQ(lastError(), 6);
    EXPECT_EQ(get("ImageIndex0").toInt(), 12);

    EXPECT_TRUE(QMetaObject::invokeMethod(control_.get(), "InitProperties"));
    EXPECT_TRUE(writeProperties().isEmpty());
}

TEST_F(PaperData, PagePicturesShowEachSlotWhereLabelXYPutsIt)
{
    const QSize sizes[] = {{70, 41}, {70, 82}, {70, 123}, {70, 164}, {133, 191}, {70, 82}, {70, 164}, {133, 191}};
    for (qint16 type = 0; type < 8; ++type) {
        SCOPED_TRACE(type);
        setPageType(type);
        const qint16 lastSlot = call<qint16>("LabsPerPage0");
        // Types 5 to 7 carry the taller label, 82 pixels against 41.
        const int labelHeight = type >= 5 ? 82 : 41;
        for (const bool primary : {true, false}) {
            set("ImagePrimary", primary);
            const QPixmap page = call<QPixmap>("ImageData");
            ASSERT_EQ(page.size(), sizes[type]);
            for (qint16 slot = 0; slot <= lastSlot; ++slot) {
                const Corner corner = labelXY(slot);
                // Ten pixels in from the corner stays inside the 27-pixel label, clear of its side
                // outline.
                const int x = int(corner.x) + 10;
                const int y = int(corner.y);
                EXPECT_EQ(pixelAt(page, x, y), primary ? kBlack : kLightGrey) << "top outline, slot " << slot;
                // Three quarters down is row 30 of a 41-pixel label and row 61 of an 82-pixel one.
                EXPECT_EQ(pixelAt(page, x, y + labelHeight * 3 / 4), primary ? kYellow : kWhite)
                    << "writing area, slot " << slot;
                EXPECT_EQ(pixelAt(page, x, y + labelHeight - 4), primary ? kBlack : kLightGrey)
                    << "foot bar, slot " << slot;
            }
        }
        // ImagePrimary is still false from the loop, so these pixels come from the grey picture. x
        // = 100 lies right of both label columns, which end before 9 + 2 * 27 = 63.
        if (type == 4 || type == 7) {
            EXPECT_EQ(pixelAt(call<QPixmap>("ImageData"), 0, 100), kBlack) << "the sheet's outline stays black";
            EXPECT_EQ(pixelAt(call<QPixmap>("ImageData"), 100, 100), kWhite) << "the sheet beside the labels";
        }
    }
}

TEST_F(PaperData, LabelPicturesFollowTheLabelType)
{
    for (const qint16 type : {0, 4, 5, 7, -1}) {
        SCOPED_TRACE(type);
        setPageType(type);
        // The upper bound matters little for known types, but -1 must fall to the type A height.
        const int height = type >= 5 && type <= 7 ? 82 : 41;
        const int writingRow = height * 3 / 4;
        const QPixmap label = call<QPixmap>("SubImage");
        const QPixmap selected = call<QPixmap>("SubImageSel");
        const QPixmap align = call<QPixmap>("AlignImage");
        for (const QPixmap* picture : {&label, &selected, &align})
            EXPECT_EQ(picture->size(), QSize(27, height));
        EXPECT_EQ(pixelAt(label, 10, writingRow), kRed);
        EXPECT_EQ(pixelAt(selected, 10, writingRow), kYellow);
        // (height - 1) * 11 / 20 is the top row of the writing area: 22 for height 41, 44 for
        // height 82.
        EXPECT_EQ(pixelAt(label, 5, (height - 1) * 11 / 20 + 4), kBlack) << "the printed block";
        // The alignment target: a grey cross from corner to corner of the yellow writing area.
        EXPECT_EQ(pixelAt(align, 1, (height - 1) * 11 / 20), kGrey);
        EXPECT_EQ(pixelAt(align, 24, (height - 1) * 11 / 20), kGrey);
        // Midway along the top edge the cross's diagonals are far away, so the yellow shows
        // through.
        EXPECT_EQ(pixelAt(align, 12, (height - 1) * 11 / 20), kYellow);
    }
}
