#pragma once
#include <QDialog>
#include <QList>

#include "core/data/M_XFilePrt.h"

class QLabel;
class QListWidget;
class QPushButton;

// Asks the user to confirm the label printer when the remembered one is not installed: every
// installed printer is listed in the order given, the first one selected.  After the modal
// showing, OPIdx holds the index of the confirmed printer, or -1 when the user declined.
class fm_prtselect : public QDialog {
    Q_OBJECT
public:
    explicit fm_prtselect(const QList<InstalledPrinter>& printers, QWidget* parent = nullptr);

    qint16 OPIdx = -1;

private:
    void selectionChanged();
    void okClicked();

    QLabel* lbl_prompt = nullptr;
    QListWidget* lst_printers = nullptr;
    QPushButton* cmd_action[2] = {};
};

// The list entry of an installed printer.
QString PrinterListEntry(const InstalledPrinter& printer);
