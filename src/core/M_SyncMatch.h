#pragma once
#include <QString>
#include <QtGlobal>

class DataControl;

// Sets the data control's record source, re-runs it and moves to the record whose G_TZZPC is
// `key`, or to the first record when it is gone.  True also for an empty result; a failure is
// logged and gives false.
bool SYNC_MatchPC(DataControl& data, qint32 key, const QString& recordSource);
