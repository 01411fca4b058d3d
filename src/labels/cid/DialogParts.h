#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <utility>
#include <vector>

class QBoxLayout;
class QComboBox;
class QKeyEvent;
class QPushButton;
class QRadioButton;
class QWidget;

// Small pieces the dialogs of the cable-ID, sort and find settings share.

// The object name of element `index` of a control array: "Cmd_Action(2)".
QString ControlName(const char* base, int index);

// A drop-down list named `name`.
QComboBox* DropDownList(const QString& name, QWidget* parent);

// The captions of a vocabulary table, in row order.
template <typename Table>
QStringList CaptionsOf(const Table& table)
{
    QStringList captions;
    for (const auto& row : table)
        captions << QString(row.Caption);
    return captions;
}

// The buttons of a dialog's control array "Cmd_Action", by index, added to `column` in the order
// given and followed by a stretch.  None becomes the default on focus.
std::map<int, QPushButton*> ActionButtons(QWidget* parent, QBoxLayout* column,
                                          const std::vector<std::pair<int, const char*>>& captions);

// Esc as the dialog's Cancel button: true when `event` was Esc and `cancel` was clicked.
bool EscapeClicks(QKeyEvent* event, QPushButton* cancel);

// Fills a list with `captions`, each carrying its position as item data.
void ComboFill(QComboBox* combo, const QStringList& captions);
// Selects the entry at `position`; a position outside the list (a damaged setting) selects the
// first entry.
void ComboSelect(QComboBox* combo, int position);

// Sets `chosen` to `index` each time `option` is checked.
void OnChosen(QRadioButton* option, qint16& chosen, int index);

// Runs `action` each time `control` receives the focus.
void OnFocusIn(QWidget* control, std::function<void()> action);
