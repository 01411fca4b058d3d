/*
 * Checks that a workbook read stuck on a hanging reader process still lets the window repaint and
 * can be cancelled. The read blocks the test's own thread, so the timers armed beforehand can fire
 * only from events handled inside that call. One timer asks for a repaint, the next presses
 * Cancel, and the checks afterwards look at the error, the time taken and the reader process.
 */
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "core/FM_Cancel.h"
#include "platform/readers/ReaderProcess.h"
#include "platform/sheets/SheetTable.h"
#include "platform/vb/VbError.h"
#include "shell/F_Main.h"
#include "support/HangingReader.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedResponder.h"

namespace {

using ReaderWait = ProgramFolderTest;

// Counts the paint events of a widget.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only counts: the base filter returns false, so the event still reaches the widget and it
        // paints as usual.
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// While the program waits for a reader that hangs, the main window paints and the cancel box
// names the file; its Cancel ends the wait at once and the reader with it.
TEST_F(ReaderWait, TheWaitShowsTheCancelBoxWhoseCancelEndsIt)
{
    ScriptedResponder prompts;
    F_Main main;
    main.show();
    QTemporaryDir readers;
    ASSERT_TRUE(WriteHangingReader(readers.path(), "SorvatQZF2011_readxls"));
    ReaderSetFolder(readers.path());

    PaintCounter painted;
    main.installEventFilter(&painted);
    QString caption;
    // Setting the count to zero here drops the paints caused by showing the window, so a later
    // count above zero comes from the wait itself.
    QTimer::singleShot(700, &main, [&] {
        painted.paints = 0;
        main.update();
    });
    QTimer::singleShot(1000, &main, [&] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<FM_Cancel*>(window); box && box->isVisible()) {
                caption = box->prompt();
                QTest::mouseClick(box->findChild<QPushButton*>("Cmd_Cancel"), Qt::LeftButton);
            }
    });
    QElapsedTimer clock;
    clock.start();
    // Stays 0 if the read returns without raising, so the check for 3059 fails in that case too.
    qint32 error = 0;
    try {
        SheetReadWorkbook(readers.filePath("book.xls"));
    } catch (const VbError& raised) {
        error = raised.Number;
    }
    const qint64 waited = clock.elapsed();
    ReaderSetFolder(QString());

    EXPECT_EQ(error, 3059) << "ended by the user";
    EXPECT_LT(waited, 2500);
    EXPECT_EQ(caption, "Reading book.xls");
    EXPECT_GT(painted.paints, 0) << "the main window paints while it waits";
    const auto boxes = QApplication::topLevelWidgets();
    EXPECT_TRUE(std::none_of(boxes.begin(), boxes.end(),
                             [](QWidget* w) { return qobject_cast<FM_Cancel*>(w) && w->isVisible(); }));
    // Without a real process id the /proc path below would not exist, and the last check would
    // pass without proving anything.
    const pid_t reader = HangingReaderPid(readers.path());
    ASSERT_GT(reader, 0);
    EXPECT_FALSE(QFile::exists(QString("/proc/%1").arg(reader))) << "the reader runs on";
}

}  // namespace
