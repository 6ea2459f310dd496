#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/devices/TillSettings.h"
#include "foundation/windows/operators/LoginDialog.h"
#include "till/logic/TillGrid.h"
#include "till/logic/TillSaleEditor.h"
#include "till/windows/TillSettleHook.h"

#include <QPointer>
#include <QWidget>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;
class QTimer;
class QToolButton;
class Tdata;
class TillProductPanel;

namespace till {

struct LoadedTillSale;

// The till screen (caption "前台收银"), the one working window of the till. Creating it opens the customer
// display; its first show logs a cashier in under the shift rule and admits him or her; closing it resets the
// display and ends the till (tillEnded). It shows the sale that a TillSaleEditor holds: bar-code box Txminput,
// quantity Edit7, member boxes CheckBox4/Edit1/Edit3, salesman ComboBox1, line grid grid1, total txtedit.
// Form: Tfrm_sell_pos
class TillWindow : public QWidget {
    Q_OBJECT
  public:
    TillWindow(Tdata &data, QString accountSetFolder, QWidget *parent = nullptr);
    ~TillWindow() override;

    // The admitted cashier; the till passes these wherever the back office passes UserOrd and UserName.
    QString CashierNo;
    QString CashierName;
    bool LoginPassed = false; // a cashier logged in and was admitted
    QString DisplaySwitch;    // 顾客显示屏开启, read when the cashier is admitted
    QString TillLocation;
    QString TillReceiveAccount;
    TScaleBarcodeLayout ScaleLayout;
    QString HeldBillNo;
    // Whether the shown sale is new or an unapproved one reopened for editing.
    enum class EditMode { New, Reopened };
    EditMode DocumentEditMode = EditMode::New;

    foundation::LoginDialog *login() const { return m_login; }
    bool ended() const { return m_ended; }
    const till::TillSaleEditor &sale() const { return m_sale; }
    const till::TillToolbar &toolbar() const { return m_toolbar; }
    QString saleNumber() const;
    bool returnMode() const { return m_returnMode; }
    void setSettleHook(TillSettleHook hook) { m_settle = std::move(hook); }

    // Starts a new sale once the unapproved-sales list is read again. A list that cannot be read is said in the
    // read's words and the sale on screen stays as it was, its typed code unsettled: false then.
    bool NewDocument();
    // Recomputes the line amounts and the total.
    void RecalcTotals();
    // Loads from the unapproved-sales list: 1 first, 2 previous, 3 next, 4 last, 6 the sale in HeldBillNo. False
    // for an empty list, and for a sale that cannot be read (said in words: paid or deleted elsewhere, or the read's
    // failure): the screen then stays as it was, ready to take the next scan.
    bool LoadDocument(int mode);
    // Reads the unapproved-sales list again. One that cannot be read is not taken as empty: it stays unread, and
    // the next 上 单 or 下 单 reads it again.
    Result<void> RefreshDocumentList();
    // Reopens the shown sale for editing as it is stored, or as shown when it cannot be read again. False, said and
    // nothing reopened, when it is no held sale any more (paid, a payment whose answer was lost included, or deleted).
    bool reopenSale();
    // Sends to the customer display while DisplaySwitch is "1".
    void showOnDisplay(const QString &value, const QString &indicator);
    // One entry of the bar-code box, as Enter there runs it.
    void runEntry(const QString &entry);

  signals:
    void tillEnded();

  protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void buildLayout();
    QWidget *buildHeader();
    QWidget *buildButtons();
    void startLogin();
    void cashierLoggedIn(const OperatorIdentity &who);
    void endTill();
    void tick();

    // actions of the keys and buttons
    void clearSale();               // 清 屏[F2]
    void voidSale();                // 废 单[F3]
    void showProductList();         // 商 品[F4] and ">>": the browser, which only shows
    void openSettings();            // 设 置[F5]
    void handOverShift();           // 交班[F6]
    void settleSale(bool byButton); // 收 银[F8]
    void takeHeldBill();            // 取 单[F9]
    void holdBill();                // 挂 单[F10]
    void showPreviousSale();        // 上 单[F11]
    void showNextSale();            // 下 单[F12]
    void showListedSale(int mode);  // 上 单 and 下 单: LoadDocument's mode 2 or 3, reopened
    void openDrawer();              // 开钱箱[-]
    void toggleReturnMode();        // 切换退货状态[/-]
    void afterAction();             // empty and focus the bar-code box

    // sale steps
    bool defaultsSet();
    bool memberCheckPasses();
    // Voided: a void of the new sale shown was done, though its answer was lost; said, and nothing stored
    enum class Saved { No, Yes, Refused, Voided };
    Saved saveSale(QString *number);
    Result<void> holdSale();
    // A new sale after the one shown was stored or voided: it starts even when the list cannot be read (unread).
    void startNewSale();
    void showNewSale();  // the screen emptied for a new sale
    void readSalesmen(); // fills the salesman box; a failed read is said, and the next new sale reads again
    void showSale();
    void showLine(int row);
    // The total label and the line amounts as the lines now stand, their other cells left as typed.
    void showRunningTotal();
    void showLoaded(const till::LoadedTillSale &loaded);
    void reopenShownSale();  // the shown sale's lines reopened for editing, not read again
    void placeAtShownSale(); // the list's position at the shown sale when it is listed
    void SetInputsEnabled(bool enabled);
    void applyToolbar(QChar letter, int mode, bool state);

    // entries and members
    void scanBarcode(const QString &code);
    void SetMemberBoxes();
    void memberToggled();
    void clearMember(); // empties the card, name, price-class and discount boxes
    void LookUpMember();
    std::optional<QString> memberDiscount() const;
    bool memberMissing(); // "请输入会员的卡号!" while the member box is ticked and no member was looked up
    void quantityLeft();

    // the grid
    bool gridKey(QKeyEvent *key);
    void gridEnter();
    void confirmCode();
    // Leaving a typed code cell by any way but Enter (Tab acts as Enter): one product fills the line as Enter
    // does, none or several clear it, so no line keeps a code without its product's name, unit and price.
    // Refused (false) while a member sale has no member read ("请输入会员的卡号!") or the products cannot be read
    // (the read's error): the line stays as typed.
    bool settleTypedCode();
    // The sale as settling the typed code would leave it, the screen's own lines unchanged; nothing when settling
    // is refused, as settleTypedCode refuses it (said in words).
    std::optional<till::TillSaleEditor> typedCodeSettled();
    // The one product a typed code names; none for no product or several; the read's error when it failed.
    Result<std::optional<till::TillProduct>> productForCode(const QString &code);
    void fillSelectedLine(const till::TillProduct &product); // FillLineFromProduct, the price to the display
    void moveTo(int row, int column);
    void enterColumn(int column);
    void settleLineUnit(int row);
    void typeInCell(QKeyEvent *key);
    void importPicks(const QStringList &entries);
    void viewPanelProducts(); // the panel's 查看商品: the products picked in the browser go on the sale
    // The till's product browser, modal; with `picking` the pick-list entries of the rows picked in it.
    QStringList browseProducts(bool picking);
    void openPanel(const QString &search);
    void placeFindButton();

    Tdata &m_data;
    QString m_folder;
    QPointer<foundation::LoginDialog> m_login;
    bool m_firstShow = true;
    std::optional<AppError> m_scaleProblem; // shown once at the first show
    bool m_ended = false;
    bool m_returnMode = false;
    till::TillSaleEditor m_sale;
    till::TillToolbar m_toolbar;
    QStringList m_unapproved;
    bool m_listRead = false; // m_unapproved holds what was read, not nothing for a read that failed
    int m_listRow = -1;
    bool m_salesmenRead = false;
    TillSettleHook m_settle = defaultTillSettle;

    // the line being edited: the unit its row had when the unit column was entered
    int m_column = 1;
    QString m_rememberedUnit;
    int m_rememberedRow = -1;
    // m_codeTyped: the selected line's code cell was typed into and not yet settled
    bool m_codeTyped = false, m_unitByDigit = false, m_freshCell = true, m_lineChanged = false;

    QLabel *m_operator, *m_time, *m_number, *m_total, *m_returnLabel, *m_unitHint;
    QLineEdit *m_entry, *m_quantity, *m_card, *m_memberName, *m_priceClass, *m_discount;
    QLineEdit *m_date, *m_timeBox, *m_operatorBox, *m_state;
    QComboBox *m_salesman;
    QCheckBox *m_member;
    QTableWidget *m_grid;
    TillProductPanel *m_panel;
    QToolButton *m_find; // beside the selected row while column 1 is selected
    QTimer *m_clock;
};

} // namespace till
