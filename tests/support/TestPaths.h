#pragma once
#include <QString>

// The built program folder and the tests' fixture folder. Kept out of the compile flags so that
// the test sources compile alike in every checkout of the tree.
QString ProgramDir();
QString FixturesDir();
