#pragma once
#include <QDialog>
#include <QPixmap>

#include "printing/PaperPages.h"

class QLabel;
class QPushButton;
class QScrollBar;

// The writing-offsets dialog: a horizontal offset of -25 to +100 mm and a vertical one of -25 to
// +25 mm, in steps of 0.1 mm, on an enlarged sketch of a label whose text and alignment mark move
// with the scroll bars; an alignment pattern printed on a chosen slot of the page with the offsets
// on trial; the offsets saved into the label-printer settings, or left as they were.  The print
// dialog fills in the page texts and pictures and shows it modally.
class FM_LabPrtOptions : public QDialog {
    Q_OBJECT
public:
    explicit FM_LabPrtOptions(const PaperPages& paper, QWidget* parent = nullptr);

    QLabel* Lbl_PageSizeDesc = nullptr;
    QLabel* Lbl_PageSizeHelp = nullptr;
    QLabel* Img_Paper = nullptr;
    QLabel* Img_Label = nullptr;
    QScrollBar* HScl_Label = nullptr;
    QScrollBar* VScl_Label = nullptr;
    QLabel* Lbl_LabelData = nullptr;
    QLabel* Lbl_Offset[2] = {};
    QPushButton* cmd_Actions[3] = {};

    qint16 ChosenSlot() const { return slot_; }
    float OffsetXMM() const { return offsetX_; }
    // True when the sketch shows the neighbouring label's edges (a right-column slot), false when
    // it shows the feed holes.
    bool NeighbourShown() const { return neighbourShown_; }
    // Chooses the slot under a point of the page picture, in twips, as a click there does.
    void PaperClicked(QPointF twips);

    // Esc acts as "Cancel".
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createSketch();
    void createButtons();
    void activate();
    void verticalChanged(int value);
    void horizontalChanged(int value);
    void cancelClicked();
    void printPatternClicked();
    void saveClicked();
    // The page's row of a point: rows stepped as the page picture draws them, the last row
    // taking every point below it.
    qint16 slotAt(QPointF twips, qint16 column) const;

    PaperPages paper_;
    qint16 slot_ = 0;
    float offsetX_ = 0;
    float offsetY_ = 0;
    bool neighbourShown_ = false;
    // The saved settings' offsets and start slot when the dialog opened.
    float savedOffsetX_ = 0;
    float savedOffsetY_ = 0;
    qint16 savedStartSlot_ = 0;
};

// The scroll bar value of an offset in millimetres: 250 at no offset, ten to the millimetre; an
// offset outside `low` .. `high` millimetres shows as none.
int OffsetScaleValue(float millimetres, float low, float high);
