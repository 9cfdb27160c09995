#!/usr/bin/env bash
# Configures and builds ORBEX into build/ of the checkout: the targets named
# (the program alone: "orbex"), or everything. ORBEX_JOBS sets the parallel
# compile jobs (default: one per core).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$here/build" -j"${ORBEX_JOBS:-$(nproc)}" "${targets[@]}"
