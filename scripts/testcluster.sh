#!/usr/bin/env bash
# Sourced by test.sh: starts a throwaway PostgreSQL cluster in a temporary folder on a Unix socket (no TCP), with
# scram-sha-256 password authentication, and stops it and removes the folder when the shell exits. The tests log
# in as a shop does after the README's server paragraph: a role "shop" that may create databases, its password in
# a password file (PGPASSFILE, libpq's ~/.pgpass); PGHOST/PGPORT/PGUSER name the server and the role.
pg_bin="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)"
[ -x "$pg_bin/initdb" ] || { echo "PostgreSQL server binaries not found" >&2; exit 1; }
pg_dir="$(mktemp -d /tmp/storeledger-pg.XXXXXX)"
pg_as() {
  # initdb and the server refuse to run as root: run them as the postgres user then.
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}
[ "$(id -u)" -eq 0 ] && chown postgres "$pg_dir"
pg_stop() {
  pg_as "$pg_bin/pg_ctl" -D "$pg_dir/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$pg_dir"
}
trap pg_stop EXIT
pg_secret() { head -c 24 /dev/urandom | od -An -tx1 | tr -d ' \n'; }
pg_admin_password="$(pg_secret)"
pg_shop_password="$(pg_secret)"
(umask 077 && printf '%s\n' "$pg_admin_password" >"$pg_dir/pwfile")
[ "$(id -u)" -eq 0 ] && chown postgres "$pg_dir/pwfile"
pg_as "$pg_bin/initdb" -D "$pg_dir/data" -U postgres --auth=scram-sha-256 --pwfile="$pg_dir/pwfile" -E UTF8 \
  --locale=C.UTF-8 >"$pg_dir/initdb.log" 2>&1 || { cat "$pg_dir/initdb.log" >&2; exit 1; }
rm -f "$pg_dir/pwfile"
pg_as "$pg_bin/pg_ctl" -D "$pg_dir/data" -l "$pg_dir/server.log" -w -o \
  "-k $pg_dir -c listen_addresses='' -p 5432 -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" \
  start >/dev/null || { cat "$pg_dir/server.log" >&2; exit 1; }
# The password file the tests read, private as libpq wants it; the superuser's line only makes the role.
(umask 077 && printf '*:*:*:postgres:%s\n*:*:*:shop:%s\n' "$pg_admin_password" "$pg_shop_password" >"$pg_dir/pgpass")
export PGPASSFILE="$pg_dir/pgpass" PGHOST="$pg_dir" PGPORT=5432
# createuser -d -P shop: a role that may create databases, with a password
printf "create role shop login createdb password '%s';\n" "$pg_shop_password" |
  PGUSER=postgres "$pg_bin/psql" -X -q -d postgres -v ON_ERROR_STOP=1 >/dev/null ||
  { echo "cannot create the test role" >&2; exit 1; }
sed -i '/^\*:\*:\*:postgres:/d' "$pg_dir/pgpass"
unset pg_admin_password pg_shop_password
export PGUSER=shop
