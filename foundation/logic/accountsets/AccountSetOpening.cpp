#include "foundation/logic/accountsets/AccountSetOpening.h"

#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/logic/accountsets/DataSourceFile.h"
#include "foundation/logic/database/Tdata.h"

Result<void> openAccountSetData(Tdata &data, const AccountSetRegistry &registry, const TAccountSet &set)
{
    const QString folder = registry.folderOf(set);
    Result<void> pointed = datasource::SetDataSourceFile(folder);
    if (!pointed) return pointed;
    Result<void> opened = data.open(datasource::current());
    if (!opened) return opened;
    openAccountSet() = OpenAccountSet{set.ztname, set.ztcode, folder};
    return {};
}
