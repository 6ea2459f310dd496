#include "purchasing/windows/cggl_locate_modi_frm.h"

#include "foundation/windows/Prompts.h"
#include "foundation/windows/documents/TDocumentEntryForm.h"

#include <QLineEdit>
#include <QPushButton>

Tfrm_cggl_locate_modi::Tfrm_cggl_locate_modi(Tdata &data, DocumentActions &actions, TDocumentEntryForm *entry,
                                             QWidget *parent)
    : Tloc_cgdd_frm(data, actions, Mode::Full, entry, parent, TDocumentKind::dkPurchaseOrderMenu), m_menuWindow(entry)
{
    setObjectName(QStringLiteral("frm_cggl_locate_modi"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    resize(1000, 600);
    // 修改 shows the order in the menu window, which starts a change with its own 修改单据
    auto *edit = findChild<QPushButton *>(QStringLiteral("BitBtn5"));
    edit->disconnect(this);
    connect(edit, &QPushButton::clicked, this, [this] {
        if (!findChild<QLineEdit *>(QStringLiteral("Edit1"))->text().trimmed().isEmpty()) BitBtn1Click();
        const QString number = currentNumber();
        if (number.isEmpty() || !m_menuWindow) {
            prompts().information(promptTitle(), QStringLiteral("当前无单据可修改或审核"));
            return;
        }
        if (currentApproved()) {
            prompts().information(promptTitle(), QStringLiteral("审核单据，不能修改！"));
            return;
        }
        if (m_menuWindow->openBill(number, TDocumentEntryForm::OpenMode::Approve)) accept();
    });
}
