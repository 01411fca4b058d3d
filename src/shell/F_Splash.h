#pragma once
#include <QDialog>
#include <QLabel>
#include <QPushButton>

// The window in front of the main window while the core starts, and the about box's "More".
class F_Splash : public QDialog {
    Q_OBJECT
public:
    explicit F_Splash(QWidget* parent = nullptr);

    // True shows the Close button and makes room for it.
    qint16 IsModal = 0;

protected:
    // Only the modal instance can be closed by the user.
    void reject() override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut();

    QLabel* Image1 = nullptr;
    QLabel* Lbl_Startup = nullptr;
    QPushButton* cmd_Action = nullptr;
};
