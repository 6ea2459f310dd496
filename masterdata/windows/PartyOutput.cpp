#include "masterdata/windows/PartyOutput.h"

#include "foundation/windows/DataGrid.h"
#include "foundation/windows/Prompts.h"

namespace masterdata {

void exportPartyGrid(QWidget *, Tdata &, DataGrid *grid, const QString &) {
    if (grid->rowCount() == 0) {
        prompts().information(promptTitle(), QStringLiteral("当前无数据可导出!"));
        return;
    }
    prompts().information(promptTitle(), QStringLiteral("导出到Excel的功能暂不可用!"));
}

void showPartyReport(QWidget *, Tdata &, const QString &, const QString &, const SqlStatement &) {
    prompts().information(promptTitle(), QStringLiteral("打印预览功能暂不可用!"));
}

} // namespace masterdata
