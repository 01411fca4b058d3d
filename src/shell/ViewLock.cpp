#include "shell/ViewLock.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <algorithm>

namespace {

// Stored form: the marker, the salt and the derived key, both in base 64 without padding.
const QString kMarker = QStringLiteral("!");
constexpr int kSaltBytes = 6;
constexpr int kSaltChars = 8;
constexpr int kKeyBytes = 15;  // 20 characters
constexpr int kIterations = 100000;

QByteArray derivedKey(const QString& password, const QByteArray& salt)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUpper().toUtf8(), salt,
                                              kIterations, kKeyBytes);
}

QString base64(const QByteArray& bytes) { return QString::fromLatin1(bytes.toBase64(QByteArray::OmitTrailingEquals)); }

}  // namespace

QString ViewLockHash(const QString& password)
{
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    for (char& byte : salt)
        byte = char(QRandomGenerator::system()->bounded(256));
    return kMarker + base64(salt) + base64(derivedKey(password, salt));
}

bool ViewLockMatches(const QString& stored, const QString& password)
{
    if (stored.size() != kViewLockLength || !stored.startsWith(kMarker))
        return false;
    const QByteArray salt = QByteArray::fromBase64(stored.mid(kMarker.size(), kSaltChars).toLatin1());
    if (salt.size() != kSaltBytes)
        return false;
    // Every character is compared, so the time taken does not tell how much of the key matched.
    const QString key = base64(derivedKey(password, salt));
    const QString expected = stored.mid(kMarker.size() + kSaltChars);
    int difference = key.size() ^ expected.size();
    for (int i = 0; i < std::min(key.size(), expected.size()); ++i)
        difference |= key[i].unicode() ^ expected[i].unicode();
    return difference == 0;
}
