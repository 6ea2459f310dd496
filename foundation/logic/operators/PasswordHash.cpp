/*
 * Wraps libsodium's crypto_pwhash_str with its interactive limits. sodium_init runs once through a
 * function-local static; if it fails, hashing returns an error and verification returns false.
 */
#include "foundation/logic/operators/PasswordHash.h"

#include <sodium.h>

namespace {
bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}
} // namespace

Result<QString> hashPassword(const QString &password)
{
    // An empty password is returned as an empty text and never hashed.
    if (password.isEmpty()) return QString();
    const AppError failed = makeError(QStringLiteral("密码无法加密保存!"));
    if (!sodiumReady()) return failed;
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), quint64(utf8.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return failed;
    // The hash string is ASCII, so Latin-1 keeps it intact, and verifyPassword turns it back with
    // toLatin1.
    return QString::fromLatin1(out);
}

bool verifyPassword(const QString &stored, const QString &entered)
{
    // An empty stored text matches only an empty entry, without calling libsodium.
    if (stored.isEmpty()) return entered.isEmpty();
    if (!sodiumReady()) return false;
    const QByteArray hash = stored.toLatin1();
    const QByteArray utf8 = entered.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), utf8.constData(), quint64(utf8.size())) == 0;
}
