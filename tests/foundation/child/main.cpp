// A second program on a set's database, as the stock sqlite3 tool is: opens the file, runs one statement,
// closes (the last program to close removes the -wal and -shm files) and ends. With "hold" it says "held" once the
// statement ran and keeps the database as the statement left it (its locks, an open transaction) until its input ends.
//   set_writer <database file> <statement> [hold]
#include <sqlite3.h>

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    const bool hold = argc == 4 && std::strcmp(argv[3], "hold") == 0;
    if (argc != 3 && !hold) return 64;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return 2;
    sqlite3_busy_timeout(db, 10000);
    char *error = nullptr;
    const int rc = sqlite3_exec(db, argv[2], nullptr, nullptr, &error);
    if (rc != SQLITE_OK) std::fprintf(stderr, "%s\n", error ? error : "?");
    sqlite3_free(error);
    if (hold && rc == SQLITE_OK) {
        std::puts("held");
        std::fflush(stdout);
        while (std::getchar() != EOF) {
        }
    }
    return sqlite3_close(db) == SQLITE_OK && rc == SQLITE_OK ? 0 : 3;
}
