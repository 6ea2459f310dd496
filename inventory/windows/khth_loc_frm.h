#pragma once

#include "inventory/windows/OtherDocumentLookup.h"
