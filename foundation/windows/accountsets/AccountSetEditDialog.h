#pragma once

#include "foundation/logic/accountsets/AccountSetRegistry.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QSpinBox;

namespace foundation {

// The account-set editor (caption "增加账套"): mode "1" adds a set, mode "2" changes the set `editCode`.
// Form: Tadd_frm
class AccountSetEditDialog : public QDialog {
    Q_OBJECT
  public:
    struct Options {
        bool requireNameAndCompany = true; // the till saves without these checks
        bool demoProtected = true;         // the till may change the demo set's record
    };
    AccountSetEditDialog(AccountSetRegistry &registry, QString AccountSetEditMode, QString AccountSetEditCode,
                         Options options, QWidget *parent = nullptr);

    void setFields(const TAccountSet &set);
    AccountSetFields fields() const;

  private:
    void saveClicked();           // 保存
    void testConnectionClicked(); // 测试连接
    void engineChanged();
    // The server the boxes name (add mode, server chosen), else nothing.
    std::optional<DataSource> server() const;
    // A new set on a server: the password typed is tried first and kept only once it worked; a database that
    // already holds a set of this program is joined after a question. False when the save stops here.
    bool prepareServerSet(AccountSetFields &fields);
    // A changed server set: a password typed is tried on the server (kept with the row once it worked). False when it
    // did not work.
    bool changedPasswordWorks();

    AccountSetRegistry &m_registry;
    QString m_mode;
    QString m_code;
    Options m_options;
    QLineEdit *m_name;
    QLineEdit *m_company;
    QLineEdit *m_phone;
    QLineEdit *m_fax;
    QLineEdit *m_address;
    // Where a new set's data lives: 本机数据库文件 or PostgreSQL 服务器.
    QComboBox *m_engine;
    QGroupBox *m_serverBox;
    QLineEdit *m_host;
    QSpinBox *m_port;
    QLineEdit *m_database;
    QLineEdit *m_user;
    QCheckBox *m_demo;     // the new server set gets the demo shop's data
    QLineEdit *m_password; // used for 测试连接 and, when given, kept in libpq's password file only
    std::optional<DataSource> m_changedServer; // change mode: the server of the set being changed
};

} // namespace foundation
