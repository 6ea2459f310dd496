#pragma once

#include "foundation/logic/documents/DocumentActions.h"
#include "foundation/windows/documents/DocumentLineServices.h"
#include "foundation/windows/documents/DocumentToolbar.h"
#include "foundation/windows/documents/LineLocationList.h"

#include <QDialog>
#include <QHash>
#include <QStringList>

class DocumentLineGrid;
class Money;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QFrame;
class QTableWidget;
struct SearchedProduct;
class QToolButton;
class Tdata;

// What differs in words between the entry windows of the kinds.
struct EntryTexts {
    QString caption;                // "商品进货管理"
    QString lookupCaption;          // TBO7B: "查询入库单"
    QString approveCaption;         // TBO17C: "审核入库"
    QString copyCaption;            // ToolButton1 and the menu entry: "复制进货单"
    QString closeQuestion;          // "您现正在录入商品进货单,要退出吗？"
    QString abandonCopyQuestion;    // "当前放弃的进货单是复制旧单产生的，需要删除吗？"
    QString closeCopyQuestion;      // "当前编辑的进货单是复制旧单产生的，需要删除吗？"
    QString importBusy;             // "当前正在编辑进货单，请保存或取消后再使用导入功能!"
    QString partyPrompt;            // "请先正确输入供应商名称!" (the collector import)
    QString partyNameCaption;       // "供商名称"
    QString partyCodeCaption;       // "供商编号"
    QString orderCaption;           // "订 单 号"
    QStringList lineTitles;         // titles of grid columns 1 to 10
    int dateColumn = 10;            // the grid column stored as the line's 生产日期
    bool dateIsFreeText = false;    // that column is free text: no calendar, a chosen product leaves it alone
    bool productMultiPick = true;   // the search panel's list picks several products for "<<导入商品"
    bool productEditButton = true;  // the panel offers "编辑商品" (the product list as a picker)
    bool unknownBarcodeSaid = true; // a scan of no product says "条码错" (else the box is only emptied)
    bool toolbarGlyphs = false;     // speed buttons: glyphs and hints, no captions
    QString dateTip;                // the 日期 box's hint ("盘点日期")
};

// Where a kind's window departs from the shared behaviour; its constructor sets it on the entry window.
struct EntryBehaviour {
    // The paging order of the unapproved documents: by 日期 and 时间 as the window opens; it turns to 单号 order for
    // good at the reload (新增, 保存, 放弃, 审核, 反审, a delete) that ends a lookup's open mode, or at a kind's first
    // reload.
    enum class PagingOrder { ByNumberAfterOpenMode, ByNumberAfterReload };

    bool invoiceCarriesOver = false;    // 新增 keeps the shown 发票号码 (a visible box the user sees)
    bool lineButtons = true;            // 增行/删行 and the row buttons appear while editing
    bool recomputeShownAmounts = false; // a shown document's amounts are quantity × price × discount
    bool closesAfterReversal = false;   // a reversal ends the window's work on that document
    bool keepsEmptyDocument = false;    // a save with no product line stores the document (else it ends the editing)
    bool partyListWhileTyping = true;   // the party list opens while the party's name is typed (else on Enter only)
    bool plainTotal = false;            // 总额 shows the total as a plain number ("36.5"), not in the price mask
    QString saveWaitText{};             // a wait box with this text stands while 保存 works (none when empty)
    PagingOrder pagingOrder = PagingOrder::ByNumberAfterOpenMode;
};

// The entry window every document kind follows: a toolbar enabled by its state, a head, the line
// grid, paging through the unapproved documents, and new, change, save, abandon, delete, approve, reverse and
// print. The work is done by a DocumentActions; the window reads its boxes into a DocumentRecord and shows what
// the database holds afterwards.
class TDocumentEntryForm : public QDialog {
    Q_OBJECT
  public:
    enum class OpenMode { Normal, Approve, Reverse }; // "审核1", "审核", "反审核"

    TDocumentEntryForm(Tdata &data, const DocumentKindInfo &kind, DocumentActions &actions,
                       DocumentLineServices services, EntryTexts texts, QWidget *parent = nullptr);

    // The hand-over of a lookup: loads `number` alone, for approval or reversal (OpenBillNo and the open mode); the
    // paging buttons stay on it until the next reload (新增, 保存, 放弃, 审核, 反审) or its deletion ends the mode.
    // False, with the window's mode and list unchanged, when the document cannot be read.
    QString OpenBillNo;
    bool openBill(const QString &number, OpenMode mode);
    // The bar-code box's settings: the quantity a scan places, and what a scan does to a line of the same
    // product in its base unit. 新增 and 修改 set them back to "1" and AddOne.
    enum class ScanMerge { AddOne, SetScanQuantity, KeepQuantity, AddScanQuantity };
    QString ScanQuantity = QStringLiteral("1");
    ScanMerge ScanMergeMode = ScanMerge::AddOne;
    // The lookup's copy: the copy is opened for changing and offered for deletion when abandoned.
    void markCopied() { m_copied = true; }

    // A new unsaved document from a record made elsewhere (an imported order): its head and lines.
    void startFrom(const DocumentRecord &record);
    // The lines as the grid holds them; nullopt (after a message) when a number cell is not a number.
    std::optional<QList<DocumentLine>> gridLines() const;
    void showLines(const QList<DocumentLine> &lines);
    // A new line of the product `code` in its base unit, as a typed line gets it: the kind's price rule and
    // default discount (a collector's lines). NotFound when no active product has the code.
    Result<DocumentLine> newLineFor(const QString &code, double quantity, const QString &location) const;

    // 修改 disabled until the toolbar's state changes again (a lookup had nothing to hand over).
    void refuseChange();
    // Enables each toolbar button by its role in `state`, the radio buttons only while editing; 功能 stays on.
    void SetToolbarState(ToolbarState state);
    ToolbarState toolbarState() const { return m_toolbarState; }
    // The search panel (Panel4): the chosen list row into the current line; the picked products as new lines.
    void TakeSearchedProduct();
    void importPickedProducts();
    // After lines came in at once (an import): the last line is an empty spare one, current at its code.
    void appendSpareLine();
    const QStringList &pickList() const { return m_pickList; }
    bool isEditing() const;
    QString currentNumber() const;
    DocumentLineGrid *lineGrid() const { return m_grid; }
    const DocumentKindInfo &kind() const { return m_kind; }

  public slots:
    void NewDocument();
    void EditDocument();
    void SaveDocument();
    void AbandonDocument();
    void DeleteDocument();
    void ApproveDocument();
    void ReverseDocument();
    void AddLine();
    void ClearLine();
    // Paging: 1 first, 2 previous, 3 next, 4 last; while a hand-over lasts, its one document (read again).
    void LoadDocument(int way);

  protected:
    // The kind's own head boxes (beyond the shared ones).
    virtual void showHeadExtras(const DocumentHead &) {}
    virtual void readHeadExtras(DocumentHead &) const {}
    virtual void clearHeadExtras() {}
    // The kind's own buttons.
    virtual void openLookup() {}
    virtual void openCopyLookup() {}
    virtual void printDocument() {}
    virtual void exportDocument() {}
    // A kind's own line columns: read into and shown from the line of grid row `row`.
    virtual void readLineExtras(int, DocumentLine &) const {}
    virtual void showLineExtras(int, const DocumentLine &) {}
    // The one party a name typed by hand names, found as Enter finds it; nullopt when none or several.
    virtual std::optional<GridParty> partyNamed(const QString &name);
    // Of the parties a search found for `name`: the only one, or the only one of exactly that name.
    static std::optional<GridParty> onePartyNamed(const QList<GridParty> &found, const QString &name);
    // The documents the paging buttons walk (the unapproved ones of the kind unless a window narrows them).
    virtual Result<QStringList> pagingNumbers() { return m_actions.unapprovedNumbers(m_kind); }
    // After a stored document was opened for changing, however that began (修改, the lookup's 修改, a copy, a
    // whole return): a kind reads again what its new lines depend on (the customer's price rule).
    virtual void afterEditStarted() {}
    // After a deletion of `number` was committed, said and the last unapproved document shown.
    virtual void afterDeleted(const QString &) {}
    // After 新增 started a new document (the toolbar's button or any other way).
    virtual void afterNewStarted() {}
    // After a save of `number` was committed and the stored document shown.
    virtual void afterSaved(const QString &) {}
    // After the shown document was approved, the approval said and the document shown again.
    virtual void afterApproved(const ApprovalOutcome &) {}
    // After the shown document was reversed, the reversal said and the document shown again.
    virtual void afterReversed() {}
    // After SetToolbarState: a kind's own boxes that follow the state.
    virtual void toolbarStateChanged(ToolbarState) {}
    // After the head's boxes were enabled for editing or disabled for browsing: a kind's box that departs.
    virtual void inputsEnabledChanged(bool) {}

    // Closing, Esc and the close box all end here: while editing the user is asked first.
    void reject() override;
    void showEvent(QShowEvent *event) override;
    // A press on a toolbar button first takes the cell being typed in, as Enter takes it.
    bool eventFilter(QObject *watched, QEvent *event) override;
    // "$" typed into `box` acts as Enter (a scanner's or the shop's end-of-code key); the bar-code box takes
    // Enter only unless a kind's window makes it take "$" too.
    void dollarActsAsEnter(QLineEdit *box);

    // Places a shared or own head box under its caption.
    void placeHeadBox(const QString &caption, QWidget *box, int row, int column, int span = 1);
    QMenu *functionMenu() const { return m_menu; }
    QToolButton *button(const QString &name) const { return m_buttons.value(name); }
    // The ▲ design button (`Label33`) right of 打印; its menu (`PopupMenu2`) is returned for the window's entries.
    QMenu *addDesignButton(const QString &text, const QString &tip);
    // The help button `helpbutton` ("功能操作键说明") at the end of the toolbar and the tip strip `stripName` it
    // shows under the head ("操作提示：…"); its button 知道了 (`RzButton3`) hides the strip again.
    QFrame *addTipStrip(const QString &stripName);
    // Selects the kind's default line location (its row's `locationKey` in bdchange.ini) among the items of the
    // location list (else the first).
    void useLineLocations(QComboBox *locations);
    // One more floating location list over `column` (the location column has lineLocations(), `Panel10`).
    LineLocationList *addLineLocationList(const QString &name, int column);
    // The list's column was selected on `row` while editing: an empty or "0" cell takes the list's text.
    virtual void lineLocationEntered(LineLocationList *list, int row);
    // Whether the list's `text` may go into `row`; a kind that refuses says why and keeps the list focused.
    virtual bool acceptLineLocation(LineLocationList *, int, const QString &) { return true; }
    // Shows the stored document `number` (head and lines); false when it cannot be read (the error is shown).
    bool showDocument(const QString &number);
    // showDocument without saying the failure: returned, the window keeping what it shows.
    Result<void> readDocument(const QString &number);
    // After an action was done and stored: `done` said, alone when `refreshed` (the reading back of what it stored)
    // worked (nothing when empty), else with the screen's failed refresh after it, never as the action's failure.
    void sayDone(const QString &done, const Result<void> &refreshed);
    // A document read: its head and lines shown, and the paging position at it.
    void showRecord(const DocumentRecord &record);
    void showHead(const DocumentHead &head);
    // The head's state box and the approval the toolbar follows.
    void showApprovedState(bool approved);
    // Reads the head and the lines into a record; an unreadable number in a cell is shown and gives nullopt.
    std::optional<DocumentRecord> readRecord() const;
    void recomputeTotals();
    // Reads the paged documents again, in the order the window pages them now (the handed-over one while its
    // open mode lasts).
    void refreshNumbers();
    // Puts a product into a line (name, base unit, price, discount "1.00" unless already above 0, date).
    void fillLine(int row, const GridProduct &product);
    // Adds each picked product as a new line of `location`.
    void addPickedLines(const QStringList &codes);
    QString defaultLocation() const;

    Tdata &data() const { return m_data; }
    DocumentActions &documentActions() const { return m_actions; }
    const EntryTexts &texts() const { return m_texts; }
    const EntryBehaviour &behaviour() const { return m_behaviour; }
    void setBehaviour(const EntryBehaviour &behaviour) { m_behaviour = behaviour; }
    // The set's 小数点位数, the mask of prices and totals ("0.00" until a kind reads it).
    const QString &priceMask() const { return m_priceMask; }
    void setPriceMask(const QString &mask) { m_priceMask = mask; }

    // Panel1, the head: a kind makes its own boxes in it and places them with placeHeadBox.
    QWidget *headPanel() const;
    // The shared head boxes a kind wires, fills or places itself. The location, account and remark boxes keep
    // their head columns hidden until a kind places them.
    QLineEdit *partyNameBox() const { return m_partyName; }
    QLineEdit *partyCodeBox() const { return m_partyCode; }
    QComboBox *locationBox() const { return m_locationBox; }
    QComboBox *accountBox() const { return m_accountBox; }
    QComboBox *remarkBox() const { return m_remarkBox; }
    QString partyName() const;
    QString partyCode() const;
    // The texts of 日期, 总额 and 去零头 as shown.
    QString dateText() const;
    QString totalText() const;
    QString roundingText() const;
    // The shared head boxes a kind leaves out; hideHeadBox hides one with its caption.
    enum class HeadBox { Order, Party, PartyCode, Invoice };
    void hideHeadBox(HeadBox box);
    // The order box (read-only, only shown) takes typed text.
    void setOrderBoxTyped();
    // The locations the location column offers (`Panel10`).
    LineLocationList *lineLocations() const { return m_lineLocations; }
    QLineEdit *barcodeBox() const { return m_barcodeBox; }
    // Hides the bar-code box and its caption "条码扫描处".
    void hideBarcodeBox();
    // The line grid's hint while a document is edited.
    void setGridHint(const QString &hint) { m_gridHint = hint; }
    // A unit digit the product has no unit for stays in the unit cell (else the line's previous unit comes back).
    void keepRefusedUnitDigit() { m_refusedUnitKeepsDigit = true; }

  private:
    void buildToolbar();
    void buildHead();
    // Panel6: the unit digits of the current line's product, under its unit cell; a click hides it.
    void buildUnitKeys();
    void setInputsEnabled(bool enabled);
    void setEditing(bool editing);
    void setApproveShown(bool approveShown);
    void leaveEditing();
    // The reload after 新增, 保存, 放弃, 审核 and 反审 (and the deletion of a handed-over document): the open mode
    // ends, then refreshNumbers.
    void reloadNumbers();
    // reloadNumbers and refreshNumbers without saying the failure: returned, the list paged so far staying.
    Result<void> reloadNumberList();
    Result<void> readNumberList();
    // After 审核 or 反审 of `number`: the document shown as stored, then the paged list read again. What cannot be
    // read is returned for sayDone.
    Result<void> readBack(const QString &number);
    // The paged list while a hand-over lasts: OpenBillNo while it is stored, else nothing.
    Result<QStringList> handedOverNumbers();
    // The toolbar for the handed-over document as stored: approved, only 反审 and 打印; 反审核 mode, no 修改 or 删除.
    void showHandedOverState();
    // Whether a line names an active product by its code (what a save stores).
    bool holdsActiveProduct(const QList<DocumentLine> &lines) const;
    // An action refused (the document changed meanwhile by another program): the error, then the stored state.
    void showRefusal(const QString &number, const AppError &error);
    // The document as stored, with the toolbar of its state (no document: cleared), after a refused action.
    void showStored(const QString &number);
    void onCodeEntered(int row, const QString &text);
    void onCodeLeft(int row, const QString &text);
    // The line of a typed code: filled from its one product, else emptied for the search panel's choice.
    void takeTypedCode(int row, const QString &text, bool cellLeft);
    // Takes the cell being typed in; false when that left a choice to make first (the search panel open).
    bool settleOpenCell();
    // No button is the window's default: Enter never presses one.
    void noDefaultButtons();
    void onUnitTyped(int row, int digit);
    void onPartyEntered();
    // A typed name whose code was cleared by the typing: its party found again, else the boxes stay as typed.
    void findTypedParty();
    void pickParty();
    // Panel2: the parties matching the typed text, under the party box.
    void buildPartyList();
    void listParties(const QString &text);
    void showPartyList(const QList<PartyListRow> &rows);
    void takeListedParty();
    void takeParty(const GridParty &party);
    void pickProducts();
    void buildSearchPanel();
    void showSearchPanel(const QString &text);
    void searchProducts(const QString &text);
    void listSearched(const QList<SearchedProduct> &rows);
    void onBarcode();
    void showTotal(const Money &total);
    // The list's text into the cell it stands over; false when the list is empty or the kind refuses the text.
    bool takeLineLocation(LineLocationList *list, bool backToGrid);
    void placeLineLists(int row, int column);
    // Puts a product with `quantity` into the current line, or, when that holds a product, into the spare last
    // line (a new one when that holds a product too).
    void placeProduct(const GridProduct &product, const QString &quantity);

    Tdata &m_data;
    const DocumentKindInfo &m_kind;
    DocumentActions &m_actions;
    DocumentLineServices m_services;
    EntryTexts m_texts;
    EntryBehaviour m_behaviour;

    QLabel *m_numberLabel;             // Label20
    QLineEdit *m_orderBox;             // Edit1
    QLineEdit *m_partyName;            // Edit3
    QLineEdit *m_partyCode;            // Edit4
    QLineEdit *m_invoiceBox;           // Edit5
    QLineEdit *m_roundingBox;          // Edit2 (hidden)
    QLineEdit *m_quantityBox;          // Edit6 (hidden)
    QLineEdit *m_totalBox;             // Edit7
    QLineEdit *m_stateBox;             // Edit8
    QLineEdit *m_dateBox;              // Edit9
    QLineEdit *m_timeBox;              // Edit10
    QLineEdit *m_operatorBox;          // Edit11
    QComboBox *m_locationBox;          // ComboBox3 (hidden)
    QComboBox *m_accountBox;           // ComboBox2 (hidden)
    QComboBox *m_remarkBox;            // ComboBox5 (hidden)
    LineLocationList *m_lineLocations; // Panel10
    QLineEdit *m_barcodeBox;           // Txminput
    QString m_priceMask = QStringLiteral("0.00");
    QString m_gridHint = QStringLiteral("如需增加行,请持续按(Enter)回车键，请按(Enter)回车键确认输入的数据");
    bool m_refusedUnitKeepsDigit = false;
    double m_defaultDiscount = 1; // a new line's discount: the kind's default-discount setting
    QList<LineLocationList *> m_lineLists;
    QHash<QString, QToolButton *> m_buttons;
    QMenu *m_menu;
    DocumentLineGrid *m_grid;
    QGridLayout *m_head;
    QHash<int, GridProduct> m_lineProducts; // by row, while editing
    SaveMode m_saveMode = SaveMode::New;
    bool m_copied = false;
    OpenMode m_openMode = OpenMode::Normal;
    ToolbarState m_toolbarState = ToolbarState::Opened;
    bool m_shownApproved = false; // the shown document is stored approved
    QFrame *m_searchPanel = nullptr;
    bool m_choicePending = false; // a code left without a single product: the search panel is about to open
    QLineEdit *m_searchBox = nullptr;
    QTableWidget *m_searchList = nullptr;
    QFrame *m_partyPanel = nullptr;
    QTableWidget *m_partyList = nullptr;
    QList<GridParty> m_partyRows;
    QStringList m_pickList; // codes of the products picked in the list, in picking order
    QStringList m_numbers;  // the paged documents in paging order: the unapproved ones, or the handed-over one
    bool m_pagedByNumber = false;
    int m_position = -1;
    bool m_numbersRead = false; // the last read of the paged documents worked
};
