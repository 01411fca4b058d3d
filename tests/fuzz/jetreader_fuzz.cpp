// Jet files as the Jet reader reads them in its own process, without the process: the catalogue
// and every table the conversion reads, whole, then handed back as the program reads them.  A
// file the library hangs on is the time limit's finding here; the program gives it up.
#include <QtGlobal>

#include "app/JetFileReading.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzProgramFolder();
    const QString path = FuzzWriteInput(data, size, "old.mdb");
    mdb::JetReaderOutput catalogue;
    if (!ReadJetFile(path, {}, catalogue))
        return 0;
    QStringList tables;
    for (const char* table : {"A", "B", "C", "D", "E", "DateTest"})
        if (catalogue.TableNames.contains(QString::fromLatin1(table), Qt::CaseInsensitive))
            tables << QString::fromLatin1(table);
    mdb::JetReaderOutput output;
    if (!ReadJetFile(path, tables, output))
        return 0;
    mdb::JetReaderOutput handedBack;
    if (!mdb::JetReaderOutputRead(mdb::JetReaderOutputWrite(output), handedBack))
        qFatal("The Jet reader's output does not read back");
    return 0;
}
