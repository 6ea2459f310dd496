#include "foundation/logic/database/ProductIndexes.h"

#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/database/TransactionScope.h"

#include <QSqlQuery>

namespace {

Result<void> runAll(Tdata &data, const QStringList &statements)
{
    for (const QString &s : statements)
        if (Result<QSqlQuery> done = data.run(s); !done) return done.error();
    return {};
}

// The counts by category, kept by triggers on 商品 (a category's row made by its first product).
QStringList countTriggersSqlite()
{
    return {
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS 商品类别计数_增 AFTER INSERT ON 商品 BEGIN "
                       "INSERT INTO 商品类别计数(类别,数量) VALUES (new.类别,1) "
                       "ON CONFLICT(类别) DO UPDATE SET 数量=数量+1; END"),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS 商品类别计数_删 AFTER DELETE ON 商品 BEGIN "
                       "UPDATE 商品类别计数 SET 数量=数量-1 WHERE 类别=old.类别; END"),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS 商品类别计数_改 AFTER UPDATE OF 类别 ON 商品 "
                       "WHEN old.类别 IS NOT new.类别 BEGIN "
                       "UPDATE 商品类别计数 SET 数量=数量-1 WHERE 类别=old.类别; "
                       "INSERT INTO 商品类别计数(类别,数量) VALUES (new.类别,1) "
                       "ON CONFLICT(类别) DO UPDATE SET 数量=数量+1; END"),
    };
}

// FTS5's recipe for an index whose content is another table: the old texts taken out, the new ones put in.
QStringList trigramSqlite()
{
    return {
        QStringLiteral("CREATE VIRTUAL TABLE IF NOT EXISTS 商品_trigram USING fts5(条码, 品名, 编码, "
                       "content='商品', content_rowid='autoid', tokenize='trigram')"),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS 商品_trigram_增 AFTER INSERT ON 商品 BEGIN "
                       "INSERT INTO 商品_trigram(rowid,条码,品名,编码) VALUES (new.autoid,new.条码,new.品名,new.编码); "
                       "END"),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS 商品_trigram_删 AFTER DELETE ON 商品 BEGIN "
                       "INSERT INTO 商品_trigram(商品_trigram,rowid,条码,品名,编码) "
                       "VALUES ('delete',old.autoid,old.条码,old.品名,old.编码); END"),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS 商品_trigram_改 AFTER UPDATE OF autoid,条码,品名,编码 ON 商品 "
                       "BEGIN INSERT INTO 商品_trigram(商品_trigram,rowid,条码,品名,编码) "
                       "VALUES ('delete',old.autoid,old.条码,old.品名,old.编码); "
                       "INSERT INTO 商品_trigram(rowid,条码,品名,编码) VALUES (new.autoid,new.条码,new.品名,new.编码); "
                       "END"),
    };
}

QStringList countTriggersServer()
{
    return {
        QStringLiteral(
            "CREATE OR REPLACE FUNCTION 商品类别计数_更新() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
            "IF TG_OP IN ('DELETE','UPDATE') THEN UPDATE 商品类别计数 SET 数量=数量-1 WHERE 类别=OLD.类别; END IF; "
            "IF TG_OP IN ('INSERT','UPDATE') THEN INSERT INTO 商品类别计数(类别,数量) VALUES (NEW.类别,1) "
            "ON CONFLICT(类别) DO UPDATE SET 数量=商品类别计数.数量+1; END IF; RETURN NULL; END $$"),
        QStringLiteral("DROP TRIGGER IF EXISTS 商品类别计数_增删 ON 商品"),
        QStringLiteral("CREATE TRIGGER 商品类别计数_增删 AFTER INSERT OR DELETE ON 商品 "
                       "FOR EACH ROW EXECUTE FUNCTION 商品类别计数_更新()"),
        QStringLiteral("DROP TRIGGER IF EXISTS 商品类别计数_改 ON 商品"),
        QStringLiteral("CREATE TRIGGER 商品类别计数_改 AFTER UPDATE OF 类别 ON 商品 FOR EACH ROW "
                       "WHEN (OLD.类别 IS DISTINCT FROM NEW.类别) EXECUTE FUNCTION 商品类别计数_更新()"),
    };
}

Result<void> createSqlite(Tdata &data)
{
    Result<QVariant> had = data.scalar(data.dialect().tableExists(), {product_indexes::trigramTable()});
    if (!had) return had.error();
    if (Result<void> r = runAll(data, trigramSqlite()); !r) return r;
    // a new index (a set made before it) is filled from 商品 once
    if (!had->isValid())
        if (Result<QSqlQuery> built =
                data.run(QStringLiteral("INSERT INTO 商品_trigram(商品_trigram) VALUES('rebuild')"));
            !built)
            return built.error();
    return runAll(data, countTriggersSqlite());
}

// The columns the server's trigram indexes serve, and the name of each one's index.
QStringList trigramColumns()
{
    return {QStringLiteral("条码"), QStringLiteral("品名"), QStringLiteral("编码")};
}

QString trigramIndex(const QString &column)
{
    return QStringLiteral("ix_商品_%1_trgm").arg(column);
}

Result<void> createServer(Tdata &data)
{
    if (Result<void> r = runAll(data, countTriggersServer()); !r) return r;
    // the extension may be refused (a set owner without the right to add it): the search then goes without it
    TransactionScope trial(data);
    if (!data.run(QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_trgm"))) return {};
    // Without a pending list (fastupdate off) a search reads only the index: a pending list, filled by every write
    // and merged only by vacuum, is read in full by every search (tens to hundreds of milliseconds on 100,000
    // products). An index made with one gets its pending entries merged once.
    for (const QString &c : trigramColumns()) {
        const QString index = trigramIndex(c);
        if (Result<QSqlQuery> made = data.run(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON 商品 USING gin (%2 "
                                                             "gin_trgm_ops) WITH (fastupdate = off)")
                                                  .arg(index, c));
            !made)
            return made.error();
        Result<QVariant> pending =
            data.scalar(QStringLiteral("select count(*) from pg_class where oid = to_regclass(?) and "
                                       "not coalesce('fastupdate=off' = any(reloptions), false)"),
                        {index});
        if (!pending) return pending.error();
        if (pending->toInt() == 0) continue;
        for (const QString &s : {QStringLiteral("ALTER INDEX %1 SET (fastupdate = off)").arg(index),
                                 QStringLiteral("SELECT gin_clean_pending_list('%1'::regclass)").arg(index)})
            if (Result<QSqlQuery> done = data.run(s); !done) return done.error();
    }
    return trial.commit();
}

} // namespace

namespace product_indexes {

QString trigramTable()
{
    return QStringLiteral("商品_trigram");
}

QStringList searchIndexParts(const SqlDialect &dialect)
{
    QStringList parts;
    if (dialect.isServer()) {
        for (const QString &column : trigramColumns())
            parts << trigramIndex(column);
        return parts;
    }
    // FTS5's shadow tables of an index whose content is another table
    parts << trigramTable();
    for (const char *shadow : {"_data", "_idx", "_docsize", "_config"})
        parts << trigramTable() + QLatin1String(shadow);
    return parts;
}

Result<void> heal(Tdata &data)
{
    if (data.dialect().isServer()) return {};
    // an index lacking a part is not this one's to mend: the set's structure names what it lacks
    for (const QString &part : searchIndexParts(data.dialect())) {
        Result<QVariant> present = data.scalar(data.dialect().tableExists(), {part});
        if (!present) return present.error();
        if (!present->isValid()) return {};
    }
    // rank 1: the entries compared with what the rows of 商品 make, not only the index with itself
    const Result<QSqlQuery> checked =
        data.run(QStringLiteral("INSERT INTO 商品_trigram(商品_trigram, rank) VALUES('integrity-check', 1)"));
    if (checked || checked.error().kind == ErrorKind::Busy) return {};
    TransactionScope tx(data);
    if (Result<QSqlQuery> rebuilt =
            data.run(QStringLiteral("INSERT INTO 商品_trigram(商品_trigram) VALUES('rebuild')"));
        !rebuilt)
        return rebuilt.error();
    return tx.commit();
}

Result<void> create(Tdata &data)
{
    // the counts are filled from scratch whenever this step runs: the triggers keep them from then on
    if (Result<void> made = data.dialect().isServer() ? createServer(data) : createSqlite(data); !made) return made;
    if (Result<QSqlQuery> emptied = data.run(QStringLiteral("DELETE FROM 商品类别计数")); !emptied)
        return emptied.error();
    Result<QSqlQuery> counted =
        data.run(QStringLiteral("INSERT INTO 商品类别计数(类别,数量) SELECT 类别,count(*) FROM 商品 GROUP BY 类别"));
    if (!counted) return counted.error();
    return {};
}

} // namespace product_indexes
