// The Jet reader: reads the catalogue and the tables named of a Jet database file and writes them
// to its standard output for the program, which starts it for each file and table it reads, so
// that a damaged file can end or hang no more than this process.  Run as
//   SorvatQZF2011_readjet <file> [table...]
// It ends with 0 when it wrote them, 1 when the file is no Jet database or lacks a table named.
#include <QFile>
#include <cstdio>

#include "app/JetFileReading.h"

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <file> [table...]\n", mdb::kJetReaderName);
        return 2;
    }
    QStringList tables;
    for (int arg = 2; arg < argc; ++arg)
        tables << QFile::decodeName(argv[arg]);
    mdb::JetReaderOutput output;
    if (!ReadJetFile(QFile::decodeName(argv[1]), tables, output))
        return 1;
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly))
        return 1;
    const QByteArray bytes = mdb::JetReaderOutputWrite(output);
    return out.write(bytes) == bytes.size() && out.flush() ? 0 : 1;
}
