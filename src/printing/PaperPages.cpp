/*
 * Passes each request by member name to a control found in the main window, through Qt's
 * meta-object calls, so nothing here depends on the control's own type. SetPageType stores the
 * page type in the control itself, so all PaperPages holding that control share it. The readers
 * start from an empty or negative answer, which stands when the call fails.
 */
#include "printing/PaperPages.h"

#include <QMetaObject>
#include <QObject>
#include <QWidget>

#include "core/MainServices.h"

PaperPages PaperPages::OfMainWindow()
{
    // findChild searches the whole widget tree by object name; missing services, window or control
    // all end in a null pointer, which the other members test.
    MainServices* main = XMainServices();
    QWidget* window = main ? main->mainWidget() : nullptr;
    return PaperPages(window ? window->findChild<QObject*>("CLPDat_Pages") : nullptr);
}

void PaperPages::SetPageType(qint16 pageType, bool primaryPictures)
{
    if (!control_)
        return;
    control_->setProperty("ImageIndex0", pageType);
    control_->setProperty("ImagePrimary", primaryPictures);
}

QString PaperPages::text(const char* member) const
{
    // The connection must be direct here, because a queued call cannot return a value.
    QString result;
    if (control_)
        QMetaObject::invokeMethod(control_, member, Qt::DirectConnection, Q_RETURN_ARG(QString, result));
    return result;
}

QPixmap PaperPages::pixmap(const char* member) const
{
    QPixmap result;
    if (control_)
        QMetaObject::invokeMethod(control_, member, Qt::DirectConnection, Q_RETURN_ARG(QPixmap, result));
    return result;
}

QString PaperPages::PageDesc() const { return text("PageDesc"); }
QString PaperPages::PageDim() const { return text("PageDim"); }
QPixmap PaperPages::ImageData() const { return pixmap("ImageData"); }
QPixmap PaperPages::SubImage() const { return pixmap("SubImage"); }
QPixmap PaperPages::SubImageSel() const { return pixmap("SubImageSel"); }
QPixmap PaperPages::AlignImage() const { return pixmap("AlignImage"); }

QString PaperPages::PageDescByIndex(qint16 pageType) const
{
    QString result;
    if (control_)
        QMetaObject::invokeMethod(control_, "PageDescByIndex", Qt::DirectConnection, Q_RETURN_ARG(QString, result),
                                  Q_ARG(qint16, pageType));
    return result;
}

qint16 PaperPages::LabsPerPage0() const
{
    qint16 result = 0;
    if (control_)
        QMetaObject::invokeMethod(control_, "LabsPerPage0", Qt::DirectConnection, Q_RETURN_ARG(qint16, result));
    return result;
}

bool PaperPages::LabelXY(qint16 slot, QPointF& corner) const
{
    // The control writes through the references. x begins at -1 so that an answer left unfilled
    // counts as failure, while 0 is a valid corner; `corner` changes on success only.
    float x = -1;
    float y = -1;
    if (!control_
        || !QMetaObject::invokeMethod(control_, "LabelXY", Qt::DirectConnection, Q_ARG(qint16, slot), Q_ARG(float&, x),
                                      Q_ARG(float&, y))
        || x < 0)
        return false;
    corner = QPointF(x, y);
    return true;
}

bool PaperPages::AlignLabelXY(QPointF point, qint16& slot) const
{
    float x = -1;
    float y = -1;
    // Slot 0 is valid, so -1 marks no answer; x and y are passed to match the control's signature
    // and then dropped.
    qint16 found = -1;
    if (!control_
        || !QMetaObject::invokeMethod(control_, "AlignLabelXY", Qt::DirectConnection, Q_ARG(float, float(point.x())),
                                      Q_ARG(float, float(point.y())), Q_ARG(float&, x), Q_ARG(float&, y),
                                      Q_ARG(qint16&, found))
        || found < 0)
        return false;
    slot = found;
    return true;
}
