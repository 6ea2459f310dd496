#pragma once

#include "foundation/logic/Result.h"

#include "foundation/logic/accountsets/DemoSet.h"
#include "foundation/logic/database/DataSource.h"

#include <QList>
#include <QString>

#include <optional>

// One row of zhangtao.
struct TAccountSet {
    QString ztcode;
    QString ztname;
    QString ztadpath;
    QString ztcompany;
    QString zttel;
    QString ztfax;
    QString ztaddress;
    qint64 autoid = 0;

    bool isDemo() const;
};

// The fields the editor collects.
struct AccountSetFields {
    QString name = {};
    QString company = {};
    QString phone = {};
    QString fax = {};
    QString address = {};
    // A set on a PostgreSQL server: its empty database gets the schema and operator 947; else the seed file.
    std::optional<DataSource> server = {};
    bool demoData = false; // a set on a server: filled with the demo shop's data
    // A set on a server whose database already holds a set of this program (made from another computer): listed
    // here and nothing created or changed on the server.
    bool joinExisting = false;
};

// The back office's editor refuses an empty name ("请输入账套名称!") and company ("请输入公司名称!").
Result<void> checkAccountSetFields(const AccountSetFields &fields);

// The account-set registry myztdb.db beside the programs (table zhangtao), and the set folders it names.
class AccountSetRegistry {
  public:
    explicit AccountSetRegistry(QString programFolder);
    ~AccountSetRegistry();
    AccountSetRegistry(const AccountSetRegistry &) = delete;
    AccountSetRegistry &operator=(const AccountSetRegistry &) = delete;

    // Opens the existing registry; "打开套账数据库失败，请检查!" when it is missing or unreadable.
    Result<void> open();
    // Creates an empty registry file with its table (used when the program folder is assembled).
    static Result<void> create(const QString &file);
    bool isOpen() const;

    Result<QList<TAccountSet>> list() const; // ordered by ztcode
    Result<TAccountSet> find(const QString &code) const;
    // "已有此套账名称!,请重新选择其它的名称" when a set has the name.
    Result<void> checkNameFree(const QString &name) const;
    // Adds a set: name unique, code "ZT00"+(max autoid+1), folder made, seed database copied in (or, for a set
    // on a server, the server's empty database given the schema and operator 947, and the folder's
    // "dbserver.ini" naming it). A refused add leaves no file and no folder it made. The folder is stored
    // relative to the program folder (the row reads back the full path), so a copied program folder keeps its sets.
    Result<TAccountSet> add(const AccountSetFields &fields);
    // How a demo set's documents are approved (the document engine, a higher floor): a server set made with the
    // demo's data is built as the shipped demo set is.
    void setDemoApproval(demoset::Approval approve) { m_demoApproval = std::move(approve); }
    // Lists the demo set ZT001 (its database written into ProgramFolder + "ZT001/" by the build) unless it
    // is listed already.
    Result<void> listDemoSet(const AccountSetFields &fields);
    // Changes name and company data; the folder stays. The back office cannot change the demo set. A server set's
    // password (`serverPassword`, already tried on the server) is kept in the same step: when the row cannot be
    // changed, the password file is as it was.
    Result<void> change(const QString &code, const AccountSetFields &fields, bool demoProtected = true,
                        const std::optional<QString> &serverPassword = std::nullopt);
    // Removes the row, then renames the set's folder to code+yyyymmddhhmmss. A row that cannot be removed leaves the
    // folder as it was. The demo set cannot be deleted. Every failed write of the list says its cause under its
    // heading ("账套创建失败!", "修改失败!", "删除失败!"): another program's lock, a full disk.
    Result<void> remove(const QString &code);
    // The folder a set opens: ProgramFolder + "ZT001/" for the demo set, else ztadpath.
    QString folderOf(const TAccountSet &set) const;
    // The folder of the registry, the seed and the programs, as given.
    const QString &programFolder() const { return m_programFolder; }

  private:
    QString m_programFolder;
    QString m_connectionName;
    demoset::Approval m_demoApproval;
};
