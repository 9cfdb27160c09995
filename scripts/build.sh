#!/usr/bin/env bash
# Configures and builds ORBEX into build/ of the checkout: the targets named
# (the program alone: "orbex"), or everything. ORBEX_JOBS sets the parallel
# compile jobs (default: one per core).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# Ninja schedules the whole tree's steps at once (make walks it target by
# target) and starts no process per target to check its dependencies; a tree
# configured before keeps the generator it has.
generator=()
if [ ! -e "$here/build/CMakeCache.txt" ] && command -v ninja >/dev/null; then
  generator=(-G Ninja)
fi
cmake -S "$here" -B "$here/build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$here/build" -j"${ORBEX_JOBS:-$(nproc)}" "${targets[@]}"
