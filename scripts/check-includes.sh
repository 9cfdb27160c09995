#!/usr/bin/env bash
# Checks that every product file compiles on its own: each .cpp of the folder
# libraries and the program is compiled alone (syntax only), without the
# batches and without the precompiled headers, so a file that uses what only
# its batch-mates or the precompiled headers include fails here. It also fails
# on a file whose macros, using-directives or file-scope names would reach the
# files after it in a batch (scripts/batch-leaks.pl) unless CMakeLists.txt
# names it among the files compiled alone. Run it after adding or moving files.
# Folders named (app registers ...) limit the check to their own files.
# ORBEX_JOBS sets the parallel compiles (default: one per core); the tree it
# configures is build-alone/ of the checkout.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
tree="$here/build-alone"
cmake -S "$here" -B "$tree" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORBEX_BATCHES=OFF \
      -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null

# One script per product file: the build's own command, syntax only; the
# list holds the file and its script.
rm -rf "$tree/alone" && mkdir -p "$tree/alone"
commands="$tree/alone/files.txt"
python3 - "$here" "$tree/compile_commands.json" "$tree/alone" "$@" >"$commands" <<'PY'
import json, os, shlex, sys
here, db, scripts, folders = sys.argv[1], sys.argv[2], sys.argv[3], [f.strip("/") for f in sys.argv[4:]]
for n, entry in enumerate(json.load(open(db))):
    path = os.path.relpath(entry["file"], here)
    if path.startswith(("..", "tests/", "bench/", "build")) or "_autogen" in path or not path.endswith(".cpp"):
        continue
    if folders and os.path.dirname(path) not in folders:
        continue
    args = shlex.split(entry["command"])
    # The compiler cache's launcher ("env VAR=... ccache") goes.
    if os.path.basename(args[0]) == "env":
        args = args[1:]
        while args and "=" in args[0]:
            args = args[1:]
    if args and os.path.basename(args[0]) == "ccache":
        args = args[1:]
    out = []
    skip = False
    for a in args:
        if skip:
            skip = False
        elif a in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
        elif a not in ("-c", "-MD", "-MMD"):
            out.append(a)
    script = os.path.join(scripts, "%d.sh" % n)
    with open(script, "w") as f:
        f.write("cd %s && %s -fsyntax-only\n" % (shlex.quote(entry["directory"]), shlex.join(out)))
    print(path + "\t" + script)
PY
[ -s "$commands" ] || { echo "no product files found in $tree/compile_commands.json" >&2; exit 1; }

# A file that fails leaves its compiler output beside its script.
cut -f2 "$commands" | xargs -P "${ORBEX_JOBS:-$(nproc)}" -n 1 sh -c 'bash "$0" >"$0.log" 2>&1 || mv "$0.log" "$0.failed"'
status=0
while IFS=$'\t' read -r file script; do
  if [ -e "$script.failed" ]; then
    echo "== $file"
    cat "$script.failed"
    status=1
  fi
done <"$commands"
[ $status -eq 0 ] || echo "the files above do not compile alone" >&2

# Files that leak into their batch-mates and are not named to be compiled alone.
cd "$here"
mapfile -t files < <(cut -f1 "$commands" | sort)
unnamed=$(perl scripts/batch-leaks.pl "${files[@]}" | while IFS= read -r finding; do
  grep -qxF "${finding%%:*}" "$tree/compiled_alone.txt" || echo "$finding"
done)
if [ -n "$unnamed" ]; then
  echo "$unnamed"
  echo "these reach the files after them in a batch: make them scoped, or name the file among the files compiled alone in CMakeLists.txt" >&2
  status=1
fi
[ $status -eq 0 ] && echo "${#files[@]} files compile alone"
exit $status
