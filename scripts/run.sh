#!/usr/bin/env bash
# Installs what is missing, builds ORBEX and starts it on the user's own
# private MariaDB (created with schema and seed rows on first use, reused after).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$here/scripts/install-deps.sh"
bash "$here/scripts/build.sh" orbex

data=${ORBEX_DATA_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/orbex}
port=${ORBEX_DB_PORT:-$((3390 + $(id -u) % 500))}
sockdir=/tmp/orbex-$(id -u)
# One socket per server: two private servers of one user (another data
# folder, another port) must not share a socket file.
socket=$sockdir/mysqld-$port-$(printf '%s' "$data" | cksum | cut -d' ' -f1).sock
mkdir -p "$data" "$sockdir"
bash "$here/scripts/db.sh" start "$data/mariadb" "$port" "$socket"
if [ -z "$(bash "$here/scripts/db.sh" client "$port" -N -e "SHOW DATABASES LIKE 'ORBEX'")" ]; then
  echo "Criando o banco de dados ORBEX..."
  bash "$here/scripts/db.sh" load "$port" ORBEX
else
  bash "$here/scripts/db.sh" migrate "$port" ORBEX
fi
# The settings file's defaults ("LOCALHOST", root, empty password) reach this
# server: upper-case LOCALHOST goes over TCP to MYSQL_TCP_PORT, a lower-case
# localhost to the private socket.
export MYSQL_TCP_PORT=$port MYSQL_UNIX_PORT=$socket
echo "Servidor em 127.0.0.1:$port (dados em $data/mariadb, socket $socket)"
echo "Para parar o servidor: bash $here/scripts/db.sh stop $data/mariadb"
exec "$here/build/orbex" "$@"
