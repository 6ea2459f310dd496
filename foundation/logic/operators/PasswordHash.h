#pragma once

#include "foundation/logic/Result.h"

#include <QString>

// Passwords are kept as salted slow hashes (libsodium crypto_pwhash_str, interactive limits).
// An empty password is kept as an empty text and matches only an empty entry.
// Fails only when libsodium cannot work; never falls back to a clear or empty text.
Result<QString> hashPassword(const QString &password);
bool verifyPassword(const QString &stored, const QString &entered);
