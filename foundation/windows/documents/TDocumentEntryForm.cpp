/*
 * Builds the document entry window and switches it between browsing and editing. The constructor
 * lays out the toolbar, the head panel, the line grid and the row bar, then builds the unit keys,
 * the product search panel and the party list, wires the grid's signals to the line handlers, and
 * starts in the Opened state with every input off. SetToolbarState, setInputsEnabled and
 * setEditing share the work: the state enables toolbar buttons by role, inputs gate the head
 * boxes, and editing gates the grid and the row buttons. Widgets are looked up again by object
 * name, so boxes and buttons a kind adds after construction are also reached by showEvent and
 * SetToolbarState.
 */
#include "foundation/windows/documents/TDocumentEntryForm.h"

#include "foundation/logic/settings/AccountDefaults.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/documents/DocumentLineGrid.h"
#include "foundation/windows/documents/DocumentToolbar.h"
#include "foundation/windows/operators/OperatorSession.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
struct ToolSpec {
    const char *name;
    const char *caption;
    ToolbarRole role;
};
// Each role enables a button as follows: kBrowse in Opened, Browsing and Settled; kBrowseShown
// only in Browsing; kEdit in Editing and Settled, though setEditing hides the line buttons outside
// editing; kEditShown only in Editing.
constexpr ToolbarRole kBrowse{false, false};     // paging, 新增, the lookup, closing
constexpr ToolbarRole kBrowseShown{false, true}; // acts on the shown document
constexpr ToolbarRole kEdit{true, false};        // the line buttons
constexpr ToolbarRole kEditShown{true, true};    // saves or abandons the edited document
// Toolbar order; captions of the kind's own buttons come from its texts.
// clang-format off
const ToolSpec kTools[] = {
    {"TBO6B", "关闭", kBrowse},         {"TBO5B", "新增", kBrowse},           {"TBO18C", "修改", kBrowseShown},
    {"SBO1BC", "保存", kEditShown},     {"SBO2BC", "放弃", kEditShown},       {"SBO1BC9", "增行", kEdit},
    {"SBO1BC10", "删行", kEdit},        {"TBO19C", "删除", kBrowseShown},     {"TBO16C", "打印", kBrowseShown},
    {"TBO7B", "", kBrowse},             {"TBO17C", "", kBrowseShown},         {"TBO88C", "反审单据", kBrowseShown},
    {"TBO1B", "首页", kBrowse},         {"TBO2B", "上页", kBrowse},           {"TBO3B", "下页", kBrowse},
    {"TBO4B", "尾页", kBrowse},         {"ToolButton1", "", kBrowse},         {"ToolButton2", "功能", kBrowse},
};
// clang-format on

QLineEdit *box(const char *name, QWidget *parent, bool readOnly = false)
{
    auto *b = new QLineEdit(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setReadOnly(readOnly);
    return b;
}
QComboBox *combo(const char *name, QWidget *parent)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}
} // namespace

TDocumentEntryForm::TDocumentEntryForm(Tdata &data, const DocumentKindInfo &kind, DocumentActions &actions,
                                       DocumentLineServices services, EntryTexts texts, QWidget *parent)
    : QDialog(parent), m_data(data), m_kind(kind), m_actions(actions), m_services(std::move(services)),
      m_texts(std::move(texts))
{
    setWindowTitle(m_texts.caption);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    // The default discount is read from the open account set under the kind's key, with "1" when
    // the setting is absent; a kind with no key keeps the member's initial value.
    if (!m_kind.discountKey.isEmpty())
        m_defaultDiscount = defaultDiscountFactor(
            TAccountSettings::forOpenSet().read(m_kind.discountKey.toString(), QStringLiteral("1")));
    resize(1180, 720);
    auto *layout = new QVBoxLayout(this);
    buildToolbar();
    // The builders return nothing, so the toolbar and the head are found again by the object names
    // they gave them.
    layout->addWidget(findChild<QFrame *>(QStringLiteral("ToolBar")));
    buildHead();
    layout->addWidget(findChild<QGroupBox *>(QStringLiteral("Panel1")));

    m_grid = new DocumentLineGrid(m_texts.lineTitles, m_texts.dateIsFreeText ? 0 : m_texts.dateColumn, this);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // m_menu is also the drop-down of ToolButton2, so a right click on the grid opens the same
    // menu as the 功能 button.
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { m_menu->popup(m_grid->viewport()->mapToGlobal(at)); });
    layout->addWidget(m_grid, 1);

    auto *rowBar = new QHBoxLayout;
    auto *scanLabel = new QLabel(QStringLiteral("条码扫描处"), this);
    m_barcodeBox = box("Txminput", this);
    m_barcodeBox->setMaxLength(13);
    m_barcodeBox->setToolTip(QStringLiteral("光标位于输入框时开始扫描"));
    m_barcodeBox->setMaximumWidth(180);
    rowBar->addWidget(scanLabel);
    rowBar->addWidget(m_barcodeBox);
    // The three row buttons start disabled; setEditing enables them, together with the head's
    // BitBtn1, while a document is edited.
    for (auto [name, caption, tip] :
         {std::tuple{"BitBtn2", "查找产品", "查找产品"}, std::tuple{"BitBtn4", "删除本行", "删除本行(删除后保存即可)"},
          std::tuple{"BitBtn5", "+", "新增一行 (键盘按回车(Enter)键也可以直接增行)"}}) {
        auto *b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(QString::fromUtf8(tip));
        b->setEnabled(false);
        rowBar->addWidget(b);
    }
    rowBar->addStretch(1);
    layout->addLayout(rowBar);
    buildUnitKeys();
    // The search panel and the party list come after the grid and the head, whose widgets they
    // place against and connect to; the BitBtn connections below rely on findChild finding buttons
    // that already exist.
    buildSearchPanel();
    buildPartyList();
    connect(findChild<QPushButton *>(QStringLiteral("BitBtn2")), &QPushButton::clicked, this,
            [this] { showSearchPanel(QString()); });
    connect(findChild<QPushButton *>(QStringLiteral("BitBtn4")), &QPushButton::clicked, this,
            &TDocumentEntryForm::ClearLine);
    connect(findChild<QPushButton *>(QStringLiteral("BitBtn5")), &QPushButton::clicked, this,
            &TDocumentEntryForm::AddLine);
    connect(m_barcodeBox, &QLineEdit::returnPressed, this, &TDocumentEntryForm::onBarcode);
    connect(m_grid, &DocumentLineGrid::codeEntered, this, &TDocumentEntryForm::onCodeEntered);
    connect(m_grid, &DocumentLineGrid::codeLeft, this, &TDocumentEntryForm::onCodeLeft);
    connect(m_grid, &DocumentLineGrid::unitKeyTyped, this, &TDocumentEntryForm::onUnitTyped);
    connect(m_grid, &DocumentLineGrid::amountsEdited, this, [this] { recomputeTotals(); });
    // shown once the editor has closed, not from inside the grid's commit
    connect(
        m_grid, &DocumentLineGrid::valueRefused, this,
        [this](const QString &message) { prompts().warning(promptTitle(), message); }, Qt::QueuedConnection);
    // The location list floats over the grid's location column and follows the current cell
    // through placeLineLists.
    m_lineLocations = addLineLocationList(QStringLiteral("Panel10"), DocumentLineGrid::Location);
    connect(m_grid, &QTableWidget::currentCellChanged, this, &TDocumentEntryForm::placeLineLists);

    // The start-up order matters: setEditing and SetToolbarState use the search panel and buttons
    // built above, and the window opens in Opened with every input off.
    noDefaultButtons();
    refreshNumbers();
    setInputsEnabled(false);
    setEditing(false);
    SetToolbarState(ToolbarState::Opened);
    // The copy button is hidden until a kind shows it.
    button(QStringLiteral("ToolButton1"))->hide();
    // 审核 is shown and 反审单据 hidden; setApproveShown swaps them.
    setApproveShown(true);
}

void TDocumentEntryForm::buildToolbar()
{
    auto *bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("ToolBar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("PopupMenu1"));
    for (const ToolSpec &t : kTools) {
        auto *b = new QToolButton(bar);
        const QString name = QString::fromLatin1(t.name);
        b->setObjectName(name);
        QString caption = QString::fromUtf8(t.caption);
        // The lookup, approve and copy buttons take their captions from the kind's texts, not from
        // kTools.
        if (name == QStringLiteral("TBO7B")) caption = m_texts.lookupCaption;
        if (name == QStringLiteral("TBO17C")) caption = m_texts.approveCaption;
        if (name == QStringLiteral("ToolButton1")) caption = m_texts.copyCaption;
        b->setText(caption);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setMinimumWidth(52);
        // With glyphs on, showToolbarGlyph also clears the 52-pixel minimum width set just above.
        if (m_texts.toolbarGlyphs) showToolbarGlyph(*b);
        row->addWidget(b);
        // m_buttons lets button() find any kTools button by its name.
        m_buttons.insert(name, b);
    }
    row->addStretch(1);
    QToolButton *more = button(QStringLiteral("ToolButton2"));
    more->setMenu(m_menu);
    more->setPopupMode(QToolButton::InstantPopup);
    // The slot may be a member function pointer or a lambda; the button is fetched by name through
    // m_buttons.
    const auto on = [this](const char *name, auto slot) {
        connect(button(QString::fromLatin1(name)), &QToolButton::clicked, this, slot);
    };
    on("TBO6B", &QDialog::close);
    on("TBO5B", &TDocumentEntryForm::NewDocument);
    on("TBO18C", &TDocumentEntryForm::EditDocument);
    on("SBO1BC", &TDocumentEntryForm::SaveDocument);
    on("SBO2BC", &TDocumentEntryForm::AbandonDocument);
    on("SBO1BC9", &TDocumentEntryForm::AddLine);
    on("SBO1BC10", &TDocumentEntryForm::ClearLine);
    on("TBO19C", &TDocumentEntryForm::DeleteDocument);
    on("TBO16C", [this] { printDocument(); });
    on("TBO7B", [this] { openLookup(); });
    on("TBO17C", &TDocumentEntryForm::ApproveDocument);
    on("TBO88C", &TDocumentEntryForm::ReverseDocument);
    // LoadDocument takes 1 to 4 for 首页, 上页, 下页 and 尾页, in that order.
    on("TBO1B", [this] { LoadDocument(1); });
    on("TBO2B", [this] { LoadDocument(2); });
    on("TBO3B", [this] { LoadDocument(3); });
    on("TBO4B", [this] { LoadDocument(4); });
    on("ToolButton1", [this] { openCopyLookup(); });
}

void TDocumentEntryForm::buildHead()
{
    auto *panel = new QGroupBox(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    m_head = new QGridLayout(panel);
    m_head->setHorizontalSpacing(8);
    m_numberLabel = new QLabel(panel);
    m_numberLabel->setObjectName(QStringLiteral("Label20"));
    m_numberLabel->setMinimumWidth(170);
    m_orderBox = box("Edit1", panel, true);
    m_partyName = box("Edit3", panel);
    m_partyCode = box("Edit4", panel, true);
    m_invoiceBox = box("Edit5", panel);
    m_roundingBox = box("Edit2", panel);
    // Up to twelve digits with an optional point and at most two decimals: "123.45" and "12."
    // pass, "1.234" does not, and an empty box passes.
    m_roundingBox->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,12}(\\.\\d{0,2})?")), m_roundingBox));
    m_quantityBox = box("Edit6", panel, true);
    m_totalBox = box("Edit7", panel, true);
    m_stateBox = box("Edit8", panel, true);
    m_dateBox = box("Edit9", panel, true);
    m_dateBox->setToolTip(m_texts.dateTip);
    m_timeBox = box("Edit10", panel, true);
    m_operatorBox = box("Edit11", panel, true);
    m_locationBox = combo("ComboBox3", panel);
    m_accountBox = combo("ComboBox2", panel);
    m_remarkBox = combo("ComboBox5", panel);
    m_remarkBox->setEditable(true);
    // kept for the head's columns; a kind whose window shows one places it
    for (QWidget *hidden : {static_cast<QWidget *>(m_roundingBox), static_cast<QWidget *>(m_quantityBox),
                            static_cast<QWidget *>(m_locationBox), static_cast<QWidget *>(m_accountBox),
                            static_cast<QWidget *>(m_remarkBox)})
        hidden->hide();
    auto *find = new QPushButton(QStringLiteral("..."), panel);
    find->setObjectName(QStringLiteral("BitBtn1"));
    find->setToolTip(QStringLiteral("查找供应商"));
    find->setFixedWidth(28);
    // BitBtn1 starts hidden; setEditing shows it only while a document is edited.
    find->hide();
    connect(find, &QPushButton::clicked, this, &TDocumentEntryForm::pickParty);
    connect(m_partyName, &QLineEdit::returnPressed, this, &TDocumentEntryForm::onPartyEntered);

    // Four pairs of caption and box per row: placeHeadBox puts head column c into grid columns 2c
    // and 2c+1, so 审核 at column 3 has its caption in grid column 6 and its box in 7.
    placeHeadBox(QStringLiteral("NO："), m_numberLabel, 0, 0);
    placeHeadBox(m_texts.orderCaption, m_orderBox, 0, 1);
    placeHeadBox(QStringLiteral("日期"), m_dateBox, 0, 2);
    placeHeadBox(QStringLiteral("时间"), m_timeBox, 0, 3);
    auto *party = new QWidget(panel);
    auto *partyRow = new QHBoxLayout(party);
    partyRow->setContentsMargins(0, 0, 0, 0);
    partyRow->addWidget(m_partyName, 1);
    partyRow->addWidget(find);
    placeHeadBox(m_texts.partyNameCaption, party, 1, 0);
    placeHeadBox(m_texts.partyCodeCaption, m_partyCode, 1, 1);
    placeHeadBox(QStringLiteral("操作"), m_operatorBox, 1, 2);
    placeHeadBox(QStringLiteral("审核"), m_stateBox, 1, 3);
    placeHeadBox(QStringLiteral("发票号码"), m_invoiceBox, 2, 0);
    placeHeadBox(QStringLiteral("总额"), m_totalBox, 2, 3);
}

void TDocumentEntryForm::placeHeadBox(const QString &caption, QWidget *widget, int row, int column, int span)
{
    // The caption has the box's parent, which for the party row is the head panel, not the party
    // row widget.
    auto *label = new QLabel(caption, widget->parentWidget());
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_head->addWidget(label, row, column * 2);
    // A span of s covers 2s-1 grid columns: column 1 with span 2 puts the box in grid column 3
    // across columns 3 to 5, over the next pair's caption.
    m_head->addWidget(widget, row, column * 2 + 1, 1, span * 2 - 1);
    m_head->setColumnStretch(column * 2 + 1, 1);
}

QWidget *TDocumentEntryForm::headPanel() const
{
    return m_head->parentWidget();
}

QString TDocumentEntryForm::partyName() const
{
    return m_partyName->text();
}

QString TDocumentEntryForm::partyCode() const
{
    return m_partyCode->text();
}

QString TDocumentEntryForm::dateText() const
{
    return m_dateBox->text();
}

QString TDocumentEntryForm::totalText() const
{
    return m_totalBox->text();
}

QString TDocumentEntryForm::roundingText() const
{
    return m_roundingBox->text();
}

void TDocumentEntryForm::hideHeadBox(HeadBox box)
{
    // Any HeadBox value not tested below hides the invoice box.
    QWidget *widget = m_invoiceBox;
    if (box == HeadBox::Order) widget = m_orderBox;
    if (box == HeadBox::Party) widget = m_partyName->parentWidget(); // the name with its picker button
    if (box == HeadBox::PartyCode) widget = m_partyCode;
    widget->hide();
    // placeHeadBox put the caption in the column left of the box
    int row = 0, column = 0, rows = 0, columns = 0;
    // The caption is found one grid column to the left of the box's own cell, as placeHeadBox
    // placed it; the null checks skip a cell with no widget.
    m_head->getItemPosition(m_head->indexOf(widget), &row, &column, &rows, &columns);
    if (QLayoutItem *caption = m_head->itemAtPosition(row, column - 1); caption && caption->widget())
        caption->widget()->hide();
}

void TDocumentEntryForm::setOrderBoxTyped()
{
    m_orderBox->setReadOnly(false);
}

void TDocumentEntryForm::hideBarcodeBox()
{
    m_barcodeBox->hide();
    // Every label in the window whose text is exactly 条码扫描处 is hidden, not just the one beside the
    // box.
    for (QLabel *label : findChildren<QLabel *>())
        if (label->text() == QStringLiteral("条码扫描处")) label->hide();
}

void TDocumentEntryForm::SetToolbarState(ToolbarState state)
{
    m_toolbarState = state;
    // Any state change closes the search panel.
    m_searchPanel->hide();
    // every button of the bar, the kind's own included
    for (QAbstractButton *b : findChild<QFrame *>(QStringLiteral("ToolBar"))->findChildren<QAbstractButton *>())
        b->installEventFilter(this);
    // Only kTools buttons are enabled by state; buttons a kind adds keep whatever it set.
    for (const ToolSpec &t : kTools)
        button(QString::fromLatin1(t.name))->setEnabled(toolbarButtonEnabled(t.role, state));
    for (QRadioButton *r : findChildren<QRadioButton *>())
        r->setEnabled(state == ToolbarState::Editing);
    // The 功能 menu stays usable in every state, Editing included, where its kBrowse role alone
    // would turn it off.
    button(QStringLiteral("ToolButton2"))->setEnabled(true);
    toolbarStateChanged(state);
}

void TDocumentEntryForm::refuseChange()
{
    // Holds only until the next SetToolbarState, which enables 修改 by its role again.
    button(QStringLiteral("TBO18C"))->setEnabled(false);
}

bool TDocumentEntryForm::isEditing() const
{
    return m_toolbarState == ToolbarState::Editing;
}

QString TDocumentEntryForm::currentNumber() const
{
    return m_numberLabel->text().trimmed();
}

void TDocumentEntryForm::setInputsEnabled(bool enabled)
{
    // every box of the head, a kind's own included, takes input only while a document is edited
    QWidget *head = headPanel();
    for (QLineEdit *b : head->findChildren<QLineEdit *>())
        b->setEnabled(enabled);
    for (QComboBox *c : head->findChildren<QComboBox *>())
        c->setEnabled(enabled);
    for (QCheckBox *c : head->findChildren<QCheckBox *>())
        c->setEnabled(enabled);
    // The party code is never typed; it is filled only when a party is taken or found.
    m_partyCode->setEnabled(false);
    // The barcode box lies outside the head panel, so it is switched on its own.
    m_barcodeBox->setEnabled(enabled);
    inputsEnabledChanged(enabled);
}

void TDocumentEntryForm::setEditing(bool editing)
{
    m_grid->setEditing(editing);
    m_grid->setToolTip(editing ? m_gridHint : QString());
    // findChild may return null for these names, so each button is checked before use.
    for (const char *name : {"BitBtn1", "BitBtn2", "BitBtn4", "BitBtn5"})
        if (auto *b = findChild<QPushButton *>(QString::fromLatin1(name))) {
            b->setEnabled(editing);
            if (QString::fromLatin1(name) == QStringLiteral("BitBtn1")) b->setVisible(editing);
        }
    // The floating location lists would otherwise stay over the grid after editing ends.
    if (!editing)
        for (LineLocationList *list : std::as_const(m_lineLists))
            list->hide();
    button(QStringLiteral("SBO1BC9"))->setVisible(editing && m_behaviour.lineButtons);
    button(QStringLiteral("SBO1BC10"))->setVisible(editing && m_behaviour.lineButtons);
}

void TDocumentEntryForm::setApproveShown(bool approveShown)
{
    button(QStringLiteral("TBO17C"))->setVisible(approveShown);
    button(QStringLiteral("TBO88C"))->setVisible(!approveShown);
}

void TDocumentEntryForm::reject()
{
    if (isEditing()) {
        // A no to the close question keeps the window open and the document in editing.
        if (!prompts().question(QStringLiteral("进销存软件"), m_texts.closeQuestion)) return;
        if (m_copied && prompts().question(QStringLiteral("进销存软件"), m_texts.closeCopyQuestion)) {
            // After a copy, a yes to the second question removes the stored document by its
            // current number; a failed removal is shown, and the window still closes.
            if (Result<void> gone = m_actions.remove(m_kind, currentNumber(), signedInOperator()); !gone)
                showError(gone.error());
        }
        leaveEditing();
        SetToolbarState(ToolbarState::Settled);
    }
    // QDialog's close handling also calls reject, so 关闭 and the window's close box pass through
    // the questions above.
    QDialog::reject();
}

void TDocumentEntryForm::noDefaultButtons()
{
    // Enter belongs to the grid and the boxes, also for the buttons a kind adds after this form was made
    for (QPushButton *b : findChildren<QPushButton *>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
}

void TDocumentEntryForm::showEvent(QShowEvent *event)
{
    // Buttons and boxes a kind created after the constructor are caught here, before the window
    // first shows.
    noDefaultButtons();
    // the boxes a kind made after this window's constructor follow the browsing state too
    if (!isEditing()) setInputsEnabled(false);
    QDialog::showEvent(event);
}

bool TDocumentEntryForm::eventFilter(QObject *watched, QEvent *event)
{
    // Only mouse presses on enabled buttons are checked, which means the toolbar buttons
    // SetToolbarState filters; all else passes.
    if (event->type() != QEvent::MouseButtonPress || !qobject_cast<QAbstractButton *>(watched) ||
        !static_cast<QWidget *>(watched)->isEnabled())
        return QDialog::eventFilter(watched, event);
    // The grid's open editor is committed before the button's own click can run.
    const bool settled = settleOpenCell();
    // a choice the cell left open comes first, but 放弃 and 关闭 drop the document anyway
    const QString name = watched->objectName();
    // Returning true eats the press, so the button is never clicked; 放弃 and 关闭 always go through.
    if (!settled && name != QStringLiteral("SBO2BC") && name != QStringLiteral("TBO6B")) return true;
    return QDialog::eventFilter(watched, event);
}

bool TDocumentEntryForm::settleOpenCell()
{
    // When commitOpenCell reports false the press goes through at once; otherwise it goes through
    // only while no choice is pending and the search panel is hidden.
    if (!m_grid->commitOpenCell()) return true;
    return !m_choicePending && !m_searchPanel->isVisible();
}

QMenu *TDocumentEntryForm::addDesignButton(const QString &text, const QString &tip)
{
    QToolButton *print = button(QStringLiteral("TBO16C"));
    auto *design = new QToolButton(print->parentWidget());
    design->setObjectName(QStringLiteral("Label33"));
    design->setText(text);
    design->setToolTip(tip);
    design->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(design);
    menu->setObjectName(QStringLiteral("PopupMenu2"));
    design->setMenu(menu);
    // The design button goes right after 打印; it is not in kTools, so states leave it enabled, and
    // the menu is returned for the kind to fill.
    auto *bar = static_cast<QBoxLayout *>(print->parentWidget()->layout());
    bar->insertWidget(bar->indexOf(print) + 1, design);
    return menu;
}

QFrame *TDocumentEntryForm::addTipStrip(const QString &stripName)
{
    auto *help = new QToolButton(this);
    help->setObjectName(QStringLiteral("helpbutton"));
    help->setText(QStringLiteral("?"));
    help->setToolTip(QStringLiteral("功能操作键说明"));
    auto *strip = new QFrame(this);
    strip->setObjectName(stripName);
    strip->setFrameShape(QFrame::StyledPanel);
    auto *row = new QHBoxLayout(strip);
    row->addWidget(
        new QLabel(QStringLiteral("操作提示：键盘输入或选择商品后请按回车键(Enter)确认,包括回车(Enter)换行,增行,走行."),
                   strip),
        1);
    auto *known = new QPushButton(QStringLiteral("知道了"), strip);
    known->setObjectName(QStringLiteral("RzButton3"));
    known->setAutoDefault(false);
    row->addWidget(known);
    strip->hide();
    auto *bar = static_cast<QBoxLayout *>(button(QStringLiteral("TBO6B"))->parentWidget()->layout());
    // Inserted before the stretch that buildToolbar adds last, so the help button sits at the end
    // of the buttons.
    bar->insertWidget(bar->count() - 1, help);
    // Layout index 2 puts the strip after the toolbar and the head, above the grid;
    // showSearchPanel places the panel below the strip when the kind names it Panel11.
    static_cast<QBoxLayout *>(layout())->insertWidget(2, strip);
    connect(help, &QToolButton::clicked, strip, &QWidget::show);
    connect(known, &QPushButton::clicked, strip, &QWidget::hide);
    return strip;
}

void TDocumentEntryForm::useLineLocations(QComboBox *locations)
{
    const QString wanted =
        m_kind.locationKey.isEmpty()
            ? QString()
            : TAccountSettings::forOpenSet().read(m_kind.locationKey.toString(), QStringLiteral("0"));
    const int at = locations->findText(wanted);
    // When the setting names no entry of the list, the first entry is chosen.
    locations->setCurrentIndex(at >= 0 ? at : 0);
}
