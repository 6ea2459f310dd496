#include "foundation/logic/text/AtomicFile.h"

#include <QSaveFile>

Result<void> writeFileAtomically(const QString &file, const std::function<bool(QIODevice &)> &write)
{
    QSaveFile out(file);
    const auto failed = [&](const QString &reason) {
        out.cancelWriting();
        return makeError(QStringLiteral("文件无法保存: %1").arg(file), reason);
    };
    if (!out.open(QIODevice::WriteOnly)) return failed(out.errorString());
    if (!write(out)) return failed(out.errorString().isEmpty() ? QStringLiteral("写入中断") : out.errorString());
    if (!out.commit()) return makeError(QStringLiteral("文件无法保存: %1").arg(file), out.errorString());
    return {};
}

Result<void> writeFileAtomically(const QString &file, const QByteArray &bytes)
{
    return writeFileAtomically(file, [&](QIODevice &device) { return device.write(bytes) == bytes.size(); });
}
