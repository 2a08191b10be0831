#pragma once
// Account passwords are stored as salted Argon2id hashes (libsodium's
// crypto_pwhash_str, interactive limits), never in clear.
#include <QString>

namespace shopdesk {

QString hashPassword(const QString &password);
// True when `stored` is one of our hashes.
bool isPasswordHash(const QString &stored);
// Checks a typed password against the stored value. A stored value that is
// not a hash (typed into the table by an administrator) is compared exactly;
// the caller then replaces it with hashPassword(typed).
bool verifyPassword(const QString &stored, const QString &typed);

} // namespace shopdesk
