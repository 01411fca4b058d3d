#pragma once
#include <QtGlobal>
#include <array>

class QBoxLayout;
class QDialog;
class QPushButton;

// The "&Ok", "&Cancel" and "&Help" buttons of a label command dialog in a row at the foot of
// `layout`: Ok accepts, Cancel (and Esc) rejects, Help shows topic `helpTopic` and leaves the
// dialog open.
std::array<QPushButton*, 3> OkCancelHelp(QDialog* dialog, QBoxLayout* layout, qint16 helpTopic);
