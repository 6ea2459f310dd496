// The start of every benchmark program: a QApplication on the offscreen platform (unless another is asked
// for), then Google Benchmark; at the end, what the benchmarks made is released before the application ends.
#include "bench/BenchEnd.h"
#include "foundation/logic/workbooks/ContainedWorkbook.h"

#include <QApplication>

#include <benchmark/benchmark.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    contained_workbook::ReaderCommand reader = contained_workbook::readerCommand();
    reader.program = QStringLiteral(WORKBOOK_READER_PROGRAM);
    contained_workbook::setReaderCommand(reader);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    runBenchEnd();
    benchmark::Shutdown();
    return 0;
}
