#!/usr/bin/env bash
# A throw-away PostgreSQL cluster for the test suite.
#
#   pg-teste.sh start PASTA   creates and starts a cluster under PASTA on a free
#                             local port and writes PASTA/endereco (the address
#                             of the maintenance database, without a password)
#                             and PASTA/senha (the test role's password)
#   pg-teste.sh stop PASTA    stops the cluster and removes PASTA
#
# Without the server package, start prints "skipped: no PostgreSQL" and leaves
# no address behind: the PostgreSQL half of the tests then reports itself as
# skipped. The server refuses to run as root, so under root the cluster belongs
# to the unprivileged "postgres" user (or "nobody").
set -euo pipefail

acao=${1:-}
pasta=${2:-}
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

case "$acao" in
start)
  if [ -z "$bindir" ]; then
    echo "skipped: no PostgreSQL (the server package is not installed)"
    rm -rf "$pasta"
    exit 0
  fi
  if [ -f "$pasta/dados/postmaster.pid" ]; then
    como "$bindir/pg_ctl" -D "$pasta/dados" -m immediate stop >/dev/null 2>&1 || true
  fi
  rm -rf "$pasta"
  mkdir -p "$pasta"
  senha=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 20)
  printf '%s\n' "$senha" >"$pasta/senha-inicial"
  chmod 600 "$pasta/senha-inicial"
  if [ -n "$dono" ]; then chown -R "$dono" "$pasta"; fi
  como "$bindir/initdb" -D "$pasta/dados" -U korvald --auth-local=trust \
    --auth-host=scram-sha-256 --pwfile="$pasta/senha-inicial" -E UTF8 --locale=C.UTF-8 \
    >"$pasta/initdb.log" 2>&1 || { cat "$pasta/initdb.log" >&2; exit 1; }
  rm -f "$pasta/senha-inicial"
  porta=""
  for tentativa in $(seq 1 20); do
    p=$((20000 + RANDOM % 40000))
    if (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null; then continue; fi
    if como "$bindir/pg_ctl" -D "$pasta/dados" -l "$pasta/servidor.log" -w -t 60 \
        -o "-p $p -k $pasta -c listen_addresses=127.0.0.1 -c fsync=off -c full_page_writes=off -c synchronous_commit=off -c max_connections=200" \
        start >/dev/null; then
      porta=$p
      break
    fi
  done
  if [ -z "$porta" ]; then
    echo "não foi possível iniciar o PostgreSQL de teste" >&2
    cat "$pasta/servidor.log" >&2 || true
    exit 1
  fi
  printf '%s\n' "$senha" >"$pasta/senha"
  chmod 644 "$pasta/senha"
  printf 'postgresql://korvald@127.0.0.1:%s/postgres\n' "$porta" >"$pasta/endereco"
  echo "PostgreSQL de teste em 127.0.0.1:$porta ($("$bindir/postgres" --version))"
  ;;
stop)
  if [ -n "$bindir" ] && [ -f "$pasta/dados/postmaster.pid" ]; then
    como "$bindir/pg_ctl" -D "$pasta/dados" -m fast -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$pasta"
  ;;
*)
  echo "uso: $0 start|stop PASTA" >&2
  exit 2
  ;;
esac
