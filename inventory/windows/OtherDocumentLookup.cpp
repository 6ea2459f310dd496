#include "inventory/windows/OtherDocumentLookup.h"

#include "inventory/logic/OtherDocumentPrint.h"

#include "foundation/windows/Prompts.h"
#include "foundation/windows/ShowReportFile.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
LookupTexts otherLookupTexts(const QString &caption, const QString &codeCaption, const QString &nameCaption,
                             const QString &dateCaption)
{
    LookupTexts t;
    t.caption = caption;
    t.partyCodeCaption = codeCaption;
    t.partyNameCaption = nameCaption;
    t.dateCaption = dateCaption;
    t.copyButton = QStringLiteral("RzButton1");
    t.copyCaption = QStringLiteral("复制新单");
    t.returnButton = QStringLiteral("RzButton3");
    return t;
}
} // namespace

OtherDocumentLookup::OtherDocumentLookup(Tdata &data, const DocumentKindInfo &kind, DocumentActions &actions,
                                         LookupTexts texts, Mode mode, TDocumentEntryForm *entry, QWidget *parent,
                                         bool headRemark)
    : TDocumentLookupForm(data, kind, actions, std::move(texts), mode, entry, parent), m_headRemark(headRemark)
{
    findChild<QPushButton *>(QStringLiteral("BitBtn3"))->hide();
    findChild<QPushButton *>(QStringLiteral("BitBtn7"))->hide();
}

void OtherDocumentLookup::printDetail(const QString &number)
{
    Result<Report> report = inventory::otherDocumentReport(m_data, m_kind, number, m_headRemark);
    if (!report) return showError(report.error());
    ShowReportFile(report.value(), inventory::otherDocumentTemplate(m_kind), this);
}

Tfrm_khth_loc::Tfrm_khth_loc(Tdata &data, DocumentActions &actions, Mode mode, TDocumentEntryForm *entry,
                             QWidget *parent)
    : OtherDocumentLookup(data, documentKind(TDocumentKind::dkOtherOut), actions,
                          otherLookupTexts(QStringLiteral("其它出库(报损)单据查询"), QStringLiteral("客户编码"),
                                           QStringLiteral("客户名称"), QStringLiteral("日期范围")),
                          mode, entry, parent, true)
{
    setObjectName(QStringLiteral("frm_khth_loc"));
}

Tfrm_other_input_loca::Tfrm_other_input_loca(Tdata &data, DocumentActions &actions, Mode mode,
                                             TDocumentEntryForm *entry, QWidget *parent)
    : OtherDocumentLookup(data, documentKind(TDocumentKind::dkOtherIn), actions,
                          otherLookupTexts(QStringLiteral("其它入库(报溢)查询"), QStringLiteral("供商编码"),
                                           QStringLiteral("供商名称"), QStringLiteral("入库日期")),
                          mode, entry, parent, false)
{
    setObjectName(QStringLiteral("frm_other_input_loca"));
}
