#pragma once
// Precompiled headers of the targets that stand on Qt Core and Gui alone (the platform's data
// library, the label rows): the Qt and standard headers most of their sources include.
#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>
