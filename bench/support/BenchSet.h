#pragma once

#include "bench/BenchEnd.h"
#include "bench/support/BareSql.h"
#include "bench/support/LargeAccountSet.h"

#include "foundation/logic/database/Tdata.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

// How a benchmark program was started: on SQLite, or with --engine=postgresql on the server that PGHOST, PGPORT and
// PGUSER name (the test script's throwaway cluster); with --set=small on small sets, for a short run that only
// shows every benchmark still runs.
struct BenchOptions {
    bool server = false;
    bool small = false;
};
BenchOptions &benchOptions();
// Takes --engine= and --set= out of the arguments (before Google Benchmark reads them).
void readBenchOptions(int &argc, char **argv);
// The size a benchmark asks for, shrunk for a short run.
LargeSetSize benchSize(LargeSetSize size);
// A database of this program on the server (its name made unique by the process).
DataSource benchServerDatabase(const QString &name);
// Runs a statement on the server's maintenance database (create and drop database); a failure stops the program.
void benchServerStatement(const QString &sql);

// A generated account set, opened twice: through Tdata as the program opens it, and as the bare connection of the
// hand-written SQL of the same work.
struct BenchSet {
    DataSource source;
    std::unique_ptr<Tdata> data;
    std::unique_ptr<BareDb> bare;
    bool onServer() const { return source.isServer(); }
};

// Opens both connections on `source`; a failure stops the program.
void openBenchSet(BenchSet &set, const DataSource &source);
// Closes both connections.
void closeBenchSet(BenchSet &set);

namespace benchset {
// Writes a set of `size` (the engine of benchOptions), runs `fill` on the program's connection and `ready` on the
// opened set, then opens `set` for the reading benchmarks; the state after `ready` is kept for fresh copies.
void makeSet(BenchSet &set, const LargeSetSize &size, const std::function<void(Tdata &)> &fill,
             const std::function<void(BenchSet &)> &ready);
// Closes the set and its copy and removes them.
void removeSet(BenchSet &set);
} // namespace benchset

// The program's one set: made on the first call, the same set on every later call; removed at the end of the run
// (atBenchEnd). `Set` is BenchSet or a struct deriving from it with what `ready` fills in; `fill` adds rows through
// the program's connection before `ready`. The reading benchmarks share it; a benchmark that writes works on
// benchCopy() of it instead.
template <class Set = BenchSet>
Set &benchSet(const LargeSetSize &size, void (*ready)(Set &set) = nullptr, void (*fill)(Tdata &data) = nullptr)
{
    static Set *set = nullptr;
    if (!set) {
        set = new Set;
        benchset::makeSet(
            *set, size,
            [fill](Tdata &data) {
                if (fill) fill(data);
            },
            [ready](BenchSet &made) {
                if (ready) ready(static_cast<Set &>(made));
            });
        atBenchEnd([] {
            benchset::removeSet(*set);
            delete set;
            set = nullptr;
        });
    }
    return *set;
}

// A fresh copy of `set` as it was made, for a benchmark that writes: called at the start of each run of such a
// benchmark (each repetition, with a fixed number of iterations), so that every repetition starts from the same
// rows. The copy of the previous call is closed and removed.
BenchSet &benchCopy(BenchSet &set);

// What the server spends on the connection of one side during a benchmark's loop, kept as the counter
// "server_ms" per iteration (nothing on SQLite, where all the work is this process's own): the programs add it to
// the CPU time when they compare the two sides. Made before the loop; pause() and resume() beside
// State::PauseTiming and ResumeTiming.
class ServerCpu {
  public:
    ServerCpu(benchmark::State &state, const Tdata &data);
    ServerCpu(benchmark::State &state, const BareDb &bare);
    // A server process of its own (a report runner's connection); none when 0.
    ServerCpu(benchmark::State &state, int serverPid);
    ~ServerCpu();
    void pause();
    void resume();

  private:
    benchmark::State &m_state;
    int m_pid = 0;
    qint64 m_spent = 0, m_from = 0;
};
