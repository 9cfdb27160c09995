#!/usr/bin/env bash
# Installs what is missing, builds ORBEX and runs the whole test suite on a
# throwaway MariaDB with the offscreen Qt platform. Exits with ctest's status.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$here/scripts/install-deps.sh"
bash "$here/scripts/build.sh"

. "$here/scripts/test-server.sh"
status=0
# Twice as many suites as cores: a suite spends about half its time waiting
# (on the server, another station's lock, a relay, a server of its own
# starting), so one a core leaves the cores idle; on two cores the whole run
# took two thirds of the time. ORBEX_TEST_JOBS sets another number.
ctest --test-dir "$here/build" --output-on-failure -j"${ORBEX_TEST_JOBS:-$(($(nproc) * 2))}" "$@" || status=$?
exit $status
