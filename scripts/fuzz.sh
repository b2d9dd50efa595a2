#!/usr/bin/env bash
# A short fuzz run of every fuzz target (tests/fuzz) with clang's libFuzzer:
# the fuzz preset, a few seconds each from the seed corpus. Without clang or
# libFuzzer it says so and exits 0: the asan tests replay the corpus anyway.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang++ >/dev/null 2>&1; then
  echo "clang++ ausente: fuzz curto não executado (o corpus roda nos testes asan)."
  exit 0
fi
if ! echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' |
     clang++ -x c++ -fsanitize=fuzzer - -o /dev/null >/dev/null 2>&1; then
  echo "libFuzzer ausente: fuzz curto não executado (o corpus roda nos testes asan)."
  exit 0
fi
cmake --preset fuzz
cmake --build --preset fuzz
ctest --preset fuzz
