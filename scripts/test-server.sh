# Sourced by the test commands (test.sh, sanitize.sh): starts a throwaway
# MariaDB for the suites on a free port, with the postal-code fixture, and
# exports what the suites read to reach it. The server and its folder go when
# the sourcing script exits. Needs $here (the checkout).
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
