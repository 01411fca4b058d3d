#pragma once
#include <QDialog>

// The program options: start-up behaviour, paper and page sizes, display colours and the
// values later sessions start from.  It edits the program's option values; they reach the
// settings store when the program saves its settings.
class FM_Options : public QDialog {
    Q_OBJECT
public:
    explicit FM_Options(QWidget* parent = nullptr);
    ~FM_Options() override;
};
