#include "core/data/M_ErrorLog.h"
#include "core/data/M_FileConnections.h"
#include "core/data/M_System.h"
#include "core/data/M_XStrings.h"
#include "layouts/M_Layout.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Recordset.h"
#include "platform/prompts/Prompts.h"

namespace {

// Finds the layout `name` in a layout recordset, ignoring letter case as text comparisons do.
bool layoutNameExists(dao::Recordset& layouts, const QString& name)
{
    if (layouts.BOF() && layouts.EOF_())
        return false;
    layouts.FindFirst("YZZNA = '" + XStrSQLQuote(name) + "'");
    return !layouts.NoMatch();
}

// Sets every column of the target's edit buffer from the source column of the same name, but the
// counter, which the target gives itself.
void copyRowByName(dao::Recordset& source, dao::Recordset& target)
{
    for (int column = 0; column < source.Fields().Count(); ++column) {
        const dao::RecordsetField field = source.Fields(column);
        if (field.Attributes() & dao::dbAutoIncrField)
            continue;
        target.Fields(field.Name()).setValue(field.Value());
    }
}

}  // namespace

bool LayIsUserLayout(dao::Recordset& rs)
{
    try {
        const QVariant userFlag = rs.Fields("YZZMO").Value();
        return !userFlag.isNull() && userFlag.toInt() == -1;
    } catch (const std::exception&) {
        return false;
    }
}

bool LayCopyTo(const QString& name, const QString& targetPath, dao::Recordset& source)
{
    try {
        dao::DatabasePtr target = FileConnection(targetPath);
        dao::RecordsetPtr layouts = target->OpenRecordset("B", dao::dbOpenDynaset);
        if (layoutNameExists(*layouts, name)) {
            MsgBox("Layout: " + name + "\r\nalready Exists", vb::vbOKOnly | vb::vbExclamation, "Copy Layout");
            return false;
        }
        dao::RecordsetPtr row = source.Clone();
        row->setBookmark(source.Bookmark());
        layouts->AddNew();
        copyRowByName(*row, *layouts);
        layouts->Update();
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "LayCopyTo");
        return false;
    }
}
