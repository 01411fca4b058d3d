#pragma once
#include <QtGlobal>
#include <array>

#include "labels/base/M_LabelRecs.h"
#include "platform/ui/Yields.h"

class QBoxLayout;
class QDialog;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QString;

// The "&Ok", "&Cancel" and "&Help" buttons of a label command dialog in a row at the foot of
// `layout`: Ok accepts, Cancel (and Esc) rejects, Help shows topic `helpTopic` and leaves the
// dialog open.
std::array<QPushButton*, 3> OkCancelHelp(QDialog* dialog, QBoxLayout* layout, qint16 helpTopic);

// The group box `title` (tip `tip`) of a label command dialog that chooses its labels, the current
// label or the highlighted ones, added to `layout`; its two options in `options`.
QGroupBox* WhichLabelsGroup(QDialog* dialog, QBoxLayout* layout, const QString& title, const QString& tip,
                            std::array<QRadioButton*, 2>& options);

// Asks a record command's dialog for the view's slot (its other inputs set by the caller): loads
// it, shows it modally and gives its answer, true when it was cancelled.
template <typename Dialog>
bool RecordDialogCancelled(Dialog& dialog, const LabelCommandView& view)
{
    dialog.IMyIndex = view.slot;
    dialog.HasCurrent = view.hasCurrent;
    dialog.HasSelected = view.hasHighlighted();
    dialog.Form_Load();
    ExecModal(dialog);
    return dialog.Cancel;
}
