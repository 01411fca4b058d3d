#pragma once
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Gives each test a fresh program folder in a temporary directory: a copy of the shipped files
// of build/bin (the data folder among them), the program directories pointed at it, and a
// settings file of its own.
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

// Copies a folder tree; false when any file could not be copied.
bool CopyFolder(const QString& from, const QString& to);
