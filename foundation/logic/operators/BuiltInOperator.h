#pragma once

#include "foundation/logic/Result.h"

class Tdata;

// Gives a new account database the built-in operator 947 (系统管理员, empty password, every right), as the
// demo set has it, so a set made with 新增 can be logged into. An existing 947 row is left as it stands.
Result<void> addBuiltInOperator(Tdata &data);
