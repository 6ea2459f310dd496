// The toolbar actions of TDocumentEntryForm: each reads the window, calls one action and shows the result.
#include "foundation/windows/documents/TDocumentEntryForm.h"

#include "foundation/logic/Clock.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/dialogs/WaitBox.h"
#include "foundation/windows/documents/DocumentLineGrid.h"
#include "foundation/windows/operators/OperatorSession.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>
#include <memory>

namespace {
const QString kSoftware = QStringLiteral("进销存软件");

QString approvedMessage(const DocumentKindInfo &kind, const ApprovalOutcome &outcome)
{
    if (!kind.approvedMessage.isEmpty()) return kind.approvedMessage.toString();
    if (kind.ledger == LedgerEffect::None) return QStringLiteral("审核成功!");
    // the message follows the total: a payable that stood before the approval is still the document's
    if (!outcome.ledgerOwed)
        return kind.ledger == LedgerEffect::Payable ? QStringLiteral("金额为零,无付收款生成!审核成功.")
                                                    : QStringLiteral("金额为零,无应收款生成!审核成功.");
    return kind.ledger == LedgerEffect::Payable ? QStringLiteral("应付款已生成!审核成功.")
                                                : QStringLiteral("应收款已生成!审核成功.");
}

// What the screen could not read back after an action was done: in words of its kind, the reason to the log.
QString whyNotShown(const AppError &read)
{
    if (read.kind == ErrorKind::Disconnected) return QStringLiteral("与数据库的连接已断开");
    if (read.kind == ErrorKind::Busy) return QStringLiteral("数据库正忙");
    return QStringLiteral("读取数据库出错");
}
} // namespace

void TDocumentEntryForm::NewDocument()
{
    ScanQuantity = QStringLiteral("1");
    ScanMergeMode = ScanMerge::AddOne;
    m_copied = false;
    m_saveMode = SaveMode::New;
    for (QLineEdit *b : {m_orderBox, m_partyCode, m_partyName})
        b->clear();
    if (!m_behaviour.invoiceCarriesOver) m_invoiceBox->clear();
    m_quantityBox->setText(QStringLiteral("0"));
    m_totalBox->setText(QStringLiteral("0"));
    m_operatorBox->setText(loginState().UserName);
    m_numberLabel->setText(m_actions.newNumber(m_kind));
    m_dateBox->setText(todayText());
    m_timeBox->setText(nowTimeText());
    m_roundingBox->setText(QStringLiteral("0"));
    m_stateBox->setText(QStringLiteral("未审核"));
    m_shownApproved = false;
    clearHeadExtras();
    setApproveShown(true);
    SetToolbarState(ToolbarState::Editing);
    setInputsEnabled(true);
    m_grid->clearLines();
    m_lineProducts.clear();
    setEditing(true);
    reloadNumbers();
    // the party box where the kind shows one, else the grid's first code cell: never a hidden box
    if (m_partyName->isVisibleTo(this)) {
        m_partyName->setFocus();
    } else {
        m_grid->setCurrentCell(0, DocumentLineGrid::Code);
        m_grid->setFocus();
    }
    afterNewStarted();
}

void TDocumentEntryForm::EditDocument()
{
    const QString number = currentNumber();
    if (number.isEmpty()) return;
    if (!showDocument(number)) return;
    // the stored state decides: a document approved meanwhile is refused before any change starts
    if (m_shownApproved) {
        prompts().information(promptTitle(), QStringLiteral("审核单据，不能修改！"));
        return showStored(number);
    }
    m_saveMode = SaveMode::Change;
    ScanQuantity = QStringLiteral("1");
    ScanMergeMode = ScanMerge::AddOne;
    SetToolbarState(ToolbarState::Editing);
    setInputsEnabled(true);
    setEditing(true);
    appendSpareLine();
    m_dateBox->setText(todayText());
    m_timeBox->setText(nowTimeText());
    afterEditStarted();
}

void TDocumentEntryForm::SaveDocument()
{
    if (m_roundingBox->text().trimmed().isEmpty()) m_roundingBox->setText(QStringLiteral("0"));
    if (!m_kind.partyMissing.isEmpty()) findTypedParty();
    if (!m_kind.partyMissing.isEmpty() &&
        (m_partyName->text().trimmed().isEmpty() || m_partyCode->text().trimmed().isEmpty())) {
        prompts().information(promptTitle(), m_kind.partyMissing.toString());
        m_partyName->setFocus();
        return;
    }
    recomputeTotals();
    const std::optional<DocumentRecord> record = readRecord();
    if (!record) return;
    if (!m_behaviour.keepsEmptyDocument && !holdsActiveProduct(record->lines)) {
        // nothing to store: a new document is abandoned, a changed one is deleted with its lines
        if (m_saveMode == SaveMode::Change)
            if (Result<void> gone = m_actions.remove(m_kind, currentNumber(), signedInOperator()); !gone)
                return showError(gone.error());
        m_copied = false;
        return AbandonDocument();
    }
    // the wait box comes up from the click itself, so the button has had its release
    std::unique_ptr<foundation::WaitBox> wait;
    if (!m_behaviour.saveWaitText.isEmpty()) {
        wait = std::make_unique<foundation::WaitBox>(this);
        wait->findChild<QLabel *>(QStringLiteral("Label1"))->setText(m_behaviour.saveWaitText);
        wait->popUp();
    }
    const Result<QString> saved = m_actions.save(m_kind, *record, m_saveMode, signedInOperator());
    wait.reset();
    if (!saved) return showError(saved.error());
    m_copied = false;
    // stored: the window leaves the draft whatever reading it back meets, and says so once
    const Result<void> listed = reloadNumberList();
    m_position = int(m_numbers.indexOf(*saved));
    const Result<void> shown = listed ? readDocument(*saved) : listed;
    if (!shown) m_numberLabel->setText(*saved);
    leaveEditing();
    SetToolbarState(ToolbarState::Browsing);
    if (!shown) sayDone(QStringLiteral("单据[%1]已保存。").arg(*saved), shown);
    afterSaved(*saved);
}

Result<void> TDocumentEntryForm::readBack(const QString &number)
{
    const Result<void> shown = readDocument(number);
    return shown ? reloadNumberList() : shown;
}

void TDocumentEntryForm::sayDone(const QString &done, const Result<void> &refreshed)
{
    if (refreshed) {
        if (!done.isEmpty()) prompts().information(promptTitle(), done);
        return;
    }
    const AppError &read = refreshed.error();
    showError(
        makeLoggedError(done + QStringLiteral("\n\n重新读取单据时%1，屏幕上的单据未能刷新，请稍后重新打开此单据查看。")
                                   .arg(whyNotShown(read)),
                        {}, read.message + QLatin1Char(' ') + engineReason(read)));
}

bool TDocumentEntryForm::holdsActiveProduct(const QList<DocumentLine> &lines) const
{
    for (const DocumentLine &l : lines) {
        const Result<std::optional<GridProduct>> found = m_services.findProduct(l.productCode);
        if (!found || (*found && (*found)->code == l.productCode)) return true; // a failed look-up: the save decides
    }
    return false;
}

void TDocumentEntryForm::leaveEditing()
{
    setEditing(false);
    setInputsEnabled(false);
    m_lineProducts.clear();
}

void TDocumentEntryForm::AbandonDocument()
{
    leaveEditing();
    SetToolbarState(ToolbarState::Settled);
    if (m_copied && prompts().question(kSoftware, m_texts.abandonCopyQuestion)) {
        if (Result<void> gone = m_actions.remove(m_kind, currentNumber(), signedInOperator()); !gone)
            showError(gone.error());
    }
    m_copied = false;
    m_numberLabel->clear();
    reloadNumbers();
}

void TDocumentEntryForm::DeleteDocument()
{
    const QString number = currentNumber();
    if (number.isEmpty()) return;
    if (!prompts().questionDefaultNo(QStringLiteral("进销存软件"), QStringLiteral("确定要删除本单据吗？"))) return;
    if (Result<void> gone = m_actions.remove(m_kind, number, signedInOperator()); !gone)
        return showRefusal(number, gone.error());
    m_numberLabel->clear();
    m_grid->clearLines();
    m_totalBox->setText(QStringLiteral("0"));
    SetToolbarState(ToolbarState::Settled);
    // the handed-over document is gone: its hand-over ends, and the unapproved documents are paged again
    const Result<void> listed = m_openMode != OpenMode::Normal ? reloadNumberList() : readNumberList();
    sayDone(QStringLiteral("删除成功!"), listed);
    if (listed) LoadDocument(4);
    afterDeleted(number);
}

void TDocumentEntryForm::ApproveDocument()
{
    if (!checkRight(m_data, QStringLiteral("审核单据"))) return;
    const QString number = currentNumber();
    // an approval that would be refused is refused before anything else is checked or asked
    if (!number.isEmpty())
        if (Result<void> refused = m_actions.approveRefusal(m_kind, number); !refused)
            return showRefusal(number, refused.error());
    if (number.isEmpty() || m_grid->cell(0, DocumentLineGrid::Code).trimmed().isEmpty() ||
        m_grid->cell(0, DocumentLineGrid::Code).trimmed() == QStringLiteral("0")) {
        prompts().information(promptTitle(), QStringLiteral("没有记录可审核!"));
        return;
    }
    const QString approveQuestion = m_kind.approveQuestion.isEmpty()
                                        ? QStringLiteral("单据审核后将不能修改数据,您确实要审核单据吗？")
                                        : m_kind.approveQuestion.toString();
    if (!m_kind.approvesWithoutQuestion && !prompts().question(QStringLiteral("单据审核"), approveQuestion)) return;
    const Result<ApprovalOutcome> done = m_actions.approve(m_kind, number, signedInOperator());
    if (!done) return showRefusal(number, done.error());
    const Result<void> refreshed = readBack(number);
    if (!refreshed) showApprovedState(true);
    SetToolbarState(ToolbarState::Settled);
    sayDone(m_kind.approvesSilently && refreshed ? QString() : approvedMessage(m_kind, *done), refreshed);
    afterApproved(*done);
}

void TDocumentEntryForm::ReverseDocument()
{
    if (!checkRight(m_data, QStringLiteral("反审单据"))) return;
    const QString number = currentNumber();
    if (number.isEmpty()) return;
    // a reversal that would be refused is refused before the question
    if (Result<void> refused = m_actions.reverseRefusal(m_kind, number); !refused)
        return showRefusal(number, refused.error());
    const QString reverseQuestion = m_kind.reverseQuestion.isEmpty()
                                        ? QStringLiteral("真的要反审单据吗？(如果存在相应的应付款也会被同时删除)")
                                        : m_kind.reverseQuestion.toString();
    if (!prompts().question(QStringLiteral("单据反审"), reverseQuestion)) return;
    if (Result<void> done = m_actions.reverse(m_kind, number, signedInOperator()); !done)
        return showRefusal(number, done.error());
    const Result<void> refreshed = readBack(number);
    if (!refreshed) showApprovedState(false);
    setApproveShown(true);
    SetToolbarState(ToolbarState::Settled);
    sayDone(QStringLiteral("反审核成功!"), refreshed);
    afterReversed();
    if (m_behaviour.closesAfterReversal) close();
}

void TDocumentEntryForm::showRefusal(const QString &number, const AppError &error)
{
    showError(error);
    if (error.kind != ErrorKind::Refused && error.kind != ErrorKind::NotFound) return;
    showStored(number);
}

void TDocumentEntryForm::showStored(const QString &number)
{
    // another program may have approved, reversed or deleted the document: show what is stored now; what cannot
    // be read is said and leaves the window as it was, only a document that is gone is cleared
    refreshNumbers();
    if (!m_numbersRead) return;
    const Result<DocumentRecord> stored = m_actions.load(m_kind, number);
    if (!stored) {
        showError(stored.error());
        if (stored.error().kind != ErrorKind::NotFound) return;
        m_numberLabel->clear();
        m_grid->clearLines();
        SetToolbarState(ToolbarState::Settled);
        return;
    }
    showRecord(*stored);
    // a hand-over keeps its own rule: no 修改 or 删除 in 反审核 mode
    if (m_openMode != OpenMode::Normal) return showHandedOverState();
    const bool approved = m_shownApproved;
    setApproveShown(!approved);
    if (approved) {
        SetToolbarState(ToolbarState::Settled);
        button(QStringLiteral("TBO88C"))->setEnabled(true);
    } else {
        SetToolbarState(ToolbarState::Browsing);
    }
}

void TDocumentEntryForm::reloadNumbers()
{
    if (Result<void> read = reloadNumberList(); !read) showError(read.error());
}

Result<void> TDocumentEntryForm::reloadNumberList()
{
    using Order = EntryBehaviour::PagingOrder;
    const bool openModeEnds = m_openMode != OpenMode::Normal;
    m_openMode = OpenMode::Normal;
    if (m_behaviour.pagingOrder == Order::ByNumberAfterReload ||
        (m_behaviour.pagingOrder == Order::ByNumberAfterOpenMode && openModeEnds))
        m_pagedByNumber = true;
    return readNumberList();
}

void TDocumentEntryForm::refreshNumbers()
{
    if (Result<void> read = readNumberList(); !read) showError(read.error());
}

Result<void> TDocumentEntryForm::readNumberList()
{
    Result<QStringList> numbers = m_openMode == OpenMode::Normal ? pagingNumbers() : handedOverNumbers();
    m_numbersRead = numbers.ok();
    if (!numbers) return numbers.error(); // the list paged so far stays
    if (m_pagedByNumber) std::sort(numbers.value().begin(), numbers.value().end());
    m_numbers = *numbers;
    m_position = m_numbers.isEmpty() ? -1 : qBound(0, m_position, int(m_numbers.size()) - 1);
    return {};
}

Result<QStringList> TDocumentEntryForm::handedOverNumbers()
{
    const Result<DocumentRecord> stored = m_actions.load(m_kind, OpenBillNo);
    if (!stored && stored.error().kind == ErrorKind::NotFound) return QStringList();
    return QStringList{OpenBillNo}; // a failed read is shown when the document is
}

void TDocumentEntryForm::LoadDocument(int way)
{
    // the handed-over document is read again: it may have been deleted meanwhile; a list that could not be read
    // is read again, and is no empty list while it still cannot be
    if (m_openMode != OpenMode::Normal || !m_numbersRead) refreshNumbers();
    if (!m_numbersRead) return;
    if (m_numbers.isEmpty()) {
        SetToolbarState(ToolbarState::Settled);
        button(QStringLiteral("TBO16C"))->setEnabled(false);
        return;
    }
    const int last = int(m_numbers.size()) - 1;
    int position = m_position;
    if (way == 1) position = 0;
    if (way == 2) position = qMax(0, position - 1);
    if (way == 3) position = qMin(last, position + 1);
    if (way == 4) position = last;
    position = qBound(0, position, last);
    // read before anything changes: a document that cannot be read leaves the one shown and its toolbar as they were
    if (!showDocument(m_numbers.at(position))) return;
    m_position = position;
    SetToolbarState(ToolbarState::Browsing);
    setApproveShown(true);
    if (m_openMode != OpenMode::Normal) showHandedOverState();
}

bool TDocumentEntryForm::openBill(const QString &number, OpenMode mode)
{
    // a document that cannot be read is no hand-over: the mode and the paged list stay as they were
    if (!showDocument(number.trimmed())) {
        SetToolbarState(ToolbarState::Settled);
        return false;
    }
    OpenBillNo = number.trimmed();
    m_openMode = mode;
    // until a reload ends the mode, the paging buttons stay on this one document
    m_numbers = QStringList{OpenBillNo};
    m_position = 0;
    showHandedOverState();
    return true;
}

void TDocumentEntryForm::showHandedOverState()
{
    SetToolbarState(ToolbarState::Browsing);
    // the stored state, not the lookup's caption, decides: an approved document can only be reversed
    const bool approved = m_shownApproved;
    setApproveShown(!approved);
    if (approved) {
        SetToolbarState(ToolbarState::Settled);
        button(QStringLiteral("TBO88C"))->setEnabled(true);
        button(QStringLiteral("TBO16C"))->setEnabled(true);
    }
    if (m_openMode == OpenMode::Reverse)
        for (const char *name : {"TBO18C", "TBO19C"}) // 修改 and 删除
            button(QString::fromLatin1(name))->setEnabled(false);
}
