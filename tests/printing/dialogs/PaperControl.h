#pragma once
#include <QLibrary>
#include <QObject>
#include <gtest/gtest.h>
#include <memory>

#include "support/TestPaths.h"

// The paper data control loaded from its library in the program folder, as the main window loads it.
inline std::unique_ptr<QObject> LoadPaperControl()
{
    QLibrary library(ProgramDir() + "/PaperStock5");
    using Factory = QObject* (*)(QObject*);
    auto create = reinterpret_cast<Factory>(library.resolve("CreateCLPaperData5"));
    EXPECT_NE(create, nullptr) << library.errorString().toStdString();
    return std::unique_ptr<QObject>(create ? create(nullptr) : nullptr);
}
