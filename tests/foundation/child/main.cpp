// A second program on a set's database, as the stock sqlite3 tool is: opens the file, runs one statement,
// closes (the last program to close removes the -wal and -shm files) and ends.
//   set_writer <database file> <statement>
#include <sqlite3.h>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 3) return 64;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return 2;
    sqlite3_busy_timeout(db, 10000);
    char *error = nullptr;
    const int rc = sqlite3_exec(db, argv[2], nullptr, nullptr, &error);
    if (rc != SQLITE_OK) std::fprintf(stderr, "%s\n", error ? error : "?");
    sqlite3_free(error);
    return sqlite3_close(db) == SQLITE_OK && rc == SQLITE_OK ? 0 : 3;
}
