#!/usr/bin/env bash
# What `make test` runs: the sanitizer build, every test on both engines and a
# short fuzz run, then how long each step took, so that a slow first run on a
# fresh machine shows where its time went.
set -euo pipefail
cd "$(dirname "$0")/.."
TEST_JOBS="${TEST_JOBS:-$(nproc 2>/dev/null || echo 2)}"

tempos=()
passo() {
  local nome=$1 inicio fim
  shift
  inicio=$(date +%s)
  "$@"
  fim=$(date +%s)
  tempos+=("$(printf '%-10s %5d s' "$nome" $((fim - inicio)))")
}

passo pacotes bash scripts/install-deps.sh
passo configurar cmake --preset asan
passo compilar cmake --build --preset asan
passo testes ctest --preset asan --parallel "$TEST_JOBS"
passo fuzz bash scripts/fuzz.sh

echo "Tempo de cada passo de make test:"
printf '  %s\n' "${tempos[@]}"
