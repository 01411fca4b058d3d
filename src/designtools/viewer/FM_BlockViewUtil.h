#pragma once
#include <QDialog>
#include <QImage>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

// The block transform: the shown block's picture (1), that picture mirrored (2) and the mirror
// turned (3) side by side; "Save Changes" writes picture 3 as the bitmap file OFullFileName in
// the data folder, for the library viewer to store as a new block.
class FM_BlockViewUtil : public QDialog {
    Q_OBJECT
public:
    explicit FM_BlockViewUtil(QWidget* owner);

    // In: the picture of the block the viewer shows.
    QImage IPicture;
    // Out: true unless "Save Changes" wrote the file; the file written.
    bool OCancel = true;
    QString OFullFileName;

    std::array<QCheckBox*, 2> SSChk_Invert{};
    std::array<QRadioButton*, 4> SSOpt_Rotate{};
    QComboBox* Cmb_Rotate;
    QPushButton* Cmd_Action0;
    // The three pictures: 0 the original, 2 the mirrored, 1 the rotated one.
    std::array<QLabel*, 3> Pic_Element{};
    QImage Picture(int index) const { return pictures_[size_t(index)]; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createControls();
    void SetUp();
    void MirrorChange();
    void RotationChange();
    void ShowPicture(int index, const QImage& picture);
    void Cmd_Action_Click();

    std::array<QImage, 3> pictures_;
    std::array<QLabel*, 3> numberLabels_{};
    int toolbarHeight_ = 0;
    bool setUp_ = false;
};
