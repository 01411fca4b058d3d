#include "platform/mdb/JetTables.h"

#include <QFileInfo>

#include "platform/dao/DaoErrors.h"
#include "platform/mdb/JetReaderStream.h"
#include "platform/readers/ReaderProcess.h"

namespace mdb {

namespace {

// What the Jet reader reads of the file `path`: its table names and the tables `tables`.  A
// reader that fails, crashes or hangs on the file leaves it unrecognised.
JetReaderOutput RunJetReader(const QString& path, const QStringList& tables)
{
    const ReaderRun run = ReaderRunOn(kJetReaderName, path, tables);
    if (!run.StartError.isEmpty())
        throw VbError(dao::err::CannotOpen,
                      QStringLiteral("The Jet file reader cannot be started: %1").arg(run.StartError));
    JetReaderOutput output;
    if (!run.Done || !JetReaderOutputRead(run.Output, output) || output.Tables.size() != tables.size())
        throw dao::DaoError(dao::err::UnrecognizedFormat, path);
    return output;
}

// A Jet file whose catalogue was read; each table is read whole by a run of the reader.
class ReaderFile : public JetTables {
public:
    ReaderFile(const QString& path, const QStringList& tableNames) : path_(path), tableNames_(tableNames) {}

    bool HasTable(const QString& name) const override { return !catalogName(name).isEmpty(); }

    JetTable ReadTable(const QString& name) const override
    {
        const QString stored = catalogName(name);
        if (stored.isEmpty())
            throw dao::DaoError(dao::err::InputTableNotFound, name);
        return RunJetReader(path_, {stored}).Tables.front();
    }

private:
    // The table's name as the catalogue spells it; empty when there is none.
    QString catalogName(const QString& name) const
    {
        for (const QString& stored : tableNames_) {
            if (stored.compare(name, Qt::CaseInsensitive) == 0)
                return stored;
        }
        return {};
    }

    QString path_;
    QStringList tableNames_;
};

}  // namespace

QVariant JetTable::value(int row, const QString& name) const
{
    for (qsizetype index = 0; index < Columns.size(); ++index) {
        if (Columns[index].compare(name, Qt::CaseInsensitive) == 0)
            return Rows.at(row).at(index);
    }
    throw dao::DaoError(dao::err::ItemNotFound, name);
}

std::unique_ptr<JetTables> OpenJetFile(const QString& path)
{
    if (!QFileInfo(path).isFile())
        throw dao::DaoError(dao::err::FileNotFound, path);
    return std::make_unique<ReaderFile>(path, RunJetReader(path, {}).TableNames);
}

}  // namespace mdb
