#pragma once
#include <QObject>
#include <QPixmap>
#include <QVariantMap>
#include <array>

// The paper data control: the eight page types of label stock as the screen shows them, their
// texts, page and label pictures, the screen position of each label slot and the slot under a
// point of a page picture.  The program reaches it only by member name through the meta-object
// system, so every member it uses is a property or an invokable method.
//
// A member that fails leaves its outputs alone and records the run-time error number and text
// in `LastErrorNumber` / `LastErrorDescription`, which the caller reads after the call and
// raises as its own run-time error.  Every invokable member clears them when it starts.
class CLPaperData5 : public QObject {
    Q_OBJECT
    Q_PROPERTY(qint16 ImageIndex0 READ ImageIndex0 WRITE setImageIndex0 NOTIFY ImageIndex0Changed)
    Q_PROPERTY(bool ImagePrimary READ ImagePrimary WRITE setImagePrimary NOTIFY ImagePrimaryChanged)
    // False while the host is in design mode: the property lets then fail with error 394.
    Q_PROPERTY(bool UserMode READ UserMode WRITE setUserMode)
    Q_PROPERTY(qint32 LastErrorNumber READ LastErrorNumber)
    Q_PROPERTY(QString LastErrorDescription READ LastErrorDescription)

public:
    enum E_CLPAGES_ : qint16 {
        E_CLP_2A = 0,
        E_CLP_4A = 1,
        E_CLP_6A = 2,
        E_CLP_8A = 3,
        E_CLP_8AA4 = 4,
        E_CLP_2B = 5,
        E_CLP_4B = 6,
        E_CLP_4BA4 = 7,
    };
    Q_ENUM(E_CLPAGES_)
    enum E_CLPAGES_1 : qint16 { E_CLP_M0 = 7 };
    Q_ENUM(E_CLPAGES_1)

    explicit CLPaperData5(QObject* parent = nullptr);

    qint16 ImageIndex0() const { return imageIndex0_; }
    void setImageIndex0(qint16 value);
    bool ImagePrimary() const { return imagePrimary_; }
    void setImagePrimary(bool value);
    bool UserMode() const { return userMode_; }
    void setUserMode(bool value) { userMode_ = value; }
    qint32 LastErrorNumber() const { return lastErrorNumber_; }
    QString LastErrorDescription() const { return lastErrorDescription_; }

    // The page picture of the current page type, from the primary or the grey set.
    Q_INVOKABLE QPixmap ImageData();
    // The single-label pictures of the current page type's label type (B for 5 to 7, else A).
    Q_INVOKABLE QPixmap SubImage();
    Q_INVOKABLE QPixmap AlignImage();
    Q_INVOKABLE QPixmap SubImageSel();
    // Page picture `i` (0 when above MaxImageIndex0), from the grey set when `Grayed`; `i` is
    // written back as the picture index served.
    Q_INVOKABLE QPixmap ImageDataByIndex(qint16& i, bool Grayed);
    Q_INVOKABLE QString PageDescByIndex(qint16 i);
    Q_INVOKABLE QString PageDesc();
    Q_INVOKABLE QString PageDim();
    Q_INVOKABLE qint16 LabsPerPage0();
    // The top left corner of slot `LI` on the page picture, in twips.
    Q_INVOKABLE void LabelXY(qint16 LI, float& X, float& Y);
    // The slot under the point (`CurX`, `CurY`) twips of the page picture, and its corner.
    Q_INVOKABLE void AlignLabelXY(float CurX, float CurY, float& AlignX, float& AlignY, qint16& LabI);

    // The stored properties: a new instance, loading from and saving to a property bag.
    Q_INVOKABLE void InitProperties();
    Q_INVOKABLE void ReadProperties(const QVariantMap& bag);
    Q_INVOKABLE QVariantMap WriteProperties() const;

signals:
    void ImageIndex0Changed();
    void ImagePrimaryChanged();

private:
    void clearError();
    void raiseError(qint32 number, const QString& description);
    QPixmap pagePicture(int index);
    bool typeBLabels() const;

    qint16 imageIndex0_ = 0;
    bool imagePrimary_ = true;
    qint16 maxImageIndex0_ = 0;
    bool userMode_ = true;
    qint32 lastErrorNumber_ = 0;
    QString lastErrorDescription_;

    std::array<QPixmap, 16> pageSize_;
    QPixmap typeALab_, typeBLab_, typeALabSel_, typeBLabSel_, typeALabAlign_, typeBLabAlign_;
};

// Creates the control; the program resolves this by name when it loads the library.
extern "C" Q_DECL_EXPORT QObject* CreateCLPaperData5(QObject* parent);
