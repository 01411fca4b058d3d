#pragma once
#include "core/data/M_ErrorLog.h"
#include "support/ProgramFolder.h"

// A fresh program folder whose errors are logged quietly: no message box and no log file, and
// gErrRec starts empty, so a test reads the number and source of a failure from it.
class QuietProgramFolderTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        gShowPopups = false;
        gLogOn = false;
        gErrRec = {};
    }
};
