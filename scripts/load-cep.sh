#!/usr/bin/env bash
# Create the postal-code database "PRAVIA-CEP" beside ORBEX and fill it.
#
#   scripts/load-cep.sh SERVER [--replace] [--charset NAME] [DUMP.sql | DUMP.sql.gz | --fixture]
#
#   SERVER      the port of a server started with scripts/db.sh, the socket of the private server
#               scripts/run.sh starts (the path it prints), or, for any other server (an office's),
#               the mariadb client's own options: --defaults-extra-file=FILE (an option file whose
#               [client] group holds host=, port=, user=, password=, ssl-ca=), or -h HOST -P PORT
#               -u USER -p (-p asks for the password); see scripts/server-connection.sh
#   DUMP.sql    a dump of the postal-code directory that you supply; it may be a data-only
#               dump of the tables LOC and LOGR, or a full dump that creates them itself
#               (then its own table definitions are used); .gz files are read as they are
#   --fixture   load the small sample directory of db/cep/fixture.sql (for tests)
#   --replace   drop an existing "PRAVIA-CEP" first (without it an existing one is left alone)
#   --charset   character set the dump is written in, when it has no SET NAMES of its own
#               (default utf8mb4; dumps of the national directory are often latin1)
#
# Without a dump the database is created with empty tables. The program opens the postal-code
# connection only when this database exists, so dropping it switches the postal-code search off.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
db='PRAVIA-CEP'

usage() { sed -n '2,20p' "$0" >&2; exit 2; }

. "$here/scripts/server-connection.sh"
server_from_args "$@"; shift "$server_shift"

replace=0 charset=utf8mb4 source=
while [ $# -gt 0 ]; do
  case "$1" in
    --replace) replace=1 ;;
    --fixture) source="$here/db/cep/fixture.sql" ;;
    --charset) [ $# -ge 2 ] || usage; charset=$2; shift ;;
    --charset=*) charset=${1#--charset=} ;;
    -h|--help) usage ;;
    -*) echo "load-cep: unknown option $1" >&2; usage ;;
    *) source=$1 ;;
  esac
  shift
done
if [ -n "$source" ] && [ ! -r "$source" ]; then
  echo "load-cep: cannot read $source" >&2; exit 1
fi

client() { server_client "$@"; }

if ! answer=$(client -e "select 1" 2>&1 >/dev/null); then
  echo "load-cep: the database server did not answer ($server_where): $answer" >&2
  exit 1
fi

exists=$(client -N -e "SHOW DATABASES LIKE '$db'")
if [ -n "$exists" ]; then
  if [ "$replace" = 1 ]; then
    client -e "DROP DATABASE \`$db\`"
  else
    echo "load-cep: the database $db already exists ($server_where; use --replace to rebuild it)" >&2
    exit 1
  fi
fi

read_source() { case "$source" in *.gz) gzip -dc -- "$source" ;; *) cat -- "$source" ;; esac; }

# A full dump brings its own LOC and LOGR; a data-only dump needs ours first.
own_tables=0
if [ -n "$source" ] && (set +o pipefail; read_source | grep -qiE '^[[:space:]]*CREATE[[:space:]]+TABLE'); then
  own_tables=1
fi

client -e "CREATE DATABASE \`$db\` CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"
fail() { echo "load-cep: $1; the database $db was dropped again" >&2; client -e "DROP DATABASE IF EXISTS \`$db\`" || true; exit 1; }

if [ "$own_tables" = 0 ]; then
  client "$db" <"$here/db/cep/schema.sql" || fail "the schema did not load"
fi
if [ -n "$source" ]; then
  echo "loading $source into $db ..."
  read_source | client --default-character-set="$charset" "$db" || fail "the dump did not load"
fi

# The program reads these columns by name; a dump without them is of no use to it.
missing=$(client -N "$db" -e "
  SELECT CONCAT(t.TAB, '.', t.COL) FROM (
    SELECT 'LOC' AS TAB, 'CEP_LOC' AS COL UNION ALL SELECT 'LOC', 'NOME' UNION ALL SELECT 'LOC', 'UF'
    UNION ALL SELECT 'LOGR', 'CEP' UNION ALL SELECT 'LOGR', 'LOC' UNION ALL SELECT 'LOGR', 'EST'
    UNION ALL SELECT 'LOGR', 'BAI_I' UNION ALL SELECT 'LOGR', 'BAI_F' UNION ALL SELECT 'LOGR', 'TIP'
    UNION ALL SELECT 'LOGR', 'DES' UNION ALL SELECT 'LOGR', 'PAR' UNION ALL SELECT 'LOGR', 'NIT'
    UNION ALL SELECT 'LOGR', 'NFT') t
  LEFT JOIN information_schema.COLUMNS c
    ON c.TABLE_SCHEMA = DATABASE() AND UPPER(c.TABLE_NAME) = t.TAB AND UPPER(c.COLUMN_NAME) = t.COL
  WHERE c.COLUMN_NAME IS NULL")
if [ -n "$missing" ]; then
  fail "the loaded tables lack the columns $(tr '\n' ' ' <<<"$missing")"
fi

client -N "$db" -e "SELECT CONCAT('$db: ', (SELECT COUNT(*) FROM LOC), ' localities, ',
                                  (SELECT COUNT(*) FROM LOGR), ' street stretches')"
