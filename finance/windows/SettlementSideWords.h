#pragma once

#include "finance/logic/SettlementSides.h"

#include "masterdata/windows/Pickers.h"

#include <QStringView>

namespace finance {

// The words and window choices that differ between the two sides' windows; the windows read them, nothing
// switches on the side. The rules (tables, columns, rights, signs) are in `SettlementSideInfo`.
struct SettlementSideWords {
    SettlementSide side;
    // the party's picker: customers or suppliers
    std::optional<masterdata::PartyChoice> (*pickParty)(Tdata &, masterdata::PartyWants, QWidget *, const QString &);
    // window classes and captions
    QStringView debtRegisterClass, debtRegisterCaption, debtQueryCaption, debtEntryClass, debtEntryCaption,
        balanceClass, balanceCaption, entryClass, entryCaption, registerClass, registerCaption, registerQueryCaption;
    // prints and exports
    QStringView debtTemplate, debtTitle, debtExport, registerTemplate, registerTitle, registerExport, balanceExport;
    // words of several windows
    QStringView partyLabel;    // "客户：" / "供应商："
    QStringView findPartyHint; // the registers' party button
    QStringView settleAction;  // 收款 / 付款
    QStringView dateLabel;     // 收款日期： / 付款日期：
    // the open rows' register
    QStringView debtGridHint, debtRefreshHint;
    QStringView linesAction; // the object name of 查看明细...
    bool showsInvoice;       // 发票号 is shown last
    // the entry of an open row
    QStringView debtSaveHint, debtPickText, debtPickHint, dueLabel, settledLabel, owedLabel;
    // the per-party totals
    QStringView balanceRegisterButton, balanceRegisterHint;
    // the settlement entry
    QStringView entryGridHint, entrySettleHint, entryCloseHint, entryPickHint, methodLabel, accountLabel, panelTitle,
        panelDue, panelSettled, panelAmount, okButton, cancelButton;
    int firstListItem; // the method and account lists start on this item (-1: none)
    // the settlements' register
    QStringView registerGridHint, addHint, approveHint, exportHint, registerRefreshHint, dateFromLabel,
        partyFilterLabel;
    QStringView filterColon; // after 审核状态 and 处理单号
    bool approveMenu; // 审核 opens a menu (the selected rows, or every unapproved one), else approves the current row
    bool listsOnEveryChange; // the list is read again at every change of a filter
    // questions and notes
    QStringView noDebts, deleteQuestion, debtDeleteQuestion, approveQuestion;
};

const SettlementSideWords &settlementSideWords(SettlementSide side);

} // namespace finance
