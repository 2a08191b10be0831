/*
 * Hashes and checks account passwords with libsodium, which sodiumReady initialises on first use.
 */
#include "common/passwordhash.h"

#include <sodium.h>

namespace shopdesk {

namespace {
bool sodiumReady()
{
    // sodium_init gives 0 on success, 1 when already initialised and -1 on failure; the static
    // runs it once.
    static const bool ready = sodium_init() >= 0;
    return ready;
}
} // namespace

QString hashPassword(const QString &password)
{
    if (!sodiumReady())
        return QString();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // The salt is random, so hashing one password twice gives different texts. A null string tells
    // the caller that hashing failed, for example for lack of memory.
    if (crypto_pwhash_str(out, utf8.constData(), quint64(utf8.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return QString();
    return QString::fromLatin1(out);
}

bool isPasswordHash(const QString &stored) { return stored.startsWith(QLatin1String("$argon2id$")); }

bool verifyPassword(const QString &stored, const QString &typed)
{
    if (!isPasswordHash(stored))
        return stored == typed;
    if (!sodiumReady())
        return false;
    const QByteArray hash = stored.toLatin1();
    const QByteArray utf8 = typed.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), utf8.constData(), quint64(utf8.size())) == 0;
}

} // namespace shopdesk
