// The layer's text order and SQL functions as a SQLite extension, so that the standard sqlite3
// tool can check, read and write a label database as the program does:
// ".load <program folder>/libjetsql".  Built on its own as the module jetsql.
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

#include "platform/dao/JetSql.h"
#include "platform/vb/VbError.h"

extern "C" int sqlite3_jetsql_init(sqlite3* db, char** message, const sqlite3_api_routines* api)
{
    SQLITE_EXTENSION_INIT2(api);
    try {
        RegisterJetFunctions(db);
        return SQLITE_OK;
    } catch (const VbError& error) {
        *message = sqlite3_mprintf("%s", error.Description.toUtf8().constData());
        return SQLITE_ERROR;
    }
}
