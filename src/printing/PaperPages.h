#pragma once
#include <QPixmap>
#include <QPointF>
#include <QString>

class QObject;

// The paper data control as the print dialogs use it, reached by member name: the page type and
// picture set it shows, the texts and pictures of that page type, the screen position of a label
// slot and the slot under a point of the page picture (all in twips of the page picture).  Every
// member answers an empty value when there is no control.
class PaperPages {
public:
    explicit PaperPages(QObject* control) : control_(control) {}
    // The control the main window loaded, or none.
    static PaperPages OfMainWindow();

    bool Valid() const { return control_ != nullptr; }
    void SetPageType(qint16 pageType, bool primaryPictures);
    QString PageDesc() const;
    QString PageDim() const;
    QString PageDescByIndex(qint16 pageType) const;
    QPixmap ImageData() const;
    QPixmap SubImage() const;
    QPixmap SubImageSel() const;
    QPixmap AlignImage() const;
    qint16 LabsPerPage0() const;
    // The top left corner of `slot`; false when the control does not know the page type.
    bool LabelXY(qint16 slot, QPointF& corner) const;
    // The slot under `point` as the control finds it; false when it does not know the page type.
    bool AlignLabelXY(QPointF point, qint16& slot) const;

private:
    QPixmap pixmap(const char* member) const;
    QString text(const char* member) const;

    QObject* control_ = nullptr;
};
