#include "foundation/logic/database/StructureStatements.h"

#include "foundation/logic/database/SqlDialect.h"

#include <QStringList>

namespace {

// On a server, each catalogue row is read whole, every column this server has (one a later server adds is compared
// as it comes), but the few that two copies of the same structure hold otherwise and that are not what the object is:
// - ids (oid, the schema's, a relation's row type, its storage and toast relation, relrewrite): each id a row refers
//   to is given as the name it stands for instead;
// - storage and statistics (relfilenode, relpages, reltuples, relallvisible, relfrozenxid, relminmxid, the value a
//   column added later gives the rows older than it, an index's indcheckxmin, set by the rows there were when it was
//   built) and history: whether a table ever had indexes, rules, triggers or children (relhas*, cleared only by a
//   later VACUUM) and how many columns it ever had (relnatts), where what it has now is compared itself;
// - the owner and privileges (relowner, relacl, attacl, proowner, proacl): who may use the set is a matter of the
//   server's roles, which a restore gives to the set's own;
// - a table's internal triggers, what its foreign keys and deferrable keys are made of, named by ids: they are
//   compared as the constraint they make.

// A JSON array of `each` (an expression of o.id) for every element of `array`, in the array's order unless `order`
// says otherwise.
QString eachOf(const QString &array, const QString &each, const QString &order = QStringLiteral("o.i"))
{
    return QStringLiteral("(select jsonb_agg(%2 order by %3) from unnest(%1) with ordinality o(id, i))")
        .arg(array, each, order);
}

// The names of the columns of `relation` whose numbers `numbers` holds (an expression's place as null).
QString columnNames(const QString &relation, const QString &numbers)
{
    return eachOf(numbers + QStringLiteral("::int2[]"),
                  QStringLiteral("(select a.attname::text from pg_attribute a where a.attrelid = %1 and a.attnum = "
                                 "o.id)")
                      .arg(relation));
}

// The name of the object `id` of the catalogue `catalogue` (its name in `name`, its schema's id in `schema`) with its
// schema's: a name alone may stand for an object of the set's own schema made under a built-in one's name (a
// collation "default" of its own). The set's own schema is written as an empty name, whatever it is called.
QString qualifiedName(const QString &catalogue, const QString &name, const QString &schema, const QString &id)
{
    return QStringLiteral("(select case when s.nspname = current_schema() then '' else s.nspname::text end || '.' || "
                          "k.%2::text from %1 k join pg_namespace s on s.oid = k.%3 where k.oid = %4)")
        .arg(catalogue, name, schema, id);
}

// The name of the collation whose id `collation` gives, with its schema's.
QString collationName(const QString &collation)
{
    return qualifiedName(QStringLiteral("pg_collation"), QStringLiteral("collname"), QStringLiteral("collnamespace"),
                         collation);
}

// The operators whose ids `operators` holds, by name and arguments.
QString operatorNames(const QString &operators)
{
    return eachOf(operators, QStringLiteral("o.id::regoperator::text"));
}

// The catalogue row `row` whole as JSON but its columns `left` (names parted by spaces), with `named` added ("'key',
// expression" each: an id as the name it stands for).
QString wholeRow(const QString &row, const QString &left, const QStringList &named)
{
    return QStringLiteral("(to_jsonb(%1) - array['%2']::text[] || jsonb_build_object(%3))")
        .arg(row, left.split(QLatin1Char(' ')).join(QStringLiteral("','")), named.join(QStringLiteral(", ")));
}

// The pg_sequence row of the sequence whose id `sequence` gives, whole.
QString sequenceRow(const QString &sequence)
{
    return QStringLiteral("(select %1 from pg_sequence q where q.seqrelid = %2)")
        .arg(wholeRow(QStringLiteral("q"), QStringLiteral("seqrelid seqtypid"),
                      {QStringLiteral("'seqtypid', format_type(q.seqtypid, null)")}),
             sequence);
}

// Every relation of the schema: table, view and materialized view (its kind tells them apart), sequence and index,
// with its pg_class row, a view's definition, a sequence's pg_sequence row and an index's pg_index row.
QString relations()
{
    const QString index = wholeRow(
        QStringLiteral("x"),
        QStringLiteral("indexrelid indrelid indkey indcollation indclass indexprs indpred indcheckxmin"),
        {QStringLiteral("'indkey', ") + columnNames(QStringLiteral("x.indrelid"), QStringLiteral("x.indkey")),
         QStringLiteral("'indcollation', ") +
             eachOf(QStringLiteral("x.indcollation::oid[]"), collationName(QStringLiteral("o.id"))),
         QStringLiteral("'indclass', ") + eachOf(QStringLiteral("x.indclass::oid[]"),
                                                 qualifiedName(QStringLiteral("pg_opclass"), QStringLiteral("opcname"),
                                                               QStringLiteral("opcnamespace"), QStringLiteral("o.id"))),
         QStringLiteral("'indexprs', pg_get_expr(x.indexprs, x.indrelid)"),
         QStringLiteral("'indpred', pg_get_expr(x.indpred, x.indrelid)")});
    const QString relation = wholeRow(
        QStringLiteral("c"),
        QStringLiteral("oid relnamespace reltype reloftype relowner relam relfilenode reltablespace relpages reltuples "
                       "relallvisible reltoastrelid relhasindex relnatts relhasrules relhastriggers relhassubclass "
                       "relrewrite relfrozenxid relminmxid relacl relpartbound"),
        {QStringLiteral("'reloftype', nullif(c.reloftype, 0)::regtype::text"),
         QStringLiteral("'relam', (select a.amname::text from pg_am a where a.oid = c.relam)"),
         QStringLiteral("'reltablespace', (select s.spcname::text from pg_tablespace s where s.oid = c.reltablespace)"),
         QStringLiteral("'relpartbound', pg_get_expr(c.relpartbound, c.oid)"),
         QStringLiteral("'partition key', case when c.relkind = 'p' then pg_get_partkeydef(c.oid) end"),
         QStringLiteral("'inherits', (select jsonb_agg(p.relname::text order by h.inhseqno) from pg_inherits h "
                        "join pg_class p on p.oid = h.inhparent where h.inhrelid = c.oid)"),
         QStringLiteral("'inherited', exists (select 1 from pg_inherits h where h.inhparent = c.oid)"),
         QStringLiteral("'definition', case when c.relkind in ('v','m') then pg_get_viewdef(c.oid, true) "
                        "when c.relkind in ('i','I') then pg_get_indexdef(c.oid) end"),
         QStringLiteral("'sequence', ") + sequenceRow(QStringLiteral("c.oid")), QStringLiteral("'index', ") + index});
    return QStringLiteral(
               "select case when c.relkind in ('v','m') then 'view' when c.relkind = 'S' then 'sequence' "
               "when c.relkind in ('i','I') then 'index' else 'table' end, c.relname::text, "
               // an index's table; a sequence's, where a column owns it
               "coalesce(t.relname, (select o.relname from pg_depend d join pg_class o on o.oid = d.refobjid "
               "where c.relkind = 'S' and d.classid = 'pg_class'::regclass and d.objid = c.oid "
               "and d.refclassid = 'pg_class'::regclass and d.deptype in ('a','i') limit 1), c.relname)::text, "
               "%1::text, case when x.indisunique or x.indisexclusion then 1 else 0 end "
               "from pg_class c join pg_namespace n on n.oid = c.relnamespace "
               "left join pg_index x on x.indexrelid = c.oid left join pg_class t on t.oid = x.indrelid "
               "where n.nspname = current_schema() and c.relkind in ('r','p','f','v','m','S','i','I')")
        .arg(relation);
}

// The collations, types (but a relation's row type and arrays), operators and operator classes of the schema outside
// an extension, each with its catalogue row: the program makes none, and one of the set's own may be named by what the
// set holds in place of a built-in one of the same name.
QString namedObjects()
{
    const QString own = QStringLiteral(
        "join pg_namespace n on n.oid = %1 where n.nspname = current_schema() and not exists (select 1 from "
        "pg_depend d where d.classid = '%2'::regclass and d.objid = %3 and d.deptype = 'e')");
    return QStringList{
        QStringLiteral("select 'collation', k.collname::text, '', %1::text, 0 from pg_collation k ")
                .arg(wholeRow(QStringLiteral("k"), QStringLiteral("oid collnamespace collowner"), {})) +
            own.arg(QStringLiteral("k.collnamespace"), QStringLiteral("pg_collation"), QStringLiteral("k.oid")),
        QStringLiteral("select 'type', t.typname::text, '', %1::text, 0 from pg_type t ")
                .arg(wholeRow(QStringLiteral("t"),
                              QStringLiteral("oid typnamespace typowner typrelid typelem typarray typbasetype "
                                             "typcollation typacl typdefaultbin"),
                              {QStringLiteral("'definition', format_type(t.oid, null)"),
                               QStringLiteral("'typbasetype', nullif(t.typbasetype, 0)::regtype::text"),
                               QStringLiteral("'typcollation', ") + collationName(QStringLiteral("t.typcollation"))})) +
            own.arg(QStringLiteral("t.typnamespace"), QStringLiteral("pg_type"), QStringLiteral("t.oid")) +
            QStringLiteral(" and t.typrelid = 0 and t.typcategory <> 'A'"),
        QStringLiteral("select 'operator', o.oid::regoperator::text, '', %1::text, 0 from pg_operator o ")
                .arg(wholeRow(QStringLiteral("o"),
                              QStringLiteral("oid oprnamespace oprowner oprleft oprright oprresult oprcom oprnegate"),
                              {QStringLiteral("'oprresult', format_type(o.oprresult, null)"),
                               QStringLiteral("'oprcom', nullif(o.oprcom, 0)::regoperator::text"),
                               QStringLiteral("'oprnegate', nullif(o.oprnegate, 0)::regoperator::text")})) +
            own.arg(QStringLiteral("o.oprnamespace"), QStringLiteral("pg_operator"), QStringLiteral("o.oid")),
        QStringLiteral("select 'operator class', c.opcname::text, '', %1::text, 0 from pg_opclass c ")
                .arg(wholeRow(QStringLiteral("c"),
                              QStringLiteral("oid opcnamespace opcowner opcmethod opcfamily "
                                             "opcintype opckeytype"),
                              {QStringLiteral("'opcmethod', (select a.amname::text from pg_am a where a.oid = "
                                              "c.opcmethod)"),
                               QStringLiteral("'opcintype', format_type(c.opcintype, null)"),
                               QStringLiteral("'opckeytype', nullif(c.opckeytype, 0)::regtype::text")})) +
            own.arg(QStringLiteral("c.opcnamespace"), QStringLiteral("pg_opclass"), QStringLiteral("c.oid")),
    }
        .join(QStringLiteral(" union all "));
}

// Every trigger but a table's internal ones, with its pg_trigger row.
QString triggers()
{
    return QStringLiteral("select 'trigger', g.tgname::text, c.relname::text, %1::text, 0 from pg_trigger g "
                          "join pg_class c on c.oid = g.tgrelid join pg_namespace n on n.oid = c.relnamespace "
                          "where n.nspname = current_schema() and not g.tgisinternal")
        .arg(wholeRow(
            QStringLiteral("g"),
            QStringLiteral("oid tgrelid tgparentid tgfoid tgconstrrelid tgconstrindid tgconstraint tgattr tgqual"),
            {QStringLiteral("'definition', pg_get_triggerdef(g.oid)"),
             QStringLiteral("'tgfoid', g.tgfoid::regprocedure::text"),
             // a server before 13 has no tgparentid
             QStringLiteral("'tgparentid', (select p.tgname::text from pg_trigger p "
                            "where p.oid = (to_jsonb(g) ->> 'tgparentid')::oid)"),
             QStringLiteral("'tgconstrrelid', nullif(g.tgconstrrelid, 0)::regclass::text"),
             QStringLiteral("'tgconstrindid', nullif(g.tgconstrindid, 0)::regclass::text"),
             QStringLiteral(
                 "'tgconstraint', (select k.conname::text from pg_constraint k where k.oid = g.tgconstraint)"),
             QStringLiteral("'tgattr', ") + columnNames(QStringLiteral("g.tgrelid"), QStringLiteral("g.tgattr"))}));
}

// Every rule with its pg_rewrite row, but a view's own (_RETURN), which is its definition.
QString rules()
{
    return QStringLiteral("select 'rule', r.rulename::text, c.relname::text, %1::text, 0 from pg_rewrite r "
                          "join pg_class c on c.oid = r.ev_class join pg_namespace n on n.oid = c.relnamespace "
                          "where n.nspname = current_schema() and r.rulename <> '_RETURN'")
        .arg(wholeRow(QStringLiteral("r"), QStringLiteral("oid ev_class ev_qual ev_action"),
                      {QStringLiteral("'definition', pg_get_ruledef(r.oid)")}));
}

// Every row-level policy with its pg_policy row.
QString policies()
{
    const QString role = QStringLiteral(
        "case when o.id = 0 then 'public' else (select r.rolname::text from pg_roles r where r.oid = o.id) end");
    return QStringLiteral("select 'policy', p.polname::text, c.relname::text, %1::text, 0 from pg_policy p "
                          "join pg_class c on c.oid = p.polrelid join pg_namespace n on n.oid = c.relnamespace "
                          "where n.nspname = current_schema()")
        .arg(wholeRow(QStringLiteral("p"), QStringLiteral("oid polrelid polroles polqual polwithcheck"),
                      {// by name: a restore gives a policy its roles in an order of its own
                       QStringLiteral("'polroles', ") + eachOf(QStringLiteral("p.polroles"), role, role),
                       QStringLiteral("'polqual', pg_get_expr(p.polqual, p.polrelid)"),
                       QStringLiteral("'polwithcheck', pg_get_expr(p.polwithcheck, p.polrelid)")}));
}

// Every column of a table or view with its pg_attribute row, its default and the sequence it owns.
QString columns()
{
    return QStringLiteral("select case when c.relkind in ('v','m') then 'view' else 'table' end, c.relname::text, "
                          "a.attname::text, %1::text from pg_attribute a join pg_class c on c.oid = a.attrelid "
                          "join pg_namespace n on n.oid = c.relnamespace left join pg_attrdef d "
                          "on d.adrelid = a.attrelid and d.adnum = a.attnum where n.nspname = current_schema() "
                          "and c.relkind in ('r','p','f','v','m') and a.attnum > 0 and not a.attisdropped")
        .arg(wholeRow(
            QStringLiteral("a"), QStringLiteral("attrelid atttypid attcollation attacl atthasmissing attmissingval"),
            {QStringLiteral("'type', format_type(a.atttypid, a.atttypmod)"),
             QStringLiteral("'attcollation', ") + collationName(QStringLiteral("a.attcollation")),
             QStringLiteral("'default', pg_get_expr(d.adbin, d.adrelid)"),
             // its identity's sequence, or a serial's, by name and whole: how it counts
             QStringLiteral("'sequence', (select jsonb_build_object('name', s.relname::text, 'sequence', %1) "
                            "from pg_depend p join pg_class s on s.oid = p.objid where s.relkind = 'S' "
                            "and p.classid = 'pg_class'::regclass and p.refclassid = 'pg_class'::regclass "
                            "and p.refobjid = c.oid and p.refobjsubid = a.attnum and p.deptype in ('a','i') limit 1)")
                 .arg(sequenceRow(QStringLiteral("s.oid")))}));
}

// Every constraint of a table, of every kind (check, foreign key, exclusion, key, unique, a constraint trigger's;
// deferrable or not, validated or not), with its pg_constraint row.
QString constraints()
{
    return QStringLiteral("select c.relname::text, %1::text, '约束 ' || k.conname::text from pg_constraint k "
                          "join pg_class c on c.oid = k.conrelid join pg_namespace n on n.oid = c.relnamespace "
                          "where n.nspname = current_schema()")
        .arg(wholeRow(
            QStringLiteral("k"),
            QStringLiteral("oid connamespace conrelid contypid conindid conparentid confrelid conkey "
                           "confkey conpfeqop conppeqop conffeqop conexclop conbin"),
            {QStringLiteral("'definition', pg_get_constraintdef(k.oid)"),
             QStringLiteral("'conindid', nullif(k.conindid, 0)::regclass::text"),
             QStringLiteral("'conparentid', (select p.conname::text from pg_constraint p "
                            "where p.oid = k.conparentid)"),
             QStringLiteral("'confrelid', nullif(k.confrelid, 0)::regclass::text"),
             QStringLiteral("'conkey', ") + columnNames(QStringLiteral("k.conrelid"), QStringLiteral("k.conkey")),
             QStringLiteral("'confkey', ") + columnNames(QStringLiteral("k.confrelid"), QStringLiteral("k.confkey")),
             QStringLiteral("'conpfeqop', ") + operatorNames(QStringLiteral("k.conpfeqop")),
             QStringLiteral("'conppeqop', ") + operatorNames(QStringLiteral("k.conppeqop")),
             QStringLiteral("'conffeqop', ") + operatorNames(QStringLiteral("k.conffeqop")),
             QStringLiteral("'conexclop', ") + operatorNames(QStringLiteral("k.conexclop")),
             QStringLiteral("'conbin', pg_get_expr(k.conbin, k.conrelid)")}));
}

// Every function of the schema outside an extension (the statements call them), with its pg_proc row, its whole
// definition and, for an aggregate, its pg_aggregate row.
QString functions()
{
    const QString aggregate =
        wholeRow(QStringLiteral("a"), QStringLiteral("aggfnoid aggsortop aggtranstype aggmtranstype"),
                 {QStringLiteral("'aggsortop', nullif(a.aggsortop, 0)::regoperator::text"),
                  QStringLiteral("'aggtranstype', format_type(a.aggtranstype, null)"),
                  QStringLiteral("'aggmtranstype', nullif(a.aggmtranstype, 0)::regtype::text")});
    return QStringLiteral("select p.proname::text, pg_get_function_identity_arguments(p.oid), %1::text from pg_proc p "
                          "join pg_namespace n on n.oid = p.pronamespace join pg_language l on l.oid = p.prolang "
                          "where n.nspname = current_schema() and not exists (select 1 from pg_depend d "
                          "where d.classid = 'pg_proc'::regclass and d.objid = p.oid and d.deptype = 'e')")
        .arg(wholeRow(
            QStringLiteral("p"),
            QStringLiteral("oid pronamespace proowner proacl prolang prorettype proargtypes proallargtypes "
                           "proargdefaults provariadic protrftypes prosqlbody"),
            {QStringLiteral("'prolang', l.lanname::text"), QStringLiteral("'result', pg_get_function_result(p.oid)"),
             QStringLiteral("'arguments', pg_get_function_arguments(p.oid)"),
             QStringLiteral("'provariadic', nullif(p.provariadic, 0)::regtype::text"),
             QStringLiteral("'protrftypes', ") +
                 eachOf(QStringLiteral("p.protrftypes"), QStringLiteral("o.id::regtype::text")),
             // an aggregate has no definition of its own but its pg_aggregate row
             QStringLiteral("'definition', case when p.prokind <> 'a' then pg_get_functiondef(p.oid) end"),
             QStringLiteral("'aggregate', (select %1 from pg_aggregate a where a.aggfnoid = p.oid)").arg(aggregate)}));
}

} // namespace

namespace schema {

const StructureStatements &structureStatements(const SqlDialect &dialect)
{
    // each object's statement (SQLite keeps it as written: readStructure reads it in one canonical form) and every
    // row of its pragmas
    static const StructureStatements sqlite{
        QStringLiteral("select type, name, tbl_name, coalesce(sql,''), "
                       "case when sql like 'create unique%' then 1 else 0 end from sqlite_master "
                       "where name not like 'sqlite\\_%' escape '\\' and sql is not null"),
        // its place (cid) too: a statement without a column list relies on it
        QStringLiteral("select m.type, m.name, p.name, p.cid || '|' || upper(trim(p.type)) || '|' || p.\"notnull\" || "
                       "'|' || coalesce(p.dflt_value, 'null') || '|' || p.pk || '|' || p.hidden from sqlite_master m "
                       "join pragma_table_xinfo(m.name) p where m.type in ('table','view') "
                       "and m.name not like 'sqlite\\_%' escape '\\'"),
        // the indexes a table's keys and unique constraints make (each column's place, order and collation), and its
        // foreign keys
        QStringLiteral(
            "select m.name, l.origin || '|' || l.\"unique\" || '|' || l.partial || '|' || (select group_concat(x.seqno "
            "|| ':' || x.cid || ':' || lower(coalesce(x.name, '')) || ':' || x.\"desc\" || ':' || "
            "lower(coalesce(x.coll, '')) || ':' || x.key, ',') from pragma_index_xinfo(l.name) x), '约束 unique(' || "
            "(select group_concat(i.name, ',') from pragma_index_info(l.name) i) || ')' from sqlite_master m "
            "join pragma_index_list(m.name) l where m.type = 'table' and l.origin <> 'c' "
            "and m.name not like 'sqlite\\_%' escape '\\' "
            "union all select m.name, group_concat(f.id || ':' || f.seq || ':' || lower(f.\"table\") || ':' || "
            "lower(f.\"from\") || ':' || lower(coalesce(f.\"to\", '')) || ':' || f.on_update || ':' || f.on_delete || "
            "':' || f.\"match\", ','), '外键' from sqlite_master m join pragma_foreign_key_list(m.name) f "
            "where m.type = 'table' and m.name not like 'sqlite\\_%' escape '\\' group by m.name"),
        QString(),
        QStringLiteral("select 1 where 0"),
    };
    static const StructureStatements server{
        QStringList{relations(), triggers(), rules(), policies(), namedObjects()}.join(QStringLiteral(" union all ")),
        columns(),
        constraints(),
        functions(),
        QStringLiteral("select extname::text from pg_extension where extname = 'pg_trgm'"),
    };
    return dialect.isServer() ? server : sqlite;
}

} // namespace schema
