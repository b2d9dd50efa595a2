#!/usr/bin/env bash
# A throw-away PostgreSQL cluster for the test suite.
#
#   pg-teste.sh start PASTA [CLI]
#                             creates and starts a cluster on a free local port
#                             and writes PASTA/endereco (the address of the
#                             maintenance database, without a password) and
#                             PASTA/senha (the test role's password); the
#                             cluster's files are in a temporary folder named
#                             in PASTA/dados (the server's user must reach it,
#                             which a build folder under /root is not). Given
#                             the build's korvald-cli, it also makes two model
#                             databases with the build's schema, one empty and
#                             one with the demo (PASTA/modelo, PASTA/modelo_demo
#                             name them), that the tests copy instead of
#                             creating every table again for each test
#   pg-teste.sh stop PASTA    stops the cluster and removes PASTA
#
# Without the server package, start prints "skipped: no PostgreSQL" and leaves
# no address behind: the PostgreSQL half of the tests then reports itself as
# skipped. The server refuses to run as root, so under root the cluster belongs
# to the unprivileged "postgres" user (or "nobody").
set -euo pipefail

acao=${1:-}
pasta=${2:-}
cli=${3:-}
if [ -z "$acao" ] || [ -z "$pasta" ]; then
  echo "uso: $0 start|stop PASTA" >&2
  exit 2
fi

bindir=""
for d in $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V -r); do
  if [ -x "$d/initdb" ] && [ -x "$d/pg_ctl" ]; then bindir=$d; break; fi
done

dono=""
if [ "$(id -u)" -eq 0 ]; then
  if id postgres >/dev/null 2>&1; then dono=postgres; else dono=nobody; fi
fi
como() {
  if [ -n "$dono" ]; then runuser -u "$dono" -- "$@"; else "$@"; fi
}

# Stops the cluster PASTA names (if any) and removes its files and PASTA.
parar() {
  local p=$1 d=""
  if [ -f "$p/dados" ]; then d=$(cat "$p/dados"); fi
  if [ -n "$d" ] && [ -n "$bindir" ] && [ -f "$d/cluster/postmaster.pid" ]; then
    como "$bindir/pg_ctl" -D "$d/cluster" -m fast -w stop >/dev/null 2>&1 || true
  fi
  if [ -n "$d" ] && [ -d "$d" ]; then rm -rf "$d"; fi
  rm -rf "$p"
}

case "$acao" in
start)
  if [ -z "$bindir" ]; then
    echo "skipped: no PostgreSQL (the server package is not installed)"
    rm -rf "$pasta"
    exit 0
  fi
  parar "$pasta"
  mkdir -p "$pasta"
  dados=$(mktemp -d "${TMPDIR:-/tmp}/korvald-pg.XXXXXX")
  chmod 755 "$dados"
  printf '%s\n' "$dados" >"$pasta/dados"
  senha=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 20)
  printf '%s\n' "$senha" >"$dados/senha-inicial"
  chmod 600 "$dados/senha-inicial"
  if [ -n "$dono" ]; then chown -R "$dono" "$dados"; fi
  como "$bindir/initdb" -D "$dados/cluster" -U korvald --auth-local=trust \
    --auth-host=scram-sha-256 --pwfile="$dados/senha-inicial" -E UTF8 --locale=C.UTF-8 \
    >"$pasta/initdb.log" 2>&1 || { cat "$pasta/initdb.log" >&2; exit 1; }
  rm -f "$dados/senha-inicial"
  porta=""
  for tentativa in $(seq 1 20); do
    p=$((20000 + RANDOM % 40000))
    if (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null; then continue; fi
    if como "$bindir/pg_ctl" -D "$dados/cluster" -l "$dados/servidor.log" -w -t 60 \
        -o "-p $p -k $dados -c listen_addresses=127.0.0.1 -c fsync=off -c full_page_writes=off -c synchronous_commit=off -c max_connections=200" \
        start >/dev/null; then
      porta=$p
      break
    fi
  done
  if [ -z "$porta" ]; then
    echo "não foi possível iniciar o PostgreSQL de teste" >&2
    cat "$dados/servidor.log" >&2 || true
    exit 1
  fi
  printf '%s\n' "$senha" >"$pasta/senha"
  chmod 600 "$pasta/senha"
  printf 'postgresql://korvald@127.0.0.1:%s/postgres\n' "$porta" >"$pasta/endereco"
  # The model databases; without them (no CLI, or a failure, which is only
  # reported) each test creates its database from nothing, as before.
  if [ -n "$cli" ] && [ -x "$cli" ]; then
    supp="$(cd "$(dirname "$0")/.." && pwd)/tests/lsan.supp"
    for m in modelo modelo_demo; do
      base="korvald_$m"
      opcao=""
      if [ "$m" = modelo_demo ]; then opcao=--demo; fi
      if como "$bindir/psql" -h "$dados" -p "$porta" -U korvald -d postgres -v ON_ERROR_STOP=1 \
          -qc "CREATE DATABASE $base" >>"$pasta/modelo.log" 2>&1 &&
        PGPASSWORD="$senha" QT_QPA_PLATFORM=offscreen \
          LSAN_OPTIONS="suppressions=$supp:print_suppressions=0" \
          "$cli" db create "postgresql://korvald@127.0.0.1:$porta/$base" $opcao \
          >>"$pasta/modelo.log" 2>&1; then
        printf '%s\n' "$base" >"$pasta/$m"
      else
        echo "modelo $base não criado (os testes criam cada banco do zero):" >&2
        cat "$pasta/modelo.log" >&2 || true
      fi
    done
  fi
  echo "PostgreSQL de teste em 127.0.0.1:$porta ($("$bindir/postgres" --version))"
  ;;
stop)
  parar "$pasta"
  ;;
*)
  echo "uso: $0 start|stop PASTA" >&2
  exit 2
  ;;
esac
