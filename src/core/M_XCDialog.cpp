#include "core/M_XCDialog.h"

#include <QFileInfo>

#include "core/M_ErrorLog.h"
#include "core/M_System.h"
#include "core/M_XFilePrt.h"
#include "platform/ui/Prompts.h"

bool CDLG_DBOpen(QString&, QString&, qint16&, const QString&, qint16)
{
    return false;
}

bool CDLG_DBRename(const QString&, QString&, QString&, qint16&)
{
    return false;
}

bool CDLG_DBSelect(const QString&, QString&, QString&, qint16&)
{
    return false;
}

bool CDLG_Font(const QFont&, QFont&)
{
    return false;
}

bool CDLG_FileSaveGen(const QString&, QString&, QString&, qint16&, const QString&, const QString&, const QString&,
                      qint16&, qint32)
{
    return false;
}

bool CDLG_FileOpenGen(const QString&, QString&, QString&, qint16&, const QString&, const QString&, const QString&)
{
    return false;
}
