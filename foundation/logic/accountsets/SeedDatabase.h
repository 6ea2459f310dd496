#pragma once

#include "foundation/logic/Result.h"

#include <QString>

// Writes the seed database every new account set is copied from: every fixed table and the built-in
// operator 947. Written beside the target and renamed over it, so a failure leaves no half-made seed.
Result<void> writeSeedDatabase(const QString &file);
