/*
 * Sets up the lookup window for lending documents on the shared document lookup form. It supplies
 * borrower captions, hides two of the base buttons, and prints a selected document with the same
 * report and template as the entry window. The borrower name and return period printed here come
 * from the lookup's current row.
 */
#include "inventory/windows/spjcgh_new_locate_frm.h"

#include "inventory/logic/Lending.h"
#include "inventory/logic/StockDocumentPrint.h"

#include "foundation/windows/Prompts.h"
#include "foundation/windows/ShowReportFile.h"

#include <QPushButton>

namespace {
LookupTexts lendingLookupTexts()
{
    LookupTexts t;
    t.caption = QStringLiteral("商品借出归还查询");
    t.partyCodeCaption = QStringLiteral("借货人编码");
    t.partyNameCaption = QStringLiteral("借货人");
    t.dateCaption = QStringLiteral("日期范围");
    t.copyButton = QStringLiteral("RzButton1");
    t.copyCaption = QStringLiteral("复制新单");
    t.returnButton = QStringLiteral("RzButton3");
    // Two sort choices keep their column names 客户编码 and 客户名称 but are captioned for borrowers.
    t.sortCaptions = {{QStringLiteral("客户编码"), QStringLiteral("借货人编码")},
                      {QStringLiteral("客户名称"), QStringLiteral("借货人名")}};
    return t;
}
} // namespace

Tfrm_spjcgh_new_locate::Tfrm_spjcgh_new_locate(Tdata &data, DocumentActions &actions, Mode mode,
                                               TDocumentEntryForm *entry, QWidget *parent)
    : TDocumentLookupForm(data, documentKind(TDocumentKind::dkLendReturn), actions, lendingLookupTexts(), mode, entry,
                          parent)
{
    setObjectName(QStringLiteral("frm_spjcgh_new_locate"));
    // Hides BitBtn3 and BitBtn7 when present. A button that is not found is skipped.
    for (const char *name : {"BitBtn3", "BitBtn7"})
        if (auto *b = findChild<QPushButton *>(QString::fromLatin1(name))) b->hide();
}

void Tfrm_spjcgh_new_locate::printDetail(const QString &number)
{
    Result<ReportDataSet> rows = inventory::lendingPrintDataSet(m_data, number);
    if (!rows) return showError(rows.error());
    // The borrower name and return period come from the current row's 客户名称 and 备注 values, trimmed.
    const QString name = currentValue(QStringLiteral("客户名称")).toString().trimmed();
    const QString period = currentValue(QStringLiteral("备注")).toString().trimmed();
    Result<Report> report =
        inventory::stockDocumentReport(m_data, *rows, QStringLiteral("商品借出归还信息报表"), name, period);
    if (!report) return showError(report.error());
    ShowReportFile(report.value(), inventory::lendingTemplate(), this);
}
