#pragma once

#include "bench/BenchEnd.h"
#include "bench/support/LargeAccountSet.h"

#include "foundation/logic/database/Tdata.h"

#include <QTemporaryDir>

#include <memory>

struct sqlite3;

// A generated account set in a temporary folder, opened twice: through Tdata as the program opens it, and as a
// bare sqlite3 handle for the hand-written SQL of the same work.
struct BenchSet {
    QString file;
    std::unique_ptr<Tdata> data;
    sqlite3 *bare = nullptr;
};

// Writes the set of `size` as "KVLR.db" in `folder`, opens the bare handle, runs `fill` on it (more rows of the
// program's own, before the program's connection sees the file), then opens `data`. A failure stops the program.
void openBenchSet(BenchSet &set, const QString &folder, const LargeSetSize &size, void (*fill)(sqlite3 *bare));
// Closes both connections.
void closeBenchSet(BenchSet &set);

// The program's one set: made on the first call (`ready` then reads or grants what the program needs once), the
// same set on every later call; closed and removed with its folder at the end of the run (atBenchEnd). `Set` is
// BenchSet or a struct deriving from it with what `ready` fills in.
template <class Set = BenchSet>
Set &benchSet(const LargeSetSize &size, void (*ready)(Set &set) = nullptr, void (*fill)(sqlite3 *bare) = nullptr)
{
    struct Made {
        QTemporaryDir dir;
        Set set;
        ~Made() { closeBenchSet(set); }
    };
    static Made *made = nullptr;
    if (!made) {
        made = new Made;
        atBenchEnd([] {
            delete made;
            made = nullptr;
        });
    }
    if (!made->set.data) {
        openBenchSet(made->set, made->dir.path(), size, fill);
        if (ready) ready(made->set);
    }
    return made->set;
}
