#include <QApplication>
#include <QStandardPaths>
#include <gmock/gmock.h>

#include "platform/readers/ReaderProcess.h"
#include "platform/ui/EnterKeyRule.h"
#include "support/ScriptedResponder.h"
#include "support/TestPaths.h"
#include "platform/ui/ScreenPrompts.h"

// Every test program runs with a QApplication on the offscreen platform and with a responder
// that fails the test on any prompt it was not told to expect.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings that a test does not point elsewhere never reach the user's own files.
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    InstallScreenPrompts();
    EnterKeyRuleInstall(app);
    ::testing::InitGoogleMock(&argc, argv);
    ScriptedResponder::installDefault();
    ReaderSetFolder(ProgramDir());
    return RUN_ALL_TESTS();
}
