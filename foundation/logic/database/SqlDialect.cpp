/*
 * Gives each SQL text the engine needs: SQLite gets the statement or query as written for it,
 * PostgreSQL a rewritten statement or a query of its own catalogue. translate rewrites GBK
 * ordering and LIKE, and schemaStatement rewrites a schema statement's types and ends by passing
 * it through translate. schemaPreamble creates the version table and the functions gbk_key, round,
 * total and storeledger_keep_identity on the server. It must run before anything that uses them:
 * translated ordering, tableExtras, sortKeyUpkeep and readVersion.
 */
#include "foundation/logic/database/SqlDialect.h"

#include <QRegularExpression>

QString SqlDialect::translate(const QString &sql) const
{
    // SQLite runs the text unchanged: its connection has the GBK collation registered and its LIKE
    // already ignores Latin case.
    if (!isServer()) return sql;
    QString out = sql;
    // The plain search skips the regular expression for the many statements without a collation.
    if (out.contains(QLatin1String("collate"), Qt::CaseInsensitive)) {
        // Captures a name, optionally qualified, that is either bare or double-quoted (with ""
        // inside), followed by "collate GBK". For example `t."名" collate GBK` becomes
        // `gbk_key(t."名")`. Any other expression before collate, such as a call ending in ")",
        // does not match and is left as it is.
        static const QRegularExpression gbk(
            QStringLiteral(R"(((?:[\p{L}\p{N}_]+\.)?(?:"(?:[^"]|"")*"|[\p{L}\p{N}_]+))\s+collate\s+GBK\b)"),
            QRegularExpression::CaseInsensitiveOption);
        // gbk_key comes from schemaPreamble, so the preamble must have run on the server's
        // database.
        out.replace(gbk, QStringLiteral("gbk_key(\\1)"));
    }
    // LIKE ignores the case of Latin letters on SQLite (and in the original's engine); ILIKE does on the server.
    static const QRegularExpression like(QStringLiteral(R"(\blike\b)"), QRegularExpression::CaseInsensitiveOption);
    if (out.contains(like)) out.replace(like, QStringLiteral("ilike"));
    return out;
}

QString SqlDialect::beginTransaction() const
{
    return isServer() ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE");
}

QString SqlDialect::lockTimeout(int milliseconds) const
{
    // Both settings count milliseconds; a bare number given to lock_timeout is read as
    // milliseconds.
    return isServer() ? QStringLiteral("set lock_timeout = %1").arg(milliseconds)
                      : QStringLiteral("pragma busy_timeout = %1").arg(milliseconds);
}

QString SqlDialect::tableExists() const
{
    // the server's own catalogue: information_schema's views cost a few milliseconds a look-up
    return isServer() ? QStringLiteral("select c.relname from pg_class c join pg_namespace n on n.oid = c.relnamespace "
                                       "where n.nspname = current_schema() and c.relkind in ('r','p','v','m','f') "
                                       "and c.relname = ?")
                      : QStringLiteral("select name from sqlite_master where type in ('table','view') and name = ?");
}

QString SqlDialect::tableColumns() const
{
    return isServer() ? QStringLiteral("select column_name from information_schema.columns "
                                       "where table_schema = current_schema() and table_name = ? "
                                       "order by ordinal_position")
                      : QStringLiteral("select name from pragma_table_info(?)");
}

QString SqlDialect::relationsNamed() const
{
    // The server keeps tables, indexes and views in one catalogue, per schema.
    return isServer() ? QStringLiteral("select count(*) from pg_class c join pg_namespace n on n.oid = c.relnamespace "
                                       "where n.nspname = current_schema() and lower(c.relname) = lower(?)")
                      : QStringLiteral("select count(*) from sqlite_master where lower(name) = lower(?)");
}

QString SqlDialect::catalogueObjects() const
{
    // Folds the server's relkinds into the kind words that sqlite_master's type column uses, so
    // callers read one shape on both engines.
    return isServer() ? QStringLiteral("select case when c.relkind = 'i' then 'index' when c.relkind in ('v','m') then "
                                       "'view' else 'table' end, c.relname::text from pg_class c join pg_namespace n "
                                       "on n.oid = c.relnamespace where n.nspname = current_schema() "
                                       "and c.relkind in ('r','p','f','v','m','i')")
                      : QStringLiteral("select type, name from sqlite_master");
}

QString SqlDialect::catalogueColumns() const
{
    // FTS5's own table is left out (its module lives in SQLite itself)
    return isServer() ? QStringLiteral("select c.relname::text, a.attname::text from pg_attribute a join pg_class c "
                                       "on c.oid = a.attrelid join pg_namespace n on n.oid = c.relnamespace "
                                       "where n.nspname = current_schema() and c.relkind in ('r','p') "
                                       "and a.attnum > 0 and not a.attisdropped")
                      : QStringLiteral("select m.name, p.name from sqlite_master m join pragma_table_info(m.name) p "
                                       "where m.type = 'table' and m.sql not like 'create virtual table%'");
}

QString SqlDialect::trigramExtension() const
{
    return isServer() ? QStringLiteral("select extname::text from pg_extension where extname = 'pg_trgm'")
                      : QStringLiteral("select 1 where 0");
}

QString SqlDialect::userTables() const
{
    return isServer() ? QStringLiteral("select c.relname::text from pg_class c join pg_namespace n on "
                                       "n.oid = c.relnamespace where n.nspname = current_schema() and "
                                       "c.relkind in ('r','p','v','m','f')")
                      : QStringLiteral("select name from sqlite_master where type in ('table','view') "
                                       "and name not like 'sqlite\\_%' escape '\\'");
}

QString SqlDialect::insertionOrder() const
{
    // The server's physical row location, and SQLite's row id.
    return isServer() ? QStringLiteral("ctid") : QStringLiteral("rowid");
}

QString SqlDialect::sameRow() const
{
    // The value comes back from a read as text, so the server casts it to tid before comparing.
    return isServer() ? QStringLiteral("ctid = cast(? as tid)") : QStringLiteral("rowid = ?");
}

QString SqlDialect::serverDate() const
{
    // Both give the date in the database engine's local time: the server's session time zone on
    // PostgreSQL, and the computer running SQLite on SQLite.
    return isServer() ? QStringLiteral("to_char(localtimestamp, 'YYYY-MM-DD')")
                      : QStringLiteral("date('now','localtime')");
}

QString SqlDialect::digitsOnly(const QString &expression) const
{
    // The expression is pasted into the text, so it must be SQL, not data.
    return isServer() ? QStringLiteral("(%1 ~ '^[0-9]+$')").arg(expression)
                      : QStringLiteral("(%1 not glob '*[^0-9]*')").arg(expression);
}

QString SqlDialect::valueKind(const QString &expression) const
{
    if (!isServer()) return QStringLiteral("typeof(%1)").arg(expression);
    // QString::arg fills every %1, so the expression is evaluated once for each test. Server types
    // are mapped to SQLite's storage class names: whole numbers to 'integer', float and numeric to
    // 'real', and every other type, including boolean and dates, to 'text'.
    return QStringLiteral("(case when %1 is null then 'null' when pg_typeof(%1) in ('integer'::regtype,"
                          "'bigint'::regtype,'smallint'::regtype) then 'integer' when pg_typeof(%1) in "
                          "('double precision'::regtype,'real'::regtype,'numeric'::regtype) then 'real' "
                          "else 'text' end)")
        .arg(expression);
}

QString SqlDialect::keyChoiceLock() const
{
    // hashtext turns the table name into the lock's integer key; a transaction-scoped lock is
    // released at COMMIT or ROLLBACK.
    return isServer() ? QStringLiteral("select pg_advisory_xact_lock(hashtext(?))") : QString();
}

QString SqlDialect::highestNumberEver(const QString &table) const
{
    // The table as a double-quoted identifier, with inner quotes doubled.
    const QString quoted =
        QLatin1Char('"') + QString(table).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    // pg_get_serial_sequence parses its text argument as an identifier, so the quoted name is then
    // placed inside a string literal with its single quotes doubled. pg_sequence_last_value is
    // null before the sequence's first use, and coalesce turns that into 0.
    if (isServer())
        return QStringLiteral("select greatest(coalesce(pg_sequence_last_value(pg_get_serial_sequence('%1','autoid')"
                              "::regclass),0),coalesce((select max(autoid) from %1),0))")
            .arg(QString(quoted).replace(QLatin1Char('\''), QStringLiteral("''")));
    // sqlite_sequence keeps the highest AUTOINCREMENT value ever given, even after deletes. It
    // names the table as a plain string (its quotes doubled), while the FROM clause takes the
    // quoted identifier. A table with no insert yet has no sqlite_sequence row, so coalesce gives
    // 0. Two-argument max is SQLite's scalar max.
    return QStringLiteral("select max(coalesce((select seq from sqlite_sequence where name='%1'),0),"
                          "coalesce((select max(autoid) from %2),0))")
        .arg(QString(table).replace(QLatin1Char('\''), QStringLiteral("''")), quoted);
}

QString SqlDialect::schemaStatement(const QString &statement) const
{
    if (!isServer()) return statement;
    QString s = statement;
    static const QRegularExpression identity(QStringLiteral(R"(\bINTEGER\s+PRIMARY\s+KEY\s+AUTOINCREMENT\b)"),
                                             QRegularExpression::CaseInsensitiveOption);
    // Case-sensitive, so only upper-case type words are rewritten.
    static const QRegularExpression real(QStringLiteral(R"(\bREAL\b)"));
    static const QRegularExpression blob(QStringLiteral(R"(\bBLOB\b)"));
    // Without the multiline option, ^ anchors to the start of the statement only.
    static const QRegularExpression view(QStringLiteral(R"(^\s*CREATE\s+VIEW\s+IF\s+NOT\s+EXISTS\b)"),
                                         QRegularExpression::CaseInsensitiveOption);
    // A column declared with capitals keeps them (the server folds bare names to lower case).
    static const QRegularExpression capitals(
        QStringLiteral(R"(^(\s+)([\p{L}\p{N}_]*[A-Z][\p{L}\p{N}_]*)(\s+(?:TEXT|REAL|INTEGER)\b))"),
        QRegularExpression::MultilineOption);
    // Capitals are quoted before REAL becomes DOUBLE PRECISION, because that pattern needs the
    // type word as written. For example "  Name TEXT" becomes `  "Name" TEXT`. Both the capital
    // letters and the type words match upper case only.
    if (s.trimmed().startsWith(QLatin1String("CREATE TABLE"), Qt::CaseInsensitive))
        s.replace(capitals, QStringLiteral("\\1\"\\2\"\\3"));
    s.replace(identity, QStringLiteral("BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"));
    s.replace(real, QStringLiteral("DOUBLE PRECISION"));
    s.replace(blob, QStringLiteral("BYTEA"));
    s.replace(view, QStringLiteral("CREATE OR REPLACE VIEW"));
    // A statement naming both sqlite_master and syscolumns is replaced whole by a server view with
    // the same two columns, tname and cname, over the base tables of the current schema.
    if (s.contains(QLatin1String("sqlite_master")) && s.contains(QLatin1String("syscolumns")))
        return QStringLiteral("CREATE OR REPLACE VIEW syscolumns AS SELECT c.table_name::text AS tname, "
                              "c.column_name::text AS cname FROM information_schema.columns c "
                              "JOIN information_schema.tables t ON t.table_schema = c.table_schema "
                              "AND t.table_name = c.table_name WHERE t.table_type = 'BASE TABLE' "
                              "AND c.table_schema = current_schema()");
    // Whatever remains is passed through translate, for GBK ordering and LIKE.
    return translate(s);
}

QStringList SqlDialect::schemaPreamble() const
{
    // SQLite needs nothing here: its version lives in user_version, and round and total are built
    // in.
    if (!isServer()) return {};
    return {
        QStringLiteral("CREATE TABLE IF NOT EXISTS storeledger_schema (version INTEGER NOT NULL)"),
        // SQLite's round(x, n) and total(x), which the statements use on REAL columns.
        QStringLiteral("CREATE OR REPLACE FUNCTION round(double precision, integer) RETURNS double precision "
                       "AS 'select round($1::numeric, $2)::double precision' LANGUAGE sql IMMUTABLE STRICT"),
        // The GBK order key; immutable, so that an index can serve it.
        QStringLiteral("CREATE OR REPLACE FUNCTION gbk_key(text) RETURNS bytea "
                       "AS 'select convert_to($1, ''GB18030'')' LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE"),
        QStringLiteral("CREATE OR REPLACE FUNCTION storeledger_keep_identity() RETURNS trigger LANGUAGE plpgsql AS $$ "
                       "DECLARE s regclass := pg_get_serial_sequence(quote_ident(TG_TABLE_NAME), TG_ARGV[0]); "
                       "n bigint := (to_jsonb(NEW) ->> TG_ARGV[0])::bigint; "
                       "BEGIN IF n > coalesce(pg_sequence_last_value(s), 0) THEN PERFORM setval(s, n); END IF; "
                       "RETURN NULL; END $$"),
        QStringLiteral("CREATE OR REPLACE AGGREGATE total(double precision) "
                       "(sfunc = float8pl, stype = double precision, initcond = '0')"),
    };
}

QStringList SqlDialect::tableExtras(const QString &createTable) const
{
    // Captures the bare table name and the first column declared INTEGER PRIMARY KEY
    // AUTOINCREMENT. Because it matches SQLite's wording, it must be given the schema file's text,
    // not schemaStatement's output. For example "CREATE TABLE t (autoid INTEGER PRIMARY KEY
    // AUTOINCREMENT, …)" gives trigger t_keep_identity calling
    // storeledger_keep_identity('autoid').
    static const QRegularExpression identity(
        QStringLiteral(R"(CREATE\s+TABLE\s+(?:IF\s+NOT\s+EXISTS\s+)?([\p{L}\p{N}_]+)[\s\S]*?\b([\p{L}\p{N}_]+)\s+)"
                       R"(INTEGER\s+PRIMARY\s+KEY\s+AUTOINCREMENT)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = identity.match(createTable);
    if (!isServer() || !m.hasMatch()) return {};
    return {QStringLiteral("CREATE OR REPLACE TRIGGER %1_keep_identity AFTER INSERT ON %1 FOR EACH ROW "
                           "EXECUTE FUNCTION storeledger_keep_identity('%2')")
                .arg(m.captured(1), m.captured(2))};
}

QStringList SqlDialect::sortKeyUpkeep(const QString &table, const QString &column, const QString &key) const
{
    const auto quoted = [](const QString &name) {
        return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    };
    // The trigger, and on the server its function, are named after the table and key; for example
    // table t and key k give "t_k".
    const QString t = quoted(table), c = quoted(column), k = quoted(key), trigger = quoted(table + u'_' + key);
    if (!isServer())
        return {QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER UPDATE OF %3 ON %2 FOR EACH ROW "
                               "WHEN new.%3 IS NOT old.%3 AND new.%4 IS old.%4 "
                               "BEGIN UPDATE %2 SET %4 = NULL WHERE rowid = new.rowid; END")
                    .arg(trigger, t, c, k)};
    // The function is created before the trigger that calls it. The trigger also fires on writes
    // to the key itself, so a key written by hand is replaced from the name. The closing UPDATE
    // fills rows that have no key yet, and fires the trigger as it does.
    return {QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $$ "
                           "BEGIN NEW.%3 := gbk_key(NEW.%2); RETURN NEW; END $$")
                .arg(trigger, c, k),
            QStringLiteral("CREATE OR REPLACE TRIGGER %1 BEFORE INSERT OR UPDATE OF %3, %4 ON %2 FOR EACH ROW "
                           "EXECUTE FUNCTION %1()")
                .arg(trigger, t, c, k),
            QStringLiteral("UPDATE %1 SET %3 = gbk_key(%2) WHERE %3 IS NULL").arg(t, c, k)};
}

QString SqlDialect::readVersion() const
{
    // An empty version table reads as 0.
    return isServer() ? QStringLiteral("select coalesce(max(version), 0) from storeledger_schema")
                      : QStringLiteral("pragma user_version");
}

QString SqlDialect::writeVersion(int version) const
{
    return isServer() ? QStringLiteral("insert into storeledger_schema(version) values(%1)").arg(version)
                      : QStringLiteral("pragma user_version = %1").arg(version);
}
