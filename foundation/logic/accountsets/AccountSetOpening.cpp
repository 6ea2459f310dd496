#include "foundation/logic/accountsets/AccountSetOpening.h"

#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/logic/accountsets/DataSourceFile.h"
#include "foundation/logic/accountsets/ServerSets.h"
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
        // another program's lock and a set of a newer program are refused in their own words; everything else is
        // "数据库出错!" and why
        const bool ownWords = e.kind == ErrorKind::Busy || e.message == schema::newerVersionMessage();
        QString reason =
            (ownWords || e.message == generic ? e.detail : e.message + QLatin1Char('\n') + e.detail).trimmed();
        if (!reason.contains(file)) reason += QLatin1Char('\n') + file;
        // what the engine or the system said of it stays with the error, for the log
        return makeLoggedError(ownWords ? e.message : generic, reason.trimmed(), engineReason(e), e.kind);
    };
    Result<void> pointed = datasource::SetDataSourceFile(folder);
    if (!pointed) return failed(pointed.error());
    Result<void> opened = data.open(datasource::current());
    // only a login the server turned away (kind Invalid) is a password matter: any other cause is known already (a
    // restore's door, where a probe would be a session the restore counts, a server out of reach or a database held by
    // a swap, on which a probe would wait again)
    if (!opened && onServer && opened.error().kind == ErrorKind::Invalid) {
        // a password the server turns away is said in words, with where to mend it, not in the driver's English
        const DataSource server = datasource::current();
        if (const auto trouble = serversets::savedPasswordTrouble(server))
            return makeError(*trouble == serversets::SavedPasswordTrouble::Wrong
                                 ? QStringLiteral("数据库服务器拒绝了本机为账套[%1]保存的密码,无法打开账套!\n"
                                                  "请在[选择账套]窗口中选中此账套,点[修改]重新输入数据库密码。")
                                       .arg(set.ztname)
                                 : QStringLiteral("本机没有保存账套[%1]的数据库密码,无法打开账套!\n"
                                                  "请在[选择账套]窗口中选中此账套,点[修改]输入数据库密码。")
                                       .arg(set.ztname),
                             server.describe() + QLatin1Char('\n') + file, ErrorKind::Refused);
    }
    if (!opened) return failed(opened.error());
    openAccountSet() = OpenAccountSet{set.ztname, set.ztcode, folder};
    return {};
}
