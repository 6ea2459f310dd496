#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/workbooks/WorkbookContents.h"

#include <QString>
#include <QStringList>

// Reads untrusted workbooks in a child process, so that a parser that crashes, hangs or runs out of memory on a
// damaged file never takes the program down.
namespace contained_workbook {

// The program that reads a workbook: it is started with `arguments` followed by the file, writes
// encodeWorkbookResult() to its standard output and exits with 0. By default the program "workbookreader"
// beside the running executable.
struct ReaderCommand {
    QString program;
    QStringList arguments;
    int timeLimitMs = 60000;
    qint64 memoryLimitBytes = 2LL * 1024 * 1024 * 1024;
};
ReaderCommand readerCommand();
void setReaderCommand(const ReaderCommand &command);

// The workbook as readWorkbookFile() gives it, read by the reader program. Fails with the reader's reason, or
// when the reader cannot be started, ends abnormally or is stopped at the time limit; what the reader said of a
// failure (its parser's text, its standard error, how it ended) is the error's `logged` text, never its words.
Result<WorkbookContents> read(const QString &file);

// The reader program's work: reads `file` in this process and writes the result to standard output; the exit code.
int runReader(const QString &file);

} // namespace contained_workbook
