/*
 * Builds the 打印设置 window from printPage and scalePage, fills it with loadPrinterSet's values, and
 * on 确定 gathers every control back through values() into savePrinterSet. The scale positions are
 * spin boxes held in m_positions under their posset key, which showValues and values() both walk
 * through positionFields(). Positions that could not be read start in m_keep and leave it as soon
 * as their spin box is changed, so savePrinterSet is given only those still untouched.
 */
#include "till/windows/TillSettingsDialog.h"

#include "foundation/logic/devices/TillSettings.h"
#include "foundation/windows/dialogs/Prompts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace till {

namespace {

template <typename T> T *named(T *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

// The list starts with no current item, so no port shows as chosen until showValues finds the
// stored one.
QComboBox *portList(const QString &name, const QStringList &ports)
{
    auto *list = named(new QComboBox, name);
    list->addItems(ports);
    list->setCurrentIndex(-1);
    return list;
}

} // namespace

// The pages must be built, filling m_positions, before showValues and the connects below look spin
// boxes up by key.
TillSettingsDialog::TillSettingsDialog(const QString &folder, QWidget *parent) : QDialog(parent), m_folder(folder)
{
    setObjectName(QStringLiteral("frm_printer_set"));
    setWindowTitle(QStringLiteral("打印设置"));
    m_print = named(new QCheckBox(QStringLiteral("结账完打印小票")), QStringLiteral("RzCheckBox1"));
    m_drawer = named(new QCheckBox(QStringLiteral("结账完开启钱箱")), QStringLiteral("RzCheckBox3"));
    m_display = named(new QCheckBox(QStringLiteral("开启顾客显示屏")), QStringLiteral("RzCheckBox2"));
    auto *switches = new QHBoxLayout;
    for (QCheckBox *box : {m_print, m_drawer, m_display})
        switches->addWidget(box);
    switches->addStretch();

    auto *pages = named(new QTabWidget, QStringLiteral("PageControl1"));
    pages->addTab(printPage(), QStringLiteral("打印设置"));
    pages->addTab(scalePage(), QStringLiteral("电子秤参数设置"));

    auto *ok = named(new QPushButton(QStringLiteral("确定")), QStringLiteral("Button1"));
    auto *cancel = named(new QPushButton(QStringLiteral("取 消")), QStringLiteral("Button2"));
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &TillSettingsDialog::saveClicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(switches);
    layout->addWidget(pages);
    layout->addLayout(buttons);

    const till::PrinterSetValues loaded = till::loadPrinterSet(folder);
    showValues(loaded);
    // m_keep is filled after showValues and the handlers are connected after it, so loading the
    // values does not remove any key.
    m_keep = loaded.unreadablePositions;
    for (const QString &key : loaded.unreadablePositions)
        connect(m_positions.value(key), &QSpinBox::valueChanged, this, [this, key] { m_keep.removeAll(key); });
    // The warning comes up from the constructor, before the window itself is shown.
    if (!loaded.unreadablePositions.isEmpty()) prompts().warning(promptTitle(), loaded.unreadableMessage());
}

QWidget *TillSettingsDialog::printPage()
{
    auto *page = new QWidget;
    m_width58 = named(new QRadioButton(QStringLiteral("小票打印机打印宽度为58MM")), QStringLiteral("RzRadioButton1"));
    m_width76 = named(new QRadioButton(QStringLiteral("小票打印机打印宽度为76MM")), QStringLiteral("RzRadioButton2"));
    // The 76MM choice and the stamp box are hidden but still loaded by showValues and saved by
    // values().
    m_width76->hide();
    m_stamp = named(new QCheckBox(QStringLiteral("留空白盖发票章")), QStringLiteral("RzCheckBox4"));
    m_stamp->hide();

    auto *portBox = new QGroupBox(QStringLiteral("打印机端口设置"));
    m_parallel = named(new QRadioButton(QStringLiteral("并口")), QStringLiteral("RadioButton2"));
    m_serial = named(new QRadioButton(QStringLiteral("串口")), QStringLiteral("RadioButton1"));
    auto *kinds = new QButtonGroup(portBox);
    kinds->addButton(m_parallel);
    kinds->addButton(m_serial);
    m_lpt = portList(QStringLiteral("lpt"), till::lptPorts());
    m_com = portList(QStringLiteral("com"), till::comPorts());
    // toggled fires on both checking and unchecking, so switching the kind either way swaps the
    // visible list.
    connect(m_serial, &QRadioButton::toggled, this, &TillSettingsDialog::showPortList);
    auto *portLayout = new QHBoxLayout(portBox);
    portLayout->addWidget(m_parallel);
    portLayout->addWidget(m_serial);
    portLayout->addWidget(m_lpt);
    portLayout->addWidget(m_com);
    portLayout->addStretch();

    m_company = named(new QLineEdit, QStringLiteral("Edit1"));
    m_title1 = named(new QLineEdit, QStringLiteral("Edit2"));
    m_title2 = named(new QLineEdit, QStringLiteral("Edit3"));
    m_footer1 = named(new QLineEdit, QStringLiteral("Edit4"));
    auto *texts = new QFormLayout;
    texts->addRow(QStringLiteral("公司名称"), m_company);
    texts->addRow(QStringLiteral("小票单标题1"), m_title1);
    texts->addRow(QStringLiteral("小票单标题2"), m_title2);
    texts->addRow(QStringLiteral("小票单脚标1"), m_footer1);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(m_width58);
    layout->addWidget(m_width76);
    layout->addWidget(m_stamp);
    layout->addWidget(portBox);
    layout->addLayout(texts);
    layout->addStretch();
    return page;
}

QWidget *TillSettingsDialog::scalePage()
{
    auto *page = new QWidget;
    m_scale = named(new QCheckBox(QStringLiteral("启用电子秤")), QStringLiteral("CheckBox1"));
    auto *grid = new QGridLayout;
    // Each row holds two posset keys: the first spin box goes in column 1, the second in column 3,
    // with 到 in column 2 and 位 in column 4, as in 商品条码从 [KeyFirst] 到 [KeyLast] 位.
    const struct {
        QString caption;
        QString first, second;
    } rows[] = {
        {QStringLiteral("识别码从："), posset::IdentifierStart, posset::IdentifierLength},
        {QStringLiteral("商品条码从："), posset::KeyFirst, posset::KeyLast},
        {QStringLiteral("总金额从："), posset::AmountFirst, posset::AmountLast},
        {QStringLiteral("单价从："), posset::PriceFirst, posset::PriceLast},
    };
    int row = 0;
    for (const auto &r : rows) {
        grid->addWidget(new QLabel(r.caption), row, 0);
        int column = 1;
        for (const QString &key : {r.first, r.second}) {
            auto *spin = named(new QSpinBox, key);
            // Every position is limited to 0 through kMaxPosition, so any value values() reads
            // lies in that range.
            spin->setRange(0, till::kMaxPosition);
            // The key serves as both the spin box's object name and its m_positions key.
            m_positions.insert(key, spin);
            grid->addWidget(spin, row, column);
            column += 2;
        }
        grid->addWidget(new QLabel(QStringLiteral("到")), row, 2);
        grid->addWidget(new QLabel(QStringLiteral("位")), row, 4);
        ++row;
    }
    m_identifier = named(new QLineEdit, QStringLiteral("Edit5"));
    // The identifier text sits in the row after the four position rows, spanning columns 1 to 3.
    grid->addWidget(new QLabel(QStringLiteral("识别码:")), row, 0);
    grid->addWidget(m_identifier, row, 1, 1, 3);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(m_scale);
    layout->addLayout(grid);
    for (const QString &note :
         {QStringLiteral("0-0 表示不从条码中获取单价"),
          QStringLiteral(
              "注：总金额和单价的最后两位是表示小数点 后两位,如：如总金额位数设为4位，条码里面数字1001 等于10.01"),
          QStringLiteral("电子秤条码规则是否正确,如设置识别码为AB,商品条码五位PPPPP,金额四位MMMM,则打印的条码应该是"
                         "ABPPPPPMMMM,而商品档案中的商品条码应该是ABPPPPP，电子称要在条码中设置识别码和条码。")}) {
        auto *label = new QLabel(note);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    layout->addStretch();
    return page;
}

void TillSettingsDialog::showValues(const till::PrinterSetValues &v)
{
    m_print->setChecked(v.printReceipt);
    m_drawer->setChecked(v.openDrawer);
    m_display->setChecked(v.display);
    m_stamp->setChecked(v.blankForStamp);
    (v.width58 ? m_width58 : m_width76)->setChecked(true);
    // PortKind::None checks neither button, and values() maps that back to None.
    if (v.kind == till::PortKind::Parallel) m_parallel->setChecked(true);
    if (v.kind == till::PortKind::Serial) m_serial->setChecked(true);
    // findText gives -1 for a port missing from the list, leaving no current item, so values()
    // later reads an empty port.
    m_lpt->setCurrentIndex(m_lpt->findText(v.lptPort));
    m_com->setCurrentIndex(m_com->findText(v.comPort));
    // The 公司名称 box shows and stores the footer2 value.
    m_company->setText(v.footer2);
    m_title1->setText(v.title1);
    m_title2->setText(v.title2);
    m_footer1->setText(v.footer1);
    for (const auto &[key, field] : till::positionFields())
        m_positions.value(key)->setValue(v.*field);
    m_identifier->setText(v.identifierText);
    m_scale->setChecked(v.scaleOn);
    // Called directly because setChecked emits toggled only on a change, so a loaded parallel or
    // None kind would otherwise leave both lists visible.
    showPortList();
}

void TillSettingsDialog::showPortList()
{
    m_com->setVisible(m_serial->isChecked());
    m_lpt->setVisible(!m_serial->isChecked());
}

till::PrinterSetValues TillSettingsDialog::values() const
{
    till::PrinterSetValues v;
    v.printReceipt = m_print->isChecked();
    v.openDrawer = m_drawer->isChecked();
    v.display = m_display->isChecked();
    v.blankForStamp = m_stamp->isChecked();
    // Unchecked 58MM means 76MM, since the two buttons share a parent and exclude each other.
    v.width58 = m_width58->isChecked();
    // Serial is tested first; neither button checked yields None.
    v.kind = m_serial->isChecked()     ? till::PortKind::Serial
             : m_parallel->isChecked() ? till::PortKind::Parallel
                                       : till::PortKind::None;
    v.lptPort = m_lpt->currentText();
    v.comPort = m_com->currentText();
    v.footer2 = m_company->text();
    v.title1 = m_title1->text();
    v.title2 = m_title2->text();
    v.footer1 = m_footer1->text();
    for (const auto &[key, field] : till::positionFields())
        v.*field = m_positions.value(key)->value();
    v.identifierText = m_identifier->text();
    v.scaleOn = m_scale->isChecked();
    return v;
}

void TillSettingsDialog::saveClicked()
{
    const till::PrinterSetValues v = values();
    // m_keep tells savePrinterSet which unreadable positions the user has not touched.
    Result<void> saved = till::savePrinterSet(m_folder, v, m_keep);
    if (!saved) {
        showError(saved.error());
        // When no port is chosen per portChosen, focus goes to the list showsComList names so the
        // cashier can pick one; the dialog stays open.
        if (!till::portChosen(v)) (till::showsComList(v) ? m_com : m_lpt)->setFocus();
        return;
    }
    // Only a successful save shows the restart notice and accepts.
    prompts().information(promptTitle(), QStringLiteral("变更设置后，请重启前台系统，方可生效!"));
    accept();
}

} // namespace till
