#include "foundation/logic/text/AtomicFile.h"

#include <QSaveFile>

Result<void> writeFileAtomically(const QString &file, const std::function<bool(QIODevice &)> &write)
{
    QSaveFile out(file);
    // the system's reason goes to the log; a write stopped without one is said as such
    const auto failed = [&] {
        const QString reason = out.errorString();
        out.cancelWriting();
        return makeLoggedError(QStringLiteral("文件无法保存: %1").arg(file),
                               reason.isEmpty() ? QStringLiteral("写入中断") : QString(), reason);
    };
    if (!out.open(QIODevice::WriteOnly)) return failed();
    if (!write(out)) return failed();
    if (!out.commit()) return makeLoggedError(QStringLiteral("文件无法保存: %1").arg(file), {}, out.errorString());
    return {};
}

Result<void> writeFileAtomically(const QString &file, const QByteArray &bytes)
{
    return writeFileAtomically(file, [&](QIODevice &device) { return device.write(bytes) == bytes.size(); });
}
