# Sourced by the test commands (test.sh, sanitize.sh): starts a throwaway
# MariaDB for the suites on a free port, with the postal-code fixture, and
# exports what the suites read to reach it. The server and its folder go when
# the sourcing script exits. Needs $here (the checkout).
# The server's files in memory where the machine has room there: a schema
# change waits for the disk on every table, and so did each suite's fresh
# database (three times as long on disk as in memory).
base=/tmp
if [ -d /dev/shm ] && [ -w /dev/shm ] && [ "$(df -Pk /dev/shm | awk 'NR == 2 { print $4 }')" -ge 4194304 ]; then
  base=/dev/shm
fi
tmp=$(mktemp -d "$base/orbex-t.XXXXXX")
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
# The server also takes encrypted connections, with a certificate for
# 127.0.0.1 signed by a throwaway authority: the suites that run over TLS as
# well (ORBEX_TEST_TLS, tests/CMakeLists.txt) reach it as an account it lets
# in over TLS only (tests/support/test_database.cpp), the test support's
# relays speaking TLS on both sides.
ssl=$tmp/ssl
mkdir -p "$ssl"
(
  cd "$ssl"
  key=(-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes)
  openssl req -x509 "${key[@]}" -keyout ca-key.pem -out ca.pem -days 2 -subj "/CN=ORBEX testes AC"
  openssl req "${key[@]}" -keyout server-key.pem -out server.csr -subj "/CN=127.0.0.1"
  printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\n' >names.cnf
  openssl x509 -req -in server.csr -CA ca.pem -CAkey ca-key.pem -CAcreateserial -days 2 -extfile names.cnf \
    -out server-cert.pem
) >/dev/null 2>&1 || { echo "the test server's certificates could not be made (openssl)" >&2; exit 1; }
ORBEX_DB_FAST=1 bash "$here/scripts/db.sh" start "$tmp/data" "$port" "$tmp/s.sock" \
  --ssl-ca="$ssl/ca.pem" --ssl-cert="$ssl/server-cert.pem" --ssl-key="$ssl/server-key.pem"
# One postal-code database for every suite (its name is fixed).
bash "$here/scripts/load-cep.sh" "$port" --fixture >/dev/null
# One database loaded from db/ that each suite's fresh database is copied
# from (tests/support/test_database.cpp): a load of its own per suite runs a
# client process for every schema file and migration.
template=orbex_test_template
bash "$here/scripts/db.sh" load "$port" "$template" >/dev/null

export ORBEX_TEST_PORT=$port MYSQL_TCP_PORT=$port MYSQL_UNIX_PORT=$tmp/s.sock QT_QPA_PLATFORM=offscreen \
  ORBEX_TEST_SSL_DIR=$ssl ORBEX_TEST_TEMPLATE=$template
