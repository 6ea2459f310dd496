/*
 * Sets up the location master window on the party master form with its own button list and a
 * checked toolbar box, whose state the form reports through asksBeforeDelete.
 */
#include "masterdata/windows/hwxx_info_frm.h"

#include "masterdata/logic/PartyTables.h"

#include <QCheckBox>

namespace {
using A = ListAction;

// Mixes party buttons with Save and Delete named SpeedButton5 and SpeedButton6, in the order
// Close, New, Save, Sort, Delete, Search.
QList<ListEditorButton> locationButtons()
{
    QList<ListEditorButton> buttons = masterdata::partyButtons({A::Close, A::New});
    buttons << listButton(A::Save, QStringLiteral("SpeedButton5"));
    buttons << masterdata::partyButtons({A::Sort});
    buttons << listButton(A::Delete, QStringLiteral("SpeedButton6"));
    buttons << masterdata::partyButtons({A::Search});
    return buttons;
}
} // namespace

Tfrm_hwxx_info::Tfrm_hwxx_info(Tdata &data, QWidget *parent)
    : PartyMasterForm(data, masterdata::locationTable(), locationButtons(), parent),
      m_askBeforeDelete(new QCheckBox(QStringLiteral("删除提示")))
{
    m_askBeforeDelete->setObjectName(QStringLiteral("CheckBox1"));
    m_askBeforeDelete->setChecked(true);
    addToToolbar(m_askBeforeDelete);
}

bool Tfrm_hwxx_info::asksBeforeDelete() const
{
    return m_askBeforeDelete->isChecked();
}
