#pragma once

// The print dialog, from a label window or as the main window's print-queue viewer.
#include "labels/base/LabelsPrint.h"

// ---- Placeholders the label windows call until their units are built.
#include <QString>
#include <QtGlobal>
#include "platform/dao/Recordset.h"

class LabelWindow;

// The unique, increment/decrement, sort and find dialogs and the label navigation are built.
#include "labels/cid/FM_IncDec.h"
#include "labels/cid/FM_Unique.h"
#include "labels/base/M_LabelNav.h"
// Adding, copying to another database and deleting labels, and the field-value browser.
#include "labels/base/M_FieldBrowse.h"
#include "labels/base/M_LabelRecs.h"
