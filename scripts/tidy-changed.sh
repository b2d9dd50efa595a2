#!/usr/bin/env bash
# Runs clang-tidy (the project's .clang-tidy) on the C++ sources changed
# against a base revision, with the compile commands of a build folder.
#   scripts/tidy-changed.sh [BUILD_DIR]     (default build/asan)
# KORVALD_BASE names the base revision (default: origin/main, else main).
# Exits 1 when clang-tidy reports a warning.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${1:-build/asan}
CLANG_TIDY=${CLANG_TIDY:-clang-tidy}
if [ ! -f "$BUILD_DIR/compile_commands.json" ]; then
  echo "sem $BUILD_DIR/compile_commands.json: configure o build antes (cmake --preset asan)" >&2
  exit 2
fi
base=${KORVALD_BASE:-}
if [ -z "$base" ]; then
  if git rev-parse -q --verify origin/main >/dev/null; then base=origin/main; else base=main; fi
fi
mapfile -t files < <(git diff --name-only --diff-filter=ACMR "$(git merge-base "$base" HEAD)" -- \
                       '*.cpp' | grep -v '^tests/fuzz/' || true)
# Only the files this build compiles (the benchmarks are built in their own
# preset, with include paths the asan build does not know).
mapfile -t files < <(for f in "${files[@]}"; do
                       if grep -qF "\"$PWD/$f\"" "$BUILD_DIR/compile_commands.json"; then echo "$f"; fi
                     done)
if [ ${#files[@]} -eq 0 ]; then
  echo "Nenhum arquivo C++ alterado desde $base."
  exit 0
fi
# The build's precompiled headers are GCC's, which clang cannot read: clang-tidy
# gets the compile commands without them (every file includes what it uses).
tidy_db=$(mktemp -d)
trap 'rm -rf "$tidy_db"' EXIT
sed -E 's# -Winvalid-pch##g; s# -include [^ ]*/cmake_pch\.hxx##g' \
  "$BUILD_DIR/compile_commands.json" >"$tidy_db/compile_commands.json"
# GCC-only flags in the compile commands are not clang's business.
"$CLANG_TIDY" -p "$tidy_db" --quiet --warnings-as-errors='*' \
  --extra-arg=-Wno-unknown-warning-option --extra-arg=-Wno-unused-command-line-argument \
  "${files[@]}"
