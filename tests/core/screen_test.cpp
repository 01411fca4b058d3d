/*
 * Checks the small screen helpers: the colour of a percent bar, progress texts that let the
 * message loop run, unit and check box conversions, and the mouse pointer.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>

#include "core/M_XScreen.h"
#include "support/StatusRecorder.h"

namespace {

struct PercentColourCase {
    qint16 percent;
    int red, green, blue;
};

TEST(ScreenHelpers, PercentBarColourRunsFromOrangeToBlue)
{
    // Red falls and blue rises while green stays at 120. At 25 percent red is 255 * 0.75 = 191.25,
    // giving 191, and blue is 63.75, giving 64.
    const PercentColourCase cases[] = {
        {0, 255, 120, 0},
        {25, 191, 120, 64},
        {50, 128, 120, 128},
        {100, 0, 120, 255},
    };
    for (const auto& c : cases) {
        const quint32 colour = XPromptPercentColour(c.percent);
        EXPECT_EQ(XRGBRed(qint32(colour)), c.red) << c.percent;
        EXPECT_EQ(XRGBGreen(qint32(colour)), c.green) << c.percent;
        EXPECT_EQ(XRGBBlue(qint32(colour)), c.blue) << c.percent;
    }
}

TEST(ScreenHelpers, ProgressStatusShowsEveryTextAndYieldsAFewTimesASecond)
{
    StatusRecorder status;
    XSetMainServices(&status);
    int yields = 0;
    QTimer everyYield;
    QObject::connect(&everyYield, &QTimer::timeout, [&yields] { ++yields; });
    // A timer of zero fires when the message loop runs, so it counts the yields.
    everyYield.start(0);
    QElapsedTimer run;
    run.start();
    int steps = 0;
    while (run.elapsed() < 350)
        XPromptProgress(QString::number(++steps));
    const qint64 elapsed = run.elapsed();
    // Must come before the recorder goes out of scope, as the global pointer would outlive it.
    XSetMainServices(nullptr);
    EXPECT_EQ(status.texts.size(), steps);
    EXPECT_EQ(status.texts.last(), QString::number(steps));
    EXPECT_GE(yields, 3) << "the message loop runs while the run goes on";
    EXPECT_LE(yields, elapsed / 100 + 1) << steps << " steps";
}

TEST(ScreenHelpers, UnitsAndCheckValues)
{
    EXPECT_FLOAT_EQ(XMMToTwips(0), 0);
    // One inch is 25.4 mm or 1440 twips.
    EXPECT_FLOAT_EQ(XMMToTwips(25.4f), 1440);
    EXPECT_FLOAT_EQ(XTwipsToMM(1440), 25.4f);
    EXPECT_NEAR(XMMToTwips(10), 566.93, 0.01);
    // Only -1 counts as true and only 1 as checked.
    EXPECT_EQ(XBoolToCheck(-1), 1);
    EXPECT_EQ(XBoolToCheck(1), 0);
    EXPECT_EQ(XCheckToBool(1), -1);
    EXPECT_EQ(XCheckToBool(2), 0);
}

TEST(ScreenHelpers, HourglassOffAlwaysGivesTheDefaultPointer)
{
    qint16 saved = -1;
    XPointerArrow(true, saved);
    EXPECT_EQ(saved, 0);
    XHourglass(true, saved);
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(XScreenMousePointer(), 11);
    // Gives 0 although the saved pointer is 1.
    XHourglass(false, saved);
    EXPECT_EQ(XScreenMousePointer(), 0);
}

}  // namespace
