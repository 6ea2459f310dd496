#pragma once

#include "foundation/logic/database/Tdata.h"

#include <QString>
#include <QTemporaryDir>

// A fresh account database built from the schema in a temporary folder, opened through Tdata.
class TestDatabase {
  public:
    TestDatabase();
    ~TestDatabase();

    Tdata &data() { return m_data; }
    QString folder() const { return m_dir.path() + QLatin1Char('/'); }
    QString file() const { return folder() + QStringLiteral("KVLR.db"); }

    // Runs a statement that must succeed.
    void exec(const QString &sql, const QVariantList &values = {});
    QVariant value(const QString &sql, const QVariantList &values = {});
    int count(const QString &table, const QString &where = QString(), const QVariantList &values = {});

    // Small builders.
    void addOperator(const QString &number, const QString &name, const QStringList &rights = {},
                     const QString &password = QString());
    void addProduct(const QString &code, const QString &name, double purchasePrice = 10.0,
                    const QString &ratios = QStringLiteral("1个"), const QString &units = QStringLiteral("个"),
                    double packSize = 1);
    // A location row plus its stock table holding every product at 0.
    void addLocation(const QString &name);

  private:
    QTemporaryDir m_dir;
    Tdata m_data;
};

// Creates an empty database file with every fixed table at `file`.
bool createSchemaDatabase(const QString &file);
