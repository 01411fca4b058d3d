#pragma once
#include <QtGlobal>

#include "core/Commands.h"
#include "platform/dao/Recordset.h"

class QWidget;

// The cable ID dialogs as the label commands ask them: each shows its form modally over `parent`
// for the settings of `slot`, leaves the choices in the slot's settings and gives the answer.

// The find dialog: the search to run, or Command::Count when it was cancelled.
Command FindDialogShow(qint16 slot, QWidget* parent);
// The sort dialog: true when it was cancelled.
bool SortDialogShow(qint16 slot, QWidget* parent);
// The unique cable ID settings.
void UniqueOptionsShow(qint16 slot, QWidget* parent = nullptr);
// The increment rules over `rs`: true when it was cancelled.
bool IncDecOptionsShow(const dao::RecordsetPtr& rs, qint16 slot, QWidget* parent = nullptr);
