#pragma once

struct sqlite3;

// Registers the "GBK" collation on a bare SQLite handle (the backup program's own connections); the data
// module registers the same on its connection.
bool registerGbkCollation(sqlite3 *db);
