#!/usr/bin/env bash
# Fails when a tracked C++ file is not formatted as .clang-format says.
# Lists the files to reformat (clang-format -i FILE) and exits 1.
set -euo pipefail
cd "$(dirname "$0")/.."
CLANG_FORMAT=${CLANG_FORMAT:-clang-format}
mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
[ ${#files[@]} -eq 0 ] && exit 0
"$CLANG_FORMAT" --dry-run -Werror "${files[@]}"
echo "Formato conferido: ${#files[@]} arquivo(s)."
