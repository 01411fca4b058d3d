#pragma once
#include <QDialog>

// The about box: one read-only text with the program's versions, the folders and files in use,
// the label printer and the machine's memory, system and processor figures.  "&More" shows the
// splash window; "&Close" closes that too.
class FM_HelpAbout : public QDialog {
    Q_OBJECT
public:
    explicit FM_HelpAbout(QWidget* parent = nullptr);
    ~FM_HelpAbout() override;
};
