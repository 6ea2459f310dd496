#include "foundation/logic/workbooks/ContainedWorkbook.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <sys/resource.h>

namespace contained_workbook {

namespace {

ReaderCommand &command()
{
    static ReaderCommand current;
    return current;
}

} // namespace

ReaderCommand readerCommand()
{
    ReaderCommand c = command();
    if (c.program.isEmpty())
        c.program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("workbookreader"));
    return c;
}

void setReaderCommand(const ReaderCommand &c)
{
    command() = c;
}

Result<WorkbookContents> read(const QString &file)
{
    if (!QFile::exists(file)) return makeError(QStringLiteral("文件不存在: %1").arg(file));
    const ReaderCommand c = readerCommand();
    QProcess reader;
    reader.setProgram(c.program);
    reader.setArguments(QStringList(c.arguments) << file);
    reader.setStandardInputFile(QProcess::nullDevice());
    reader.setStandardErrorFile(QProcess::nullDevice());
    const qint64 memoryLimit = c.memoryLimitBytes;
    reader.setChildProcessModifier([memoryLimit] {
        // no core file, and a bounded address space: a damaged file cannot eat the machine's memory
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        if (memoryLimit > 0) {
            const rlimit memory{rlim_t(memoryLimit), rlim_t(memoryLimit)};
            setrlimit(RLIMIT_AS, &memory);
        }
    });
    reader.start();
    if (!reader.waitForStarted())
        return makeLoggedError(QStringLiteral("无法启动Excel读取程序 %1").arg(c.program), {}, reader.errorString());
    if (!reader.waitForFinished(c.timeLimitMs)) {
        reader.kill();
        reader.waitForFinished();
        return makeError(QStringLiteral("读取Excel文件超时(超过%1秒),文件可能已损坏").arg(c.timeLimitMs / 1000.0),
                         file);
    }
    if (reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0)
        return makeError(QStringLiteral("读取Excel文件时出错,文件可能已损坏"),
                         reader.exitStatus() != QProcess::NormalExit
                             ? QStringLiteral("读取程序异常终止")
                             : QStringLiteral("读取程序退出码 %1").arg(reader.exitCode()));
    return decodeWorkbookResult(reader.readAllStandardOutput());
}

int runReader(const QString &file)
{
    const QByteArray bytes = encodeWorkbookResult(readWorkbookFile(file));
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly)) return 2;
    return out.write(bytes) == bytes.size() && out.flush() ? 0 : 2;
}

} // namespace contained_workbook
