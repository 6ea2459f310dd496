#include "masterdata/windows/hwxx_info_frm.h"

#include "masterdata/logic/PartyTables.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QHBoxLayout>

Tfrm_hwxx_info::Tfrm_hwxx_info(Tdata &data, QWidget *parent)
    : PartyMasterForm(data, masterdata::locationTable(), parent),
      m_askBeforeDelete(new QCheckBox(QStringLiteral("删除提示")))
{
    using A = Action;
    addButtons({A::Close, A::New, A::Save, A::Sort, A::Delete, A::Search});
    button(A::Save)->setObjectName(QStringLiteral("SpeedButton5"));
    button(A::Delete)->setObjectName(QStringLiteral("SpeedButton6"));
    m_askBeforeDelete->setObjectName(QStringLiteral("CheckBox1"));
    m_askBeforeDelete->setChecked(true);
    m_toolbar->addWidget(m_askBeforeDelete);
}

bool Tfrm_hwxx_info::asksBeforeDelete() const
{
    return m_askBeforeDelete->isChecked();
}
