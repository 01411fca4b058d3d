#pragma once
#include <QString>
#include <QTest>

// Presses and releases the Delete key with the text the X server gives it: the DEL character.
inline void PressX11Delete(QWidget* target)
{
    QTest::sendKeyEvent(QTest::Click, target, Qt::Key_Delete, QString(QChar(127)), Qt::NoModifier);
}

// Types `text` into `target` key by key, each character with the key event a keyboard gives it,
// characters that have no key of their own on a Latin keyboard included.
inline void TypeKeys(QWidget* target, const QString& text)
{
    for (const QChar character : text)
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key(character.toUpper().unicode()), QString(character),
                            Qt::NoModifier);
}
