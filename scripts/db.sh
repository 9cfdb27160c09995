#!/usr/bin/env bash
# MariaDB servers for ORBEX: the private one of each user, throwaway ones for tests, and the
# databases of any server, an office's included.
#
#   scripts/db.sh start DATADIR PORT SOCKET [OPTION...]
#                                             initialise (first use) and start a server on 127.0.0.1:PORT (tests,
#                                             scratch), with the server options given; waits until it answers
#   scripts/db.sh private DATADIR SOCKET      the same for the program's own server: no TCP listener, SOCKET in a
#                                             folder and DATADIR only this user can open; a server of DATADIR
#                                             started before with a TCP listener is restarted without one
#   scripts/db.sh stop DATADIR                stop the server of DATADIR (no-op when it is not running)
#   scripts/db.sh load SERVER DBNAME          create DBNAME from db/ (schema, seed rows, migrations); fails if it exists
#   scripts/db.sh migrate SERVER DBNAME       apply the migrations that DBNAME has not had yet
#   scripts/db.sh client SERVER [ARGS...]     the mariadb client on that server
#   scripts/db.sh scratch                     start (or reuse) a scratch server under /tmp/orbex-scratch-$UID and
#                                             print the client command that reaches it
# SERVER: the PORT of a server started by "start", the SOCKET of the private server (the path
# scripts/run.sh prints), or, for any other server, the mariadb client's own options, for instance
#   --defaults-extra-file=FILE   (an option file: [client] host=, port=, user=, password=, ssl-ca=)
#   -h HOST -P PORT -u USER -p   (-p asks for the password)
# (more in scripts/server-connection.sh). A password is never given on the command line.
#
# Servers always run with --no-defaults, so Debian's own configuration (and its system socket) never applies.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$here/scripts/server-connection.sh"

server_bin() {
  for b in mariadbd /usr/sbin/mariadbd mysqld /usr/sbin/mysqld; do
    if command -v "$b" >/dev/null 2>&1; then command -v "$b"; return; fi
  done
  echo "mariadbd not found: install mariadb-server" >&2; exit 1
}

# client PORT|SOCKET [args...]: the mariadb client on a server of this
# script's own, as its root (without a password).
client() {
  local to=$1; shift
  server_from_args "$to"
  server_client "$@"
}

tmpdir_of() { echo "${1%/}-tmp"; }

userflag=()
[ "$(id -u)" = 0 ] && userflag=(--user=root)

# The installing server has the temporary folder of the server to come: one
# starting up in a shared /tmp removes the internal temporary files it finds
# there, and those may be another installation's, running at the same time.
install_db() { # install_db DATADIR: the system tables, on first use
  local datadir=$1
  mkdir -p "$datadir"
  if [ ! -d "$datadir/mysql" ]; then
    mkdir -p -m 700 "$(tmpdir_of "$datadir")"
    mariadb-install-db --no-defaults "${userflag[@]}" --datadir="$datadir" \
      --auth-root-authentication-method=normal --skip-test-db \
      --lower-case-table-names=1 --tmpdir="$(tmpdir_of "$datadir")" >"$datadir/install.log" 2>&1 \
      || { cat "$datadir/install.log" >&2; exit 1; }
  fi
}

# Asked through its socket whether it answers: the options may have the
# server refuse its passwordless root over TCP (--require-secure-transport).
start() {
  local datadir=$1 port=$2 socket=$3; shift 3
  install_db "$datadir"
  if client "$socket" -e "select 1" >/dev/null 2>&1; then return 0; fi
  launch "$datadir" "$socket" "$socket" --port="$port" --bind-address=127.0.0.1 "$@"
}

# DIR made (or found) a folder this user owns and alone can open. Refused when
# another account owns it (one made in a shared /tmp ahead of this user) or it
# is a link.
private_dir() {
  local dir=$1
  mkdir -p "$(dirname "$dir")"
  mkdir -m 700 "$dir" 2>/dev/null || true
  if [ -L "$dir" ] || [ ! -d "$dir" ] || [ "$(stat -c %u "$dir")" != "$(id -u)" ]; then
    echo "$dir is not a folder of this user's own: remove it, or choose another place" >&2
    exit 1
  fi
  chmod 700 "$dir"
}

running() { # running DATADIR: its server process is alive
  local pidfile="$1/mariadbd.pid"
  [ -f "$pidfile" ] && kill -0 "$(cat "$pidfile")" 2>/dev/null
}

# The program's own server reaches its user alone: no TCP listener (any
# account of the computer may open 127.0.0.1), its socket in a folder only
# this user can open, its files in folders only this user can read. Its root
# account keeps no password: nothing but this user reaches it.
private() {
  local datadir=$1 socket=$2
  private_dir "$(dirname "$socket")"
  private_dir "$datadir"
  private_dir "$(tmpdir_of "$datadir")"
  install_db "$datadir"
  if running "$datadir"; then
    # Kept when it is private already; one started before this was so (on
    # 127.0.0.1, without a password) is restarted without its listener.
    [ "$(client "$socket" -N -e "select @@skip_networking" 2>/dev/null)" = 1 ] && return 0
    stop "$datadir"
  fi
  launch "$datadir" "$socket" "$socket" --skip-networking
}

# launch DATADIR ANSWERS SOCKET [server options...]: starts the server and
# waits until it answers at ANSWERS (a port, or the socket).
launch() {
  local datadir=$1 answers=$2 socket=$3; shift 3
  # A temporary folder of the server's own, beside its data (a folder inside
  # would be listed as a database): a server starting up removes the internal
  # temporary files it finds in its temporary folder, and with a shared /tmp
  # those would be another running server's. Its user's alone, as its data.
  mkdir -p -m 700 "$(tmpdir_of "$datadir")"
  local extra=()
  [ -n "${ORBEX_DB_FAST:-}" ] && extra=(--innodb-flush-log-at-trx-commit=0 --innodb-doublewrite=0 --sync-binlog=0 --innodb-file-per-table=0)
  "$(server_bin)" --no-defaults "${userflag[@]}" --datadir="$datadir" "$@" \
    --socket="$socket" --pid-file="$datadir/mariadbd.pid" --log-error="$datadir/error.log" --tmpdir="$(tmpdir_of "$datadir")" \
    --lower-case-table-names=1 --character-set-server=utf8mb4 --collation-server=utf8mb4_general_ci \
    --default-storage-engine=InnoDB --skip-log-bin --innodb-buffer-pool-size=256M \
    --sql-mode=STRICT_ALL_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION \
    --max-connections=500 --max-allowed-packet=64M "${extra[@]}" >/dev/null 2>&1 &
  for _ in $(seq 1 300); do
    if client "$answers" -e "select 1" >/dev/null 2>&1; then return 0; fi
    sleep 0.1
  done
  echo "the database server did not start; see $datadir/error.log" >&2
  tail -20 "$datadir/error.log" >&2 || true
  exit 1
}

stop() {
  local datadir=$1 pidfile="$1/mariadbd.pid"
  [ -f "$pidfile" ] || return 0
  local pid; pid=$(cat "$pidfile")
  if kill "$pid" 2>/dev/null; then
    local gone=
    for _ in $(seq 1 300); do kill -0 "$pid" 2>/dev/null || { gone=1; break; }; sleep 0.1; done
    [ -n "$gone" ] || kill -9 "$pid" 2>/dev/null || true
  fi
  # Empty once the server is down; kept if anything was left in it.
  rmdir "$(tmpdir_of "$datadir")" 2>/dev/null || true
}

shopt -s nullglob
export LC_ALL=C   # globs sort by byte order: migrations apply strictly in name order
# Schema changes after the first release come as numbered files
# db/migrations/NNNN_what.sql (four digits, next free number). Each database
# records the ones it has had in ORBEX_MIGRACOES; ORBEX_MIGRATIONS_DIR points
# elsewhere only for the tests of this script.
migrations_dir() { echo "${ORBEX_MIGRATIONS_DIR:-$here/db/migrations}"; }

# load DBNAME and migrate DBNAME run on the server named on the command line
# (server_from_args).
load() {
  local db=$1 f
  server_client -e "CREATE DATABASE \`$db\` CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"
  for f in "$here"/db/schema/*.sql "$here"/db/seed/*.sql; do
    server_client "$db" <"$f" || { echo "failed loading $f" >&2; exit 1; }
  done
  migrate "$db"
}

# Applies, in name order, every migration that DBNAME has not recorded. A
# migration that fails stops here with the server's message and is not
# recorded, so fixing it and running migrate again applies it then. A
# database made before the record table was part of db/schema gets it here.
migrate() {
  local db=$1 f name recorded
  # The record table and what it holds, in one trip: every run of the client
  # is a new session (a TLS handshake, on an office's server).
  recorded=$(cat "$here/db/schema/00_migracoes.sql" - <<<"SELECT ARQ FROM ORBEX_MIGRACOES;" | server_client "$db" -N)
  for f in "$(migrations_dir)"/*.sql; do
    name=$(basename "$f")
    if ! [[ $name =~ ^[0-9]{4}_[A-Za-z0-9_]+\.sql$ ]]; then
      echo "migration $name: the name must be NNNN_what.sql" >&2; exit 1
    fi
    if ! grep -qixF -- "$name" <<<"$recorded"; then
      echo "applying migration $name"
      if ! server_client "$db" <"$f"; then
        echo "migration $name failed; it was not recorded and the later ones were not applied" >&2
        exit 1
      fi
      server_client "$db" -e "INSERT INTO ORBEX_MIGRACOES (ARQ) VALUES ('$name')"
    fi
  done
}

usage() { sed -n '2,23p' "$0" >&2; exit 2; }

case "${1:-}" in
  start) [ $# -ge 4 ] || usage; shift; start "$@" ;;
  private) private "$2" "$3" ;;
  stop) stop "$2" ;;
  load|migrate)
    what=$1; shift
    server_from_args "$@"; shift "$server_shift"
    [ $# -eq 1 ] && [ -n "$1" ] || usage
    if [ "$what" = load ]; then
      load "$1" >/dev/null
      echo "database $1 created from db/ ($server_where)"
    else
      migrate "$1"
    fi
    ;;
  client)
    shift
    server_from_args "$@"; shift "$server_shift"
    server_client "$@"
    ;;
  scratch)
    d=/tmp/orbex-scratch-$(id -u); p=${ORBEX_SCRATCH_PORT:-3399}
    ORBEX_DB_FAST=1 start "$d/data" "$p" "$d/s.sock"
    echo "mariadb --no-defaults --protocol=tcp -h 127.0.0.1 -P $p -u root"
    echo "(create a database of your own name with CREATE DATABASE and load your file with: ... DBNAME < file.sql)"
    ;;
  *) usage ;;
esac
