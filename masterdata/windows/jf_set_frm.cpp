#include "masterdata/windows/jf_set_frm.h"

#include "foundation/windows/DataGrid.h"
#include "foundation/windows/Prompts.h"
#include "masterdata/logic/PointsGiftListModel.h"
#include "masterdata/logic/PointsGifts.h"
#include "masterdata/windows/jf_add_frm.h"

#include <QHBoxLayout>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace masterdata {

Tfrm_jf_set::Tfrm_jf_set(Tdata &data, QWidget *parent)
    : QDialog(parent), m_data(data), m_gifts(new PointsGiftListModel(this)), m_grid(new DataGrid(this))
{
    setObjectName(QStringLiteral("frm_jf_set"));
    setWindowTitle(QStringLiteral("积分设置"));
    auto *bar = new QHBoxLayout;
    const struct {
        const char *name;
        const char *caption;
        void (Tfrm_jf_set::*slot)();
    } buttons[] = {{"ToolButton1", "关闭", nullptr},
                   {"ToolButton2", "新增", &Tfrm_jf_set::ToolButton2Click},
                   {"ToolButton3", "修改", &Tfrm_jf_set::ToolButton3Click},
                   {"ToolButton4", "删除", &Tfrm_jf_set::ToolButton4Click},
                   {"ToolButton5", "刷新", &Tfrm_jf_set::ToolButton5Click}};
    for (const auto &b : buttons) {
        auto *button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setText(QString::fromUtf8(b.caption));
        bar->addWidget(button);
        if (b.slot)
            connect(button, &QToolButton::clicked, this, b.slot);
        else
            connect(button, &QToolButton::clicked, this, &QDialog::reject);
    }
    bar->addStretch();
    m_grid->setObjectName(QStringLiteral("DBGridEh1"));
    m_grid->setModel(m_gifts);
    m_grid->setFooter(QStringLiteral("兑现商品"), DataGrid::FooterKind::Count);
    connect(m_gifts, &QAbstractItemModel::modelReset, this,
            [this] { m_grid->view()->setColumnHidden(m_gifts->columnIndex(QStringLiteral("autoid")), true); });
    connect(m_grid, &DataGrid::rowDoubleClicked, this, &Tfrm_jf_set::ToolButton3Click);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_grid, 1);
    resize(600, 400);
    ToolButton5Click();
}

void Tfrm_jf_set::ToolButton2Click()
{
    Tfrm_jf_add editor(m_data, this);
    editor.GiftEditMode = QStringLiteral("1");
    editor.exec();
    ToolButton5Click();
}

void Tfrm_jf_set::ToolButton3Click()
{
    const int row = m_grid->currentRow();
    if (row < 0) return;
    Tfrm_jf_add editor(m_data, this);
    editor.setGift(m_gifts->valueAt(row, QStringLiteral("spname")).toString(),
                   m_gifts->valueAt(row, QStringLiteral("jf_cou")).toString(),
                   m_gifts->valueAt(row, QStringLiteral("C_memo")).toString());
    editor.GiftEditMode = QStringLiteral("0");
    editor.GiftEditOldName = m_gifts->valueAt(row, QStringLiteral("spname")).toString();
    editor.GiftEditAutoId = m_gifts->valueAt(row, QStringLiteral("autoid")).toString();
    editor.exec();
    ToolButton5Click();
}

void Tfrm_jf_set::ToolButton4Click()
{
    const int row = m_grid->currentRow();
    if (row < 0) return;
    const Result<void> done = deletePointsGift(m_data, m_gifts->valueAt(row, QStringLiteral("autoid")).toLongLong());
    if (!done) showError(done.error());
    ToolButton5Click();
}

void Tfrm_jf_set::ToolButton5Click()
{
    if (const Result<void> loaded = m_gifts->loadAll(m_data); !loaded) showError(loaded.error());
}

} // namespace masterdata
