/*
 * Sets up the location list window on the shared party form, with its own toolbar order and a 删除提示
 * check box that decides whether deleting asks first.
 */
#include "masterdata/windows/LocationForm.h"

#include "masterdata/logic/PartyTables.h"

#include <QCheckBox>

namespace masterdata {

namespace {
using A = ListAction;

QList<ListEditorButton> locationButtons()
{
    // The order of appends is the toolbar order; Save and Delete take this form's own button
    // names, while the others come from partyButtons.
    QList<ListEditorButton> buttons = partyButtons({A::Close, A::New});
    buttons << listButton(A::Save, QStringLiteral("SpeedButton5"));
    buttons << partyButtons({A::Sort});
    buttons << listButton(A::Delete, QStringLiteral("SpeedButton6"));
    buttons << partyButtons({A::Search});
    return buttons;
}
} // namespace

LocationForm::LocationForm(Tdata &data, QWidget *parent)
    : PartyMasterForm(data, locationTable(), locationButtons(), parent),
      m_askBeforeDelete(new QCheckBox(QStringLiteral("删除提示")))
{
    m_askBeforeDelete->setObjectName(QStringLiteral("CheckBox1"));
    // Checked from the start, so deleting asks first until the user unticks it; asksBeforeDelete
    // reads the box each time it is called.
    m_askBeforeDelete->setChecked(true);
    addToToolbar(m_askBeforeDelete);
}

bool LocationForm::asksBeforeDelete() const
{
    return m_askBeforeDelete->isChecked();
}

} // namespace masterdata
