// The signal preset file as the creation of a database loads it into a new label database.
#include <QFile>

#include "fuzz/FuzzSupport.h"
#include "session/M_DBCreate.h"
#include "signals/M_Signal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzProgramFolder();
    static const QString database = FuzzFolder() + QStringLiteral("/presets.CLD");
    // Built once per process. Writing these bytes back below gives each input the database as
    // DBMakeStruct left it, without what the input before it loaded.
    static const QByteArray fresh = [] {
        DBMakeStruct(database);
        QFile file(database);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    FuzzWriteInput(reinterpret_cast<const uint8_t*>(fresh.constData()), size_t(fresh.size()),
                   QStringLiteral("presets.CLD"));
    const QString presets = SD_PresetFile();
    QFile file(presets);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(FuzzBytes(data, size)) != qint64(size))
        return 0;
    // QFile buffers its writes; closing puts the bytes on disk before SD_LoadCreateDefSigs runs.
    file.close();
    SD_LoadCreateDefSigs(database);
    return 0;
}
