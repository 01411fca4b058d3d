/*
 * Returns two folders that the build supplies as string-literal macros.
 */
#include "support/TestPaths.h"

QString ProgramDir() { return QStringLiteral(PROGRAM_DIR); }

QString FixturesDir() { return QStringLiteral(FIXTURES_DIR); }
