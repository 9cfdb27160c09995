#!/usr/bin/env bash
# Installs what is missing, builds ORBEX and runs the whole test suite on a
# throwaway MariaDB with the offscreen Qt platform. Exits with ctest's status.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$here/scripts/install-deps.sh"
bash "$here/scripts/build.sh"

tmp=$(mktemp -d /tmp/orbex-t.XXXXXX)
port=""
for candidate in $(shuf -i 20000-29999 -n 50); do
  if ! (exec 3<>/dev/tcp/127.0.0.1/"$candidate") 2>/dev/null; then port=$candidate; break; fi
done
[ -n "$port" ] || { echo "no free port found" >&2; exit 1; }
cleanup() {
  bash "$here/scripts/db.sh" stop "$tmp/data" || true
  rm -rf "$tmp"
}
trap cleanup EXIT
ORBEX_DB_FAST=1 bash "$here/scripts/db.sh" start "$tmp/data" "$port" "$tmp/s.sock"
# One postal-code database for every suite (its name is fixed).
bash "$here/scripts/load-cep.sh" "$port" --fixture >/dev/null

export ORBEX_TEST_PORT=$port MYSQL_TCP_PORT=$port MYSQL_UNIX_PORT=$tmp/s.sock QT_QPA_PLATFORM=offscreen
status=0
ctest --test-dir "$here/build" --output-on-failure -j"$(nproc)" "$@" || status=$?
exit $status
