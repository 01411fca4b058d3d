#pragma once
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

// The box that long operations show while they run: their caption and one Cancel button.  It
// stays on top, keeps the keyboard focus on Cancel, shows the hourglass for the rest of the
// program and disables the main window's toolbar while it is up.  Cancel only sets the tag to
// "C"; the running loop polls it between items.  A run started from a modal window shows its box
// as a window of that one (`owner`), which its modality then does not keep from the user.
class FM_Cancel : public QWidget {
    Q_OBJECT
public:
    explicit FM_Cancel(QWidget* owner = nullptr);
    ~FM_Cancel() override;

    QString Tag;

    void setPrompt(const QString& caption);
    QString prompt() const { return Lbl_Prompt->text(); }
    // Restores the pointer and the toolbar and destroys the box.
    void unload();

protected:
    void showEvent(QShowEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void cancelPressed();
    void keepFocus(QWidget* old, QWidget* now);

    QLabel* Lbl_Prompt = nullptr;
    QPushButton* Cmd_Cancel = nullptr;
    bool activated_ = false;
    bool unloaded_ = false;
    qint16 loadPointer_ = -1;
    qint16 mousePointer_ = -1;
};
