// Hand-built: its list holds operator values with their rights, beside right check boxes; editing locks list and close.
#pragma once

#include "foundation/logic/operators/OperatorAdmin.h"

#include <QDialog>
#include <QHash>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class Tdata;

namespace foundation {

// Operators and their rights (caption "用户/授权设置"). The built-in operator and the operator logged in are
// never listed. Browsing and editing modes; a new operator exists only once it is saved.
// Form: TFrm_UserAdd
class OperatorRightsForm : public QDialog {
    Q_OBJECT
  public:
    explicit OperatorRightsForm(Tdata &data, QWidget *parent = nullptr);

    bool editing() const { return m_editing; }
    void selectNumber(const QString &number);

  public slots:
    void reject() override; // refused while editing

  protected:
    void closeEvent(QCloseEvent *event) override;

  private:
    QWidget *makeRightsPanel();
    QWidget *makeToolbar();
    void reload(const QString &keepNumber = QString());
    void showRow(const TOperator &op);
    void showCurrentRow();
    void setEditing(bool on);
    TOperator screenOperator() const;
    const TOperator *currentOperator() const;
    void addClicked();
    void changeClicked();
    void saveClicked();
    void cancelClicked();
    void deleteClicked();
    void tickAll(bool on);

    Tdata &m_data;
    bool m_editing = false;
    QString m_oldNumber; // empty while a new operator is edited
    QList<TOperator> m_operators;
    QTableWidget *m_list;
    QLineEdit *m_name;                    // Edit1
    QLineEdit *m_number;                  // Edit2
    QComboBox *m_level;                   // ComboBox1
    QComboBox *m_site;                    // ComboBox2, hidden
    QHash<QString, QCheckBox *> m_rights; // by right column, objectName = the column
    QList<QPushButton *> m_toggleLabels;
    QHash<QString, QPushButton *> m_buttons; // toolbar by caption
};

} // namespace foundation
