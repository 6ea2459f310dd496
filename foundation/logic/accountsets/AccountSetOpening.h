#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/accountsets/AccountSetRegistry.h"

class Tdata;

// Points the data source at the set's folder, opens what the data source names and, on success,
// fills openAccountSet(). A data source that could not be rewritten opens nothing.
Result<void> openAccountSetData(Tdata &data, const AccountSetRegistry &registry, const TAccountSet &set);
