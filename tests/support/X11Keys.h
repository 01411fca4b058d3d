#pragma once
#include <QTest>

// Presses and releases the Delete key with the text the X server gives it: the DEL character.
inline void PressX11Delete(QWidget* target)
{
    QTest::sendKeyEvent(QTest::Click, target, Qt::Key_Delete, QString(QChar(127)), Qt::NoModifier);
}
