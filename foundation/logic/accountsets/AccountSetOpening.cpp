#include "foundation/logic/accountsets/AccountSetOpening.h"

#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/logic/accountsets/DataSourceFile.h"
#include "foundation/logic/database/Schema.h"
#include "foundation/logic/database/Tdata.h"

#include <QDir>
#include <QFileInfo>

Result<void> openAccountSetData(Tdata &data, const AccountSetRegistry &registry, const TAccountSet &set)
{
    const QString folder = registry.folderOf(set);
    // the reason comes with the file it concerns, so that the user knows what to mend
    const bool onServer = QFileInfo::exists(folder + QStringLiteral("dbserver.ini"));
    const QString file =
        QDir::toNativeSeparators(folder + (onServer ? QStringLiteral("dbserver.ini") : QStringLiteral("KVLR.db")));
    const auto failed = [&](const AppError &e) {
        const QString generic = QStringLiteral("数据库出错!");
        // a set of a newer program is refused in its own words; everything else is "数据库出错!" and why
        const bool ownWords = e.message == schema::newerVersionMessage();
        QString reason =
            (ownWords || e.message == generic ? e.detail : e.message + QLatin1Char('\n') + e.detail).trimmed();
        if (!reason.contains(file)) reason += QLatin1Char('\n') + file;
        return makeError(ownWords ? e.message : generic, reason.trimmed(), e.kind);
    };
    Result<void> pointed = datasource::SetDataSourceFile(folder);
    if (!pointed) return failed(pointed.error());
    Result<void> opened = data.open(datasource::current());
    if (!opened) return failed(opened.error());
    openAccountSet() = OpenAccountSet{set.ztname, set.ztcode, folder};
    return {};
}
