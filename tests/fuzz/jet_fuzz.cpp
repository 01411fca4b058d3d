// Jet files as the version-1 conversion reads them, through the Jet reader's process: every table
// it reads, whole.
#include "fuzz/FuzzSupport.h"
#include "platform/mdb/JetTables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzProgramFolder();
    try {
        const std::unique_ptr<mdb::JetTables> old = mdb::OpenJetFile(FuzzWriteInput(data, size, "old.mdb"));
        for (const char* table : {"A", "B", "C", "D", "E", "DateTest"})
            if (old->HasTable(QString::fromLatin1(table)))
                old->ReadTable(QString::fromLatin1(table));
    } catch (const std::exception&) {
    }
    return 0;
}
