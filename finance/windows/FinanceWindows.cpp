#include "finance/windows/FinanceWindows.h"

void registerFinanceWindows() {}
