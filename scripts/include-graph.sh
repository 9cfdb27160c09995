#!/usr/bin/env bash
# Prints each source folder and the folders its files include ("#include
# "folder/file.h""), one folder a line: the graph the link lists of the top
# CMakeLists.txt must follow. The program's entry and the forms index
# (app/main.cpp, app/all_forms.cpp) are shown on their own, as they are their
# own targets. With -t, the test folders are listed too.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"
with_tests=0
[ "${1:-}" = "-t" ] && with_tests=1

folders=$(find . -path ./build -prune -o -path ./tests -prune -o -path ./bench -prune \
            -o -path ./db -prune -o -path ./scripts -prune -o -path './.*' -prune \
            -o -type f \( -name '*.cpp' -o -name '*.h' \) -print |
          sed 's|^\./||; s|/[^/]*$||' | sort -u)

# The folders the files given include, one a line, the files' own folder left out.
included() {
  local self=$1; shift
  sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)\/[^/"]*".*/\1/p' "$@" |
    sort -u | grep -Fxv "$self" | grep -Fx -f <(printf '%s\n' $folders) || true
}

show() {
  local name=$1 self=$2; shift 2
  [ $# -gt 0 ] || return 0
  printf '%-24s -> %s\n' "$name" "$(included "$self" "$@" | tr '\n' ' ' | sed 's/ $//')"
}

for d in $folders; do
  files=()
  for f in "$d"/*.cpp "$d"/*.h; do
    [ -e "$f" ] || continue
    case $f in app/main.cpp|app/all_forms.cpp) continue ;; esac
    files+=("$f")
  done
  show "$d" "$d" "${files[@]}"
done
show "app/all_forms.cpp" app app/all_forms.cpp
show "app/main.cpp" app app/main.cpp

if [ $with_tests = 1 ]; then
  for t in $(find tests -name 'tst_*.cpp' | sort); do
    show "$t" "$(dirname "$t")" "$t"
  done
fi
