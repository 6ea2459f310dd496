#pragma once

#include "foundation/logic/documents/DocumentKinds.h"

#include <QString>

class Tdata;

// Prefix + yyyymmdd + hhmmss of now. When that number is already taken for its kind, the next free second
// is used, so two documents made in one second never share a number. Made inside the saving transaction, the
// number stays the caller's until it commits, also against other programs on the set.
QString MakeDocumentNumber(const Tdata &data, const QString &prefix);
QString MakeDocumentNumber(const Tdata &data, TDocumentKind kind);
