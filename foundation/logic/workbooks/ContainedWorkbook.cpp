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

// What the reader program says on its standard error, its last bytes only: a parser gone wrong may say much.
class ReaderSaid {
  public:
    explicit ReaderSaid(QProcess &reader) : m_reader(reader)
    {
        QObject::connect(&reader, &QProcess::readyReadStandardError, &reader, [this] { take(); });
    }
    // `failure` with what the reader said after its own `logged` text, for the log.
    AppError after(AppError failure)
    {
        take();
        const QString said = QString::fromLocal8Bit(m_said).trimmed();
        if (!said.isEmpty()) failure.logged = (failure.logged + QStringLiteral("\nworkbookreader: ") + said).trimmed();
        return failure;
    }

  private:
    void take() { m_said = (m_said + m_reader.readAllStandardError()).right(4000); }
    QProcess &m_reader;
    QByteArray m_said;
};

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
    ReaderSaid said(reader);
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
    // the reader's words are ours; what it said of its failure (its standard error, how it ended) goes to the log
    if (!reader.waitForFinished(c.timeLimitMs)) {
        reader.kill();
        reader.waitForFinished();
        return said.after(
            makeLoggedError(QStringLiteral("读取Excel文件超时(超过%1秒),文件可能已损坏").arg(c.timeLimitMs / 1000.0),
                            file, QStringLiteral("%1 stopped after %2 ms").arg(c.program).arg(c.timeLimitMs)));
    }
    if (reader.exitStatus() != QProcess::NormalExit)
        return said.after(makeLoggedError(QStringLiteral("读取Excel文件时出错,文件可能已损坏"),
                                          QStringLiteral("读取程序异常终止"),
                                          QStringLiteral("%1 crashed").arg(c.program)));
    if (reader.exitCode() != 0)
        return said.after(makeLoggedError(QStringLiteral("读取Excel文件时出错,文件可能已损坏"),
                                          QStringLiteral("读取程序没有读完该文件"),
                                          QStringLiteral("%1 exited with %2").arg(c.program).arg(reader.exitCode())));
    Result<WorkbookContents> contents = decodeWorkbookResult(reader.readAllStandardOutput());
    if (!contents) return said.after(contents.error());
    return contents;
}

int runReader(const QString &file)
{
    const QByteArray bytes = encodeWorkbookResult(readWorkbookFile(file));
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly)) return 2;
    return out.write(bytes) == bytes.size() && out.flush() ? 0 : 2;
}

} // namespace contained_workbook
