#pragma once
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Gives each test a fresh program folder in a temporary directory: a copy of the shipped files
// of build/bin with empty data folders, the program directories pointed at it, and a settings
// file of its own.
class ProgramFolderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString appDir() const { return temp_.path(); }
    QString dataDir() const;
    QString settingsFile() const;

private:
    QTemporaryDir temp_;
};

// Copies the program's own files and makes its folders empty, so that databases and logs a run
// of the program left in the build's data folder never reach a test.  The program and its
// libraries, which no test writes, are linked rather than copied: the program with its debugging
// information is larger than everything else a test touches.  False when any file could not be
// copied or linked.
bool CopyProgramFolder(const QString& from, const QString& to);
