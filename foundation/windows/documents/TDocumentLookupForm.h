#pragma once

#include "foundation/logic/documents/DocumentActions.h"

#include <QDialog>
#include <QHash>
#include <QPointer>

class DataGrid;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class SqlListModel;
class Tdata;
class TDocumentEntryForm;

// What differs in words between the lookup windows of the kinds.
struct LookupTexts {
    QString caption;                                  // "进货单据查询"
    QString banner;                                   // the heading above the filters ("销售单查询"; "" for none)
    QString partyCodeCaption;                         // "供商编码"
    QString partyNameCaption;                         // "供商名称"
    QString dateCaption;                              // "进货日期"
    QString numberCaption = QStringLiteral("单据号"); // the labels of the number and remark filters ("单 据 号")
    QString remarkCaption = QStringLiteral("备注");
    QString copyButton;                   // objectName of 复制新单: "RzButton1"
    QString copyCaption;                  // "复制新单"
    QString returnButton;                 // objectName of 整单退货: "RzButton3"
    bool statementPrint = true;           // 打印对账单 (BitBtn3) offered; the order lookups have none
    bool partyPicker = true;              // the party picker "..." (BitBtn7) beside the name filter
    QHash<QString, QString> sortCaptions; // the sort box's caption of a column ("客户名称" → "借货人名")
    QString defaultSortColumn;            // the sort column while the box's empty item is chosen ("": the kind's)
    QStringList hiddenHeadColumns;        // header list columns kept out of sight (still read by the window)
    QStringList hiddenLineColumns;        // the same for the lines list
    QHash<QString, QString> headTitles; // a shown header column's title where it is not its field ("摘要" → "订单性质")
    QHash<QString, QString> lineTitles; // the same for the lines ("进率" → "折扣")
    // objectName of the approved-only 执行查询 ("RzButton4" where it is an order import's query)
    QString approvedQueryButton = QStringLiteral("RzButton2");
};

// The lookup window every document kind follows: headers of a date range under text filters and a sort column
// chosen from a fixed list, the lines of the current header, and the hand-over of the current document to the
// entry window (修改, 审核/反审核), the copy and the whole return, the detail and statement prints.
class TDocumentLookupForm : public QDialog {
    Q_OBJECT
  public:
    // Browse: opened from the main window (审核 and 修改 hidden); Full: from the entry window; Copy and
    // WholeReturn: approved documents only, to make a new document from.
    enum class Mode { Browse, Full, Copy, WholeReturn };

    // `entry` receives the hand-over (nullptr in Browse mode); for WholeReturn it is the return's window.
    TDocumentLookupForm(Tdata &data, const DocumentKindInfo &kind, DocumentActions &actions, LookupTexts texts,
                        Mode mode, TDocumentEntryForm *entry, QWidget *parent = nullptr);

    // 执行查询 (BitBtn1): every document of the filters; RzButton2: approved ones only.
    void queryClicked();
    void queryApprovedClicked();
    // The number of the current header row, "" when none.
    QString currentNumber() const;
    bool currentApproved() const;

  protected:
    virtual void printDetail(const QString &) {}
    virtual void printStatement(const LookupFilter &) {}
    virtual void pickParty() {}
    LookupFilter filter(bool approvedOnly) const;
    // 修改 only shows the document in the entry window, browsing it, whose own 修改 starts the change.
    void handOverWithoutChange() { m_editStartsChange = false; }
    // 审核/反审核 on an empty list says there is nothing to hand over, as 修改 does (else it does nothing).
    void toggleExplainsEmptyList() { m_toggleExplainsEmpty = true; }
    // The approved-only query shows the first document's lines, as 执行查询 does (else they wait for a click).
    void approvedQueryShowsLines() { m_approvedQueryShowsLines = true; }
    // A window of its own size, centred, instead of maximised.
    void openNormalSize();
    // A column of the current header row (invalid when there is none).
    QVariant currentValue(const QString &column) const;

    Tdata &m_data;
    const DocumentKindInfo &m_kind;
    DocumentActions &m_actions;
    QLineEdit *m_partyName; // Edit4
    QLineEdit *m_partyCode; // Edit3

  private:
    void runQuery(bool approvedOnly);
    static void shapeColumns(DataGrid *grid, SqlListModel *model, const QStringList &hidden,
                             const QHash<QString, QString> &titles = {});
    void showCurrent();
    void editCurrent(); // 修改 (BitBtn5)
    // The current row's document is stored approved now, although the list still shows it unapproved.
    bool approvedMeanwhile() const;
    void approveCurrent(); // 审核 / 反审核 (BitBtn4)
    void handOver(bool forApproval);
    void copyCurrent();   // 复制新单
    void returnCurrent(); // 整单退货

    LookupTexts m_texts;
    Mode m_mode;
    bool m_editStartsChange = true;
    bool m_toggleExplainsEmpty = false;
    bool m_approvedQueryShowsLines = false;
    bool m_linesHeld = false;   // the first row is current, its lines not loaded until a row is clicked
    bool m_quietSelect = false; // the query selects its first row: the row change loads nothing by itself
    QString m_querySort;        // the sort column of the last query, which the statement print keeps
    QPointer<TDocumentEntryForm> m_entry;
    QLineEdit *m_numberBox;
    QLineEdit *m_remarkBox;
    QDateEdit *m_from;
    QDateEdit *m_to;
    QComboBox *m_sortBox;
    QPushButton *m_approveButton;
    QPushButton *m_editButton;
    DataGrid *m_heads;
    DataGrid *m_lines;
    SqlListModel *m_headModel;
    SqlListModel *m_lineModel;
};
