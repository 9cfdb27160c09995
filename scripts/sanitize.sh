#!/usr/bin/env bash
# Runs the suites that work on threads or reopen lost connections under a
# sanitizer, on a throwaway MariaDB: memory faults (AddressSanitizer, with
# UndefinedBehaviorSanitizer) or data races (ThreadSanitizer). Not part of
# the test command: a developer runs it after touching connections, threads
# or the reading of long lists.
#
#   bash scripts/sanitize.sh address [ctest-regex]
#   bash scripts/sanitize.sh thread  [ctest-regex]
#
# Each sanitizer builds into its own folder (build-asan, build-tsan) beside
# build/. Exits with ctest's status; a sanitizer's report fails its suite.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
kind=${1:-}
# The suites whose code runs on threads of its own or reopens a connection the
# server ended: the reading ahead of prints, the totals pass after a save
# (and after the clerk's own save on a long list), the unit of work's look
# after a lost answer, the relay that loses or cuts answers, the import's
# target session and its raised marks, the settlement page's lost answers.
default_suites='report_print_sessions_ended|app_maintenance_list_pages|app_data_module|common_unit_of_work|ledger_engine_settlements|billing_engine_billing_run|billing_engine_document_batch|app_maintenance_two_stations|app_maintenance_search|ledger_settlement_list_set|ledger_book_seen_rows|ledger_settlement_page_lost_answers|db_import_engine_database_import|db_import_engine_import_numbering|report_cut_readings|common_cut_answers'
suites=${2:-$default_suites}

case "$kind" in
  address) dir=build-asan; flags="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined" ;;
  thread)  dir=build-tsan; flags="-fsanitize=thread" ;;
  *) echo "usage: $0 address|thread [ctest-regex]" >&2; exit 2 ;;
esac

bash "$here/scripts/install-deps.sh"
generator=()
if [ ! -e "$here/$dir/CMakeCache.txt" ] && command -v ninja >/dev/null; then generator=(-G Ninja); fi
cmake -S "$here" -B "$here/$dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_SHARED_LINKER_FLAGS="$flags" >/dev/null
targets=()
for t in ${suites//|/ }; do targets+=(--target "$t"); done
cmake --build "$here/$dir" -j"${ORBEX_JOBS:-$(nproc)}" "${targets[@]}"

. "$here/scripts/test-server.sh"
# A finding ends the suite with a failure. Leaks are not looked for: Qt and the
# client library keep what they allocate once until the process ends.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:halt_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The suites fork helpers (the database loader, a child case); those execute
# another program at once, so threads of the forking process do not matter.
# Qt is not built with the sanitizer: its own loads and stores are not seen,
# nor the futex-based mutexes that order them, yet its calls to the
# allocator, memmove and pthread were, and made races with no frame of ours
# on either side (the threads Qt's painting starts over its pool, a QThread's
# end, Qt's lock free list). ignore_noninstrumented_modules leaves out what
# an uninstrumented library does inside those calls; the locks it takes
# still count, and every access of our own code is checked. A function run
# by QThread::create goes through the C++ library's call_once and is then
# unchecked too: threads of ours are standard threads (or QThread
# subclasses).
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 die_after_fork=0 ignore_noninstrumented_modules=1 suppressions=$here/scripts/tsan.supp"
status=0
# A suite that also runs over TLS (its "_tls" twin, tests/CMakeLists.txt) runs so here too.
ctest --test-dir "$here/$dir" --output-on-failure -j"${ORBEX_JOBS:-$(nproc)}" -R "^($suites)(_tls)?\$" --timeout 1800 || status=$?
exit $status
