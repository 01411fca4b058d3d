#pragma once

// Placeholder for the label view unit that is not built yet: it does nothing.
void ScreenTwipsInit();

class QWidget;
// Placeholder for the label print dialog: starting it, from a view or in the print-queue mode
// for the main window, does nothing.
void LabelsPrintStart(QWidget* source, bool queueMode);

// ---- Placeholders the label windows call until their units are built.
#include <QString>
#include <QtGlobal>
#include "platform/dao/Recordset.h"

class LabelWindow;

// The report generator on a database's labels: does nothing.
void Rept_Show(const QString& databasePath, qint16 kind, const QString& title, const QString& topText,
               const QString& middleText, const QString& pageHeader, const QString& selection, QWidget* refForm);
// The unique options dialog for a slot and the increment/decrement dialog over a recordset: do
// nothing.
void UniqueOptionsShow(qint16 slot);
void IncDecOptionsShow(const dao::RecordsetPtr& rs);
// Which fields a unique-failure mask names: does nothing.
void UniqueFailShow(qint32 mask);
// Label navigation until its unit lands: the Find/Goto commands and the sort command do nothing
// (true); LabelLocatePC moves the view to the slot's pending go-to label (LabGotoPC, then -1);
// LabelLocatePCQuiet places a view that has just opened on the label of the slot's other label
// window, else on the label current at the last close (LLABPC, then -1).
bool LabelGoto(qint16 command, LabelWindow& view);
bool SearchSortDriver(LabelWindow& view);
void LabelLocatePC(LabelWindow& view);
void LabelLocatePCQuiet(LabelWindow& view);
// Adding, copying to another database and deleting labels, and the field-value browser.
#include "labels/view/M_FieldBrowse.h"
#include "labels/view/M_LabelRecs.h"
// The notes of a label: no notes (false); the notes go-to key is never pending.
bool NI_MenuDriver(qint16 slot, bool showMenu, qint32 recordId, qint16 objectType);
void NI_GotoRecord(LabelWindow& view, const QString& caption);
void NI_GotoKeySet(qint16 slot, qint32 key);
// The cable/connector library list of kind 1 to 3: cancelled (false).
bool CCDB_Browse(qint16 kind, QString& selection, bool& details);
