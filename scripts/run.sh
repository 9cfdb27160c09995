#!/usr/bin/env bash
# Installs what is missing, builds ORBEX and starts it on the user's own
# private MariaDB (created with schema and seed rows on first use, reused after).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$here/scripts/install-deps.sh"
bash "$here/scripts/build.sh" orbex

data=${ORBEX_DATA_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/orbex}
sockdir=/tmp/orbex-$(id -u)
# One socket per server: two private servers of one user (another data
# folder) must not share a socket file.
socket=$sockdir/mysqld-$(printf '%s' "$data" | cksum | cut -d' ' -f1).sock
mkdir -p "$data"
chmod 700 "$data"
# Reached through its socket alone, by this user alone (scripts/db.sh private).
bash "$here/scripts/db.sh" private "$data/mariadb" "$socket"
if [ -z "$(bash "$here/scripts/db.sh" client "$socket" -N -e "SHOW DATABASES LIKE 'ORBEX'")" ]; then
  echo "Criando o banco de dados ORBEX..."
  bash "$here/scripts/db.sh" load "$socket" ORBEX
else
  bash "$here/scripts/db.sh" migrate "$socket" ORBEX
fi
# The program reaches the server at SERV of its settings file, beside the
# executable: the client library takes a lower-case "localhost" to the
# socket MYSQL_UNIX_PORT names (any other name, "LOCALHOST" included, goes
# over TCP, where this server does not listen). A new file is written so; one
# written before with this computer's name for the server is pointed at the
# socket. A file naming another server (an office's) is left as it is.
ini=$here/build/ORBEX.INI
if [ ! -e "$ini" ]; then
  printf '[ORBEX]\r\nSERV=localhost\r\nGRUPO=REDE\r\nBANCO=ORBEX\r\nUSUARIO=root\r\nSENHA=\r\nSIS=\r\nVER=\r\n' >"$ini"
else
  LC_ALL=C sed -i -E 's/^([[:space:]]*SERV[[:space:]]*=[[:space:]]*)(localhost|127\.0\.0\.1)([[:space:]]*)$/\1localhost\3/I' "$ini"
fi
export MYSQL_UNIX_PORT=$socket
unset MYSQL_TCP_PORT
echo "Servidor no socket $socket, só para este usuário (dados em $data/mariadb)"
echo "Para parar o servidor: bash $here/scripts/db.sh stop $data/mariadb"
exec "$here/build/orbex" "$@"
