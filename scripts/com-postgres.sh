#!/usr/bin/env bash
# Runs a test program against the test suite's PostgreSQL cluster
# (scripts/pg-teste.sh): com-postgres.sh PASTA PROGRAMA [ARGUMENTOS...].
# Without a running cluster the test reports itself as skipped (status 77).
set -euo pipefail
pasta=$1
shift
if [ ! -s "$pasta/endereco" ]; then
  echo "skipped: no PostgreSQL"
  exit 77
fi
KORVALD_TESTE_POSTGRESQL=$(cat "$pasta/endereco")
PGPASSWORD=$(cat "$pasta/senha")
export KORVALD_TESTE_POSTGRESQL PGPASSWORD
# The model databases made at the cluster's start, when there are.
if [ -s "$pasta/modelo" ]; then export KORVALD_TESTE_MODELO=$(cat "$pasta/modelo"); fi
if [ -s "$pasta/modelo_demo" ]; then export KORVALD_TESTE_MODELO_DEMO=$(cat "$pasta/modelo_demo"); fi
exec "$@"
