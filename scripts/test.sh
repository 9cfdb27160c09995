#!/usr/bin/env bash
# Installs what is missing, builds ORBEX and runs the whole test suite on a
# throwaway MariaDB with the offscreen Qt platform. Exits with ctest's status.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$here/scripts/install-deps.sh"
bash "$here/scripts/build.sh"

. "$here/scripts/test-server.sh"
status=0
ctest --test-dir "$here/build" --output-on-failure -j"$(nproc)" "$@" || status=$?
exit $status
