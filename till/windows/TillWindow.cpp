/*
 * Builds the till screen's frame (widgets, hidden template boxes, clock) and runs its life from
 * login to close. The constructor lays out the screen, starts a one-second clock, reads the scale
 * bar-code layout and opens the customer display. The first show defers startLogin to the event
 * loop, so the login dialog opens over a visible screen. A login that passes admission fills the
 * cashier fields, location and receive account and starts a new sale. A failed admission or a
 * cancelled login closes the window, and closeEvent does its teardown once: it stops the clock,
 * resets the display and emits tillEnded.
 */
#include "till/windows/TillWindow.h"

#include "foundation/logic/Clock.h"
#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/devices/CustomerDisplay.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/operators/LoginDialog.h"
#include "foundation/windows/operators/OperatorSession.h"
#include "till/logic/ShiftRule.h"
#include "till/logic/TillAdmission.h"
#include "till/logic/TillSaleStore.h"
#include "till/windows/TillProductPanel.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace till {

namespace {
// The one baud rate used for both com_init attempts in the constructor.
constexpr int kDisplayBaud = 2400;

// Creates a hidden line edit with the given object name. The parent owns it, so callers such as
// addTemplateControls may drop the returned pointer.
QLineEdit *hiddenBox(QWidget *parent, const char *name)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->hide();
    return box;
}

// The hidden head boxes and switches of the sales template, holding the values the till's save always writes:
// 数量合计 and 本次收款 0, no account, location, remark or invoice number, 摘要 "销售"; price editable, no
// warning for a missing location table, every settled sale paid in cash.
void addTemplateControls(QWidget *parent)
{
    hiddenBox(parent, "Edit6")->setText(QStringLiteral("0"));
    hiddenBox(parent, "Edit2")->setText(QStringLiteral("0"));
    hiddenBox(parent, "Edit5");
    // Three hidden combo boxes with no items, so their current text is empty.
    for (const char *name : {"ComboBox2", "ComboBox3", "ComboBox5"}) {
        auto *box = new QComboBox(parent);
        box->setObjectName(QString::fromLatin1(name));
        box->hide();
    }
    // ComboBox4 lists the sale kinds and has index 0 selected, so its current text is the first
    // item.
    auto *kind = new QComboBox(parent);
    kind->setObjectName(QStringLiteral("ComboBox4"));
    kind->addItems({QStringLiteral("销售"), QStringLiteral("销售赠送"), QStringLiteral("样品"), QStringLiteral("返利"),
                    QStringLiteral("自用")});
    kind->setCurrentIndex(0);
    kind->hide();
    // Each switch is created ticked and hidden, so the save always reads it as on.
    for (auto [name, text] : {std::pair{"CheckBox2", "售价更改 "}, std::pair{"CheckBox3", "仓库不存在,系统不警告"},
                              std::pair{"CheckBox5", "本单现金收款"}}) {
        auto *box = new QCheckBox(QString::fromUtf8(text), parent);
        box->setObjectName(QString::fromLatin1(name));
        box->setChecked(true);
        box->hide();
    }
}
} // namespace

// Only a reference to data is kept, so the Tdata must outlive the window. The account-set folder
// is moved in and used later to read the till settings.
TillWindow::TillWindow(Tdata &data, QString accountSetFolder, QWidget *parent)
    : QWidget(parent), m_data(data), m_folder(std::move(accountSetFolder))
{
    setObjectName(QStringLiteral("frm_sell_pos"));
    setWindowTitle(QStringLiteral("前台收银"));
    // only the screen itself is black: the dialogs it opens keep the normal look
    setStyleSheet(QStringLiteral("#frm_sell_pos { background: black; }"));
    // Without WA_StyledBackground a plain QWidget does not paint the style sheet's background, and
    // the black would not show.
    setAttribute(Qt::WA_StyledBackground);
    // The layout must exist before tick and showSale run, because they write into m_time and
    // m_grid.
    buildLayout();
    resize(1024, 700);

    m_clock = new QTimer(this);
    connect(m_clock, &QTimer::timeout, this, &TillWindow::tick);
    m_clock->start(1000);
    // tick is also called directly, so the time label is filled now rather than a second later at
    // the first timeout.
    tick();

    ScaleLayout = TTillSettings(m_folder).ScaleBarcodeLayout();
    // a bad scale layout is named once, when the screen is first shown, and scale labels stay off
    if (Result<void> usable = till::checkScaleLayout(ScaleLayout); !usable) m_scaleProblem = usable.error();
    showSale(); // before the cashier logs in the grid shows its one numbered line, as a new sale does
    // The display is opened whatever 顾客显示屏开启 says; only sending follows the switch.
    if (!com_init(1, kDisplayBaud)) com_init(2, kDisplayBaud);
}

TillWindow::~TillWindow() = default;

// Creates every widget. The hidden state holders and template controls come first. Then come the
// visible top bar, the grid with its floating hint and find button, the side header, the product
// panel, the buttons and the help line. All of these sit in one vertical layout on screenPanel.
void TillWindow::buildLayout()
{
    // the hidden toolbar whose buttons carry the screen's state
    auto *toolbar = new QWidget(this);
    toolbar->setObjectName(QStringLiteral("ToolBar1"));
    // Named tool buttons, with no text or action set here.
    for (const char *name : {"TBO5B", "TBO18C", "SBO1BC"}) {
        auto *b = new QToolButton(toolbar);
        b->setObjectName(QString::fromLatin1(name));
    }
    toolbar->hide();
    m_number = new QLabel(this);
    m_number->setObjectName(QStringLiteral("Label20"));
    m_number->hide();
    // m_priceClass and m_discount are filled by LookUpMember and emptied whenever the card text
    // changes. memberDiscount reads m_discount.
    m_date = hiddenBox(this, "Edit9");
    m_timeBox = hiddenBox(this, "Edit10");
    m_operatorBox = hiddenBox(this, "Edit11");
    m_state = hiddenBox(this, "Edit8");
    m_priceClass = hiddenBox(this, "Edit4");
    m_discount = hiddenBox(this, "Edit14");
    addTemplateControls(this);

    m_operator = new QLabel(QStringLiteral("操 作 员："));
    m_operator->setObjectName(QStringLiteral("operatorLabel"));
    m_time = new QLabel;
    m_time->setObjectName(QStringLiteral("timeLabel"));
    auto *top = new QHBoxLayout;
    top->addWidget(m_operator);
    top->addStretch();
    top->addWidget(m_time);

    // Nine columns, with empty headers on 0 and 8. moveTo bounds the cursor to columns 1 to 8, so
    // column 0 is never selected.
    m_grid = new QTableWidget(1, 9);
    m_grid->setObjectName(QStringLiteral("grid1"));
    m_grid->setHorizontalHeaderLabels({QString(), QStringLiteral("速记码"), QStringLiteral("单位"),
                                       QStringLiteral("数量"), QStringLiteral("折扣"), QStringLiteral("售价"),
                                       QStringLiteral("实收金额"), QStringLiteral("品名规格"), QString()});
    // With no edit triggers, cells change only through keys the event filter routes to gridKey.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    for (int c : {0, 2, 3, 4})
        m_grid->setColumnWidth(c, 48);
    m_grid->setColumnWidth(1, 110);
    m_grid->setColumnWidth(5, 70);
    m_grid->setColumnWidth(6, 80);
    m_grid->setColumnWidth(7, 170);
    m_grid->installEventFilter(this);
    // A click first recalculates any typed change. While editing, a member sale without a
    // looked-up member refuses the click. moveTo then settles a typed code, and it refuses the
    // move if that fails.
    connect(m_grid, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (m_lineChanged) RecalcTotals();
        if (m_toolbar.editing() && memberMissing()) return;
        moveTo(row, column);
    });
    // A child of the grid that confirmCode places under the line it filled. moveTo hides it on
    // every accepted move.
    m_unitHint = new QLabel(m_grid);
    m_unitHint->setObjectName(QStringLiteral("unitHint"));
    m_unitHint->setStyleSheet(QStringLiteral("background: #ffffe0; color: black;"));
    m_unitHint->hide();
    // placeFindButton sizes this as a square of the cell's height at the right edge of the
    // selected code cell. NoFocus keeps the focus in the grid when it is clicked.
    m_find = new QToolButton(m_grid->viewport());
    m_find->setObjectName(QStringLiteral("findButton"));
    m_find->setText(QStringLiteral("..."));
    m_find->setToolTip(QStringLiteral("查找商品"));
    m_find->setFocusPolicy(Qt::NoFocus);
    connect(m_find, &QToolButton::clicked, this, [this] { openPanel(QString()); });
    m_panel = new TillProductPanel(m_data, this);
    connect(m_panel, &TillProductPanel::chosen, this, [this](const till::TillProduct &p) {
        if (memberMissing()) return;
        // the product goes on the line whose code was typed, else on a line of its own
        if (!std::exchange(m_codeTyped, false)) m_sale.selectFreeLine();
        m_sale.fillLine(p, memberDiscount());
        showSale();
        // After the fill the cursor goes back to column 1, and gridEnter runs as Enter would.
        // Because the line now holds a code, confirmCode looks it up again and moves to the unit
        // column with the unit hint.
        moveTo(m_sale.row(), 1);
        gridEnter();
    });
    // The panel's pick list is put on the sale through the same path as the browser's picks.
    connect(m_panel, &TillProductPanel::importRequested, this, [this] { importPicks(m_panel->pickList()); });
    connect(m_panel, &TillProductPanel::viewRequested, this, &TillWindow::viewPanelProducts);

    auto *middle = new QHBoxLayout;
    middle->addWidget(m_grid, 3);
    // Stretch factors 3 and 1 give the grid three quarters of the middle row's width.
    middle->addWidget(buildHeader(), 1);

    // In the source, the escape '\\\\' shows on screen as two backslashes.
    auto *help =
        new QLabel(QStringLiteral("快捷功能说明： '// ' --> 收银操作,  '\\\\' --> 清屏操作 , ']]' --> 修改数量,  "
                                  "'==' --> 退出收银系统"));
    help->setObjectName(QStringLiteral("StatusBar1"));
    // the screen's white texts live on this panel, not on the window, so no dialog the screen opens inherits them
    auto *screen = new QWidget(this);
    screen->setObjectName(QStringLiteral("screenPanel"));
    screen->setStyleSheet(QStringLiteral("QLabel, QCheckBox { color: white; font-size: 16px; }"
                                         "QLineEdit, QComboBox { font-size: 16px; }"));
    auto *outer = new QVBoxLayout(this);
    // With no margins, screenPanel fills the whole window.
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(screen);
    auto *layout = new QVBoxLayout(screen);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addWidget(m_panel);
    layout->addWidget(buildButtons());
    layout->addWidget(help);
}

// Builds the right-hand column. The running counter r moves each control to the next grid row, and
// the stretch on the row after the last keeps the controls at the top.
QWidget *TillWindow::buildHeader()
{
    auto *box = new QWidget;
    auto *form = new QGridLayout(box);
    m_total = new QLabel(QStringLiteral("0"));
    m_total->setObjectName(QStringLiteral("txtedit"));
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_total->setStyleSheet(QStringLiteral("color: #00ff00; font-size: 48px; font-weight: bold;"));
    m_entry = new QLineEdit;
    m_entry->setObjectName(QStringLiteral("Txminput"));
    m_entry->setPlaceholderText(QStringLiteral("输入条形码"));
    m_entry->setToolTip(QStringLiteral("输入条形码"));
    // The quantity starts at "1", the same value quantityLeft falls back to.
    m_quantity = new QLineEdit(QStringLiteral("1"));
    m_quantity->setObjectName(QStringLiteral("Edit7"));
    m_salesman = new QComboBox;
    m_salesman->setObjectName(QStringLiteral("ComboBox1"));
    m_member = new QCheckBox(QStringLiteral("会员打折销售"));
    m_member->setObjectName(QStringLiteral("CheckBox4"));
    m_card = new QLineEdit;
    m_card->setObjectName(QStringLiteral("Edit1"));
    m_card->setToolTip(QStringLiteral("输入卡号后请回车确认"));
    m_memberName = new QLineEdit;
    m_memberName->setObjectName(QStringLiteral("Edit3"));
    m_memberName->setToolTip(QStringLiteral("输入会员速记码/姓名"));
    // Read-only: only LookUpMember fills it, and memberMissing takes a non-empty name as the sign
    // that a member was looked up.
    m_memberName->setReadOnly(true);
    m_returnLabel = new QLabel(QStringLiteral("退货"));
    m_returnLabel->setObjectName(QStringLiteral("Label46"));
    m_returnLabel->setStyleSheet(QStringLiteral("color: red; font-size: 28px;"));
    m_returnLabel->hide();
    int r = 0;
    form->addWidget(new QLabel(QStringLiteral("总金额")), r++, 0, 1, 2);
    form->addWidget(m_total, r++, 0, 1, 2);
    form->addWidget(new QLabel(QStringLiteral("条码扫描处:")), r, 0);
    form->addWidget(m_entry, r++, 1);
    form->addWidget(new QLabel(QStringLiteral("销售数量:")), r, 0);
    form->addWidget(m_quantity, r++, 1);
    form->addWidget(new QLabel(QStringLiteral("业务员:")), r, 0);
    form->addWidget(m_salesman, r++, 1);
    form->addWidget(m_member, r++, 0, 1, 2);
    form->addWidget(new QLabel(QStringLiteral("卡号:")), r, 0);
    form->addWidget(m_card, r++, 1);
    form->addWidget(new QLabel(QStringLiteral("姓名:")), r, 0);
    form->addWidget(m_memberName, r++, 1);
    form->addWidget(m_returnLabel, r++, 0, 1, 2);
    form->setRowStretch(r, 1);

    // Enter in these three boxes is handled by eventFilter, not by the boxes' own signals.
    m_entry->installEventFilter(this);
    m_quantity->installEventFilter(this);
    m_card->installEventFilter(this);
    connect(m_member, &QCheckBox::toggled, this, &TillWindow::memberToggled);
    // Any change to the card text empties the looked-up member, so memberMissing refuses again
    // until the card is looked up anew.
    connect(m_card, &QLineEdit::textChanged, this, [this] {
        m_memberName->clear();
        m_priceClass->clear();
        m_discount->clear();
    });
    connect(m_quantity, &QLineEdit::editingFinished, this, &TillWindow::quantityLeft);
    return box;
}

void TillWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show starts the login; later shows, after a hide for example, do nothing
    // more.
    if (!m_firstShow) return;
    m_firstShow = false;
    // A zero-time single shot runs startLogin from the event loop after this show has finished.
    QTimer::singleShot(0, this, &TillWindow::startLogin);
}

void TillWindow::startLogin()
{
    // The exchange empties m_scaleProblem, so the scale problem is shown at most once.
    if (m_scaleProblem) showError(*std::exchange(m_scaleProblem, std::nullopt));
    // A failure here is shown, but the login still opens.
    if (Result<void> walkIn = till::ensureWalkInCustomer(m_data); !walkIn) showError(walkIn.error());
    // m_login is a QPointer, so login() returns null once the dialog has been deleted.
    m_login = new foundation::LoginDialog(m_data, {0, till::tillShiftRule()}, this);
    connect(m_login, &foundation::LoginDialog::loggedIn, this, &till::TillWindow::cashierLoggedIn);
    connect(m_login, &foundation::LoginDialog::cancelled, this, &till::TillWindow::endTill);
    m_login->begin();
}

void TillWindow::cashierLoggedIn(const OperatorIdentity &who)
{
    // The cashier is recorded and LoginPassed is set before admission is checked. A refusal resets
    // LoginPassed, but CashierNo and the operator label stay as they are.
    CashierNo = who.number;
    CashierName = who.name;
    m_operator->setText(QStringLiteral("操 作 员：") + CashierName);
    LoginPassed = true;
    loginState().UserOrd = CashierNo; // the operation log's operator
    loginState().UserName = CashierName;
    // deleteLater defers the deletion to the event loop, because this slot runs inside the
    // dialog's own loggedIn emission.
    m_login->deleteLater();

    Result<till::Admission> admitted = till::admitCashier(m_data, CashierNo);
    if (!admitted || admitted->refusal != till::AdmissionRefusal::None) {
        LoginPassed = false;
        if (!admitted)
            showError(admitted.error());
        else
            prompts().warning(promptTitle(), admitted->message);
        // On a refusal the data connection is closed before the window closes.
        m_data.close();
        return endTill();
    }
    // Location and receive account come from the admission's defaults, before the first sale is
    // started.
    TillLocation = admitted->defaults.TillLocation;
    TillReceiveAccount = admitted->defaults.TillReceiveAccount;
    startNewSale();
    // The switch is read only after startNewSale. At the first login it is still empty then, so
    // nothing that sale start sends reaches the display.
    DisplaySwitch = TTillSettings(m_folder).DisplaySwitch();
}

void TillWindow::showOnDisplay(const QString &value, const QString &indicator)
{
    // Only the exact text "1" sends. An empty switch or any other value sends nothing.
    if (DisplaySwitch == QLatin1String("1")) ShowOnCustomerDisplay(value, indicator);
}

void TillWindow::tick()
{
    m_time->setText(QStringLiteral("操作时间：") + todayText() + QLatin1Char(' ') + nowTimeText());
}

void TillWindow::endTill()
{
    // close goes through closeEvent, which does the teardown.
    close();
}

void TillWindow::closeEvent(QCloseEvent *event)
{
    // Every close is accepted. m_ended makes the teardown run only for the first one, so tillEnded
    // is emitted once even if close is called again.
    event->accept();
    if (m_ended) return;
    m_ended = true;
    m_clock->stop();
    com_rest();
    emit tillEnded();
}

} // namespace till
