#!/usr/bin/env bash
# Builds the Debian package, installs it (dpkg -i, as root), runs the
# command-line tool from the installed paths on a new demo database
# (create, calc, report) and removes the package again.
#   bash packaging/testar-pacote.sh [PACOTE.deb]   (without it: make package first)
set -euo pipefail
cd "$(dirname "$0")/.."
deb=${1:-}
if [[ -z $deb ]]; then
  make package
  deb=$(ls -t build/release/korvald_*.deb | head -1)
fi
echo "== conteúdo de $deb"
dpkg-deb -c "$deb" | awk '{print $6}' | grep -v -e '/reports/.*\.rpt$' -e '/data/jpg/' -e '/data/ajuda/'
apt-get install -y -q "./$deb" >/dev/null 2>&1 || { dpkg -i "$deb" || apt-get install -y -f -q; }
trap 'dpkg -r korvald >/dev/null' EXIT
tmp=$(mktemp -d)
export QT_QPA_PLATFORM=offscreen
korvald-cli --help >/dev/null
korvald-cli db create "$tmp/x.db" --demo
korvald-cli calc --db "$tmp/x.db" --venda 1 | tail -1
korvald-cli report --db "$tmp/x.db" REL1.rpt --pdf "$tmp/x.pdf"
test -s "$tmp/x.pdf"
korvald-cli db backup "$tmp/x.db"
korvald-cli db check "$tmp/x.db"
rm -rf "$tmp"
echo "pacote instalado, usado e removido: ok"
