// The start of every benchmark program: a QApplication on the offscreen platform (unless another is asked
// for), the engine and set size of the run (--engine=postgresql, --set=small), then Google Benchmark with
// repetitions interleaved at random unless the command line says otherwise; at the end each measurement is shown
// beside its bare twin with the ratio, and what the benchmarks made is released before the application ends.
#include "bench/BenchEnd.h"
#include "bench/support/BenchSet.h"
#include "foundation/logic/workbooks/ContainedWorkbook.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// The figures of one benchmark (its name with its arguments): wall and CPU time in milliseconds, the CPU time
// including what the server spent on its connection (counter "server_ms") on PostgreSQL.
struct Figures {
    std::vector<double> wall, cpu;
    double medianWall = -1, medianCpu = -1;
    std::string label;
    bool failed = false;
};

double median(std::vector<double> v)
{
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// "BM_Sale/0" and "BM_Sale_BareSql/0": the twin of a measurement is named with "_BareSql" after its function name.
std::string twinOf(const std::string &name)
{
    const size_t slash = name.find('/');
    return slash == std::string::npos ? name + "_BareSql" : name.substr(0, slash) + "_BareSql" + name.substr(slash);
}

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
            if (!m_figures.count(name)) m_order.push_back(name);
            Figures &f = m_figures[name];
            if (run.error_occurred) {
                f.failed = true;
                m_failed = true;
                continue;
            }
            const double toMs = 1e3 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            const auto server = run.counters.find("server_ms");
            const double serverMs = server == run.counters.end() ? 0 : server->second.value;
            if (!run.report_label.empty()) f.label = run.report_label;
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name != "median") continue;
                f.medianWall = run.GetAdjustedRealTime() * toMs;
                f.medianCpu = run.GetAdjustedCPUTime() * toMs + serverMs;
                continue;
            }
            f.wall.push_back(run.GetAdjustedRealTime() * toMs);
            f.cpu.push_back(run.GetAdjustedCPUTime() * toMs + serverMs);
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::FILE *out = stdout;
        std::fprintf(out, "\nOurs beside the bare SQL (%s, medians; CPU: this process%s), in ms\n",
                     benchOptions().server ? "PostgreSQL" : "SQLite",
                     benchOptions().server ? " plus the server's process of the connection" : "");
        std::fprintf(out, "%-64s %11s %11s %6s %11s %11s %6s\n", "benchmark", "ours", "bare", "ratio", "ours CPU",
                     "bare CPU", "ratio");
        for (const std::string &name : m_order) {
            if (name.find("_BareSql") != std::string::npos) continue;
            const auto twin = m_figures.find(twinOf(name));
            if (twin == m_figures.end()) continue;
            const Figures &ours = m_figures[name], &bare = twin->second;
            const double ow = ours.medianWall >= 0 ? ours.medianWall : median(ours.wall);
            const double oc = ours.medianCpu >= 0 ? ours.medianCpu : median(ours.cpu);
            const double bw = bare.medianWall >= 0 ? bare.medianWall : median(bare.wall);
            const double bc = bare.medianCpu >= 0 ? bare.medianCpu : median(bare.cpu);
            if (ours.failed || bare.failed) {
                std::fprintf(out, "%-64s failed\n", name.c_str());
                continue;
            }
            // a twin that reads other rows says so in its label: shown, never compared
            const bool compared = bare.label.find("other rows") == std::string::npos;
            if (compared)
                std::fprintf(out, "%-64s %11.3f %11.3f %6.2f %11.3f %11.3f %6.2f\n", name.c_str(), ow, bw, ow / bw, oc,
                             bc, oc / bc);
            else
                std::fprintf(out, "%-64s %11.3f %11.3f %6s %11.3f %11.3f %6s  (%s)\n", name.c_str(), ow, bw, "-", oc,
                             bc, "-", bare.label.c_str());
        }
        std::fflush(out);
    }

    bool failed() const { return m_failed; }

  private:
    std::map<std::string, Figures> m_figures;
    std::vector<std::string> m_order;
    bool m_failed = false;
};

bool given(int argc, char **argv, const char *flag)
{
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0) return true;
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's runtime folder goes with the program, not left in the temporary folder as runtime-<user>
    QTemporaryDir runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    QApplication app(argc, argv);
    contained_workbook::ReaderCommand reader = contained_workbook::readerCommand();
    reader.program = QStringLiteral(WORKBOOK_READER_PROGRAM);
    contained_workbook::setReaderCommand(reader);
    readBenchOptions(argc, argv);
    // repetitions of ours and the bare twin interleaved at random, so that both meet the same load; medians shown
    std::vector<char *> args(argv, argv + argc);
    static char repetitions[] = "--benchmark_repetitions=3";
    static char interleaving[] = "--benchmark_enable_random_interleaving=true";
    static char aggregates[] = "--benchmark_report_aggregates_only=true";
    if (!given(argc, argv, "--benchmark_repetitions")) args.push_back(repetitions);
    if (!given(argc, argv, "--benchmark_enable_random_interleaving")) args.push_back(interleaving);
    if (!given(argc, argv, "--benchmark_report_aggregates_only") &&
        !given(argc, argv, "--benchmark_display_aggregates_only"))
        args.push_back(aggregates);
    int count = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 2;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    runBenchEnd();
    benchmark::Shutdown();
    return reporter.failed() ? 1 : 0;
}
