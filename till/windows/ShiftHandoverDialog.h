#pragma once

#include "foundation/logic/operators/OperatorContext.h"
#include "till/logic/ShiftHandover.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;
class Tdata;

namespace till {

// The shift handover "交班管理": page "交接班" (jbTime, jbCashier, takingsLabel 收款金额, floatLabel 备用金额,
// differenceLabel 交接班差额, handedEdit 交班金额, receiverBox 接 班 人, floatEdit 接班备用金, memoEdit 备注) and page
// "收款明细" (salesGrid); buttons "交接班" (RzBitBtn1) and "关  闭" (closeButton). A saved handover ends the till.
// Form: Tchange_option_frm
class ShiftHandoverDialog : public QDialog {
    Q_OBJECT
  public:
    ShiftHandoverDialog(Tdata &data, OperatorContext cashier, QWidget *parent = nullptr);
    bool handedOver() const { return m_done; }

    // What the window shows is read before it comes up (and read again by 交接班 while a read failed).
    void setVisible(bool visible) override;

  private:
    void loadShift();     // reads what is not read yet
    bool readReceivers(); // false when the read failed (said)
    bool readTakings();   // false when the read failed (said)
    void handedEdited();
    void showDifference(); // 交接班差额: empty while the takings are unread, "0" until 交班金额 is changed
    void handOverClicked();

    Tdata &m_data;
    OperatorContext m_cashier;
    till::ShiftTakings m_shift;
    bool m_receiversRead = false, m_shiftRead = false;
    bool m_handedChanged = false; // 交班金额 edited since the window opened
    bool m_done = false;
    QLabel *m_moment, *m_takings, *m_float, *m_difference;
    QLineEdit *m_handed, *m_left;
    QComboBox *m_receiver;
    QPlainTextEdit *m_memo;
    QTableWidget *m_sales;
};

} // namespace till
