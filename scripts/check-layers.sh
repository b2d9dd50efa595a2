#!/usr/bin/env bash
# Include direction: every library stands on a floor and includes only its
# own headers and those of lower floors. Libraries that share a floor stand
# side by side and do not include each other (the platform libraries, the
# ground floor, are the one exception: they may use one another).
#
#   floor 0  platform   platform/expr, platform/ui, platform/files
#   floor 1  db         the store (SQL, schema, dialects, connection)
#   floor 2  engines    calc, report, demo (side by side)
#   floor 3  widgets    platform/ui/widgets (the dialog service over Qt Widgets)
#   floor 4  forms      the record-form base and the picture chooser
#   floor 5  wings      catalogue, quotes, costing, drawings (side by side)
#   floor 6  app        the main window, start-up, routing, reports menu
#   floor 7  programs   main/gui, main/cli (side by side); bench, fuzz
#
# Tests stand on the floor of the library they test (tests/<name> tests
# src/<name>, tests/platform_<x>[_<y>] tests src/platform/<x>[/<y>],
# tests/cli the command-line tool) and may also include test support
# (tests/support, which itself includes only the store and the engines) and
# the demonstration workshop (demo), a fixture of any test.
#
# It reads only the `#include "..."` lines of src/, tests/ and bench/; an
# include that names no file of src/ or tests/support/ (the file's own folder,
# generated moc/ui files) is not checked. A folder of src/ that is on no floor
# fails too: add it to floor_of below and to docs/architecture.md.
# Exit 0 when every include points down or sideways-within-a-library; 1 with
# one line per offending include (file:line: what is wrong).
set -euo pipefail
cd "$(dirname "$0")/.."

# Includes that cross the floors today and stay until the code that needs
# them moves; each entry is "<including file> <included header>" with its
# reason. Keep this list short; an entry whose include is gone is reported.
ALLOWED=(
)

mapfile -t files < <(find src tests bench -type f \( -name '*.cpp' -o -name '*.h' \) | sort)

{
  # The headers an include may name: src/ first, then the test support.
  find src -type f -name '*.h' | sed 's#^src/#S #'
  find tests/support -type f -name '*.h' | sed 's#^tests/support/#T #'
  for a in "${ALLOWED[@]}"; do echo "A $a"; done
  echo "--"
  grep -nH '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "${files[@]}" || true
} | awk '
function unit_of_src(p,   n, q) {
  # p: a path below src/. The unit is the library folder.
  if (p ~ /^platform\/ui\/widgets\//) return "platform/ui/widgets"
  if (p ~ /^platform\/[^\/]+\//) { split(p, q, "/"); return "platform/" q[2] }
  if (p ~ /^main\/[^\/]+\//) { split(p, q, "/"); return "main/" q[2] }
  n = index(p, "/"); if (n == 0) return ""
  return substr(p, 1, n - 1)
}
function unit_of_test(p,   q, d) {
  # p: a path below tests/. A test folder stands for the library it tests.
  split(p, q, "/"); d = q[1]
  if (d == "support") return "support"
  if (d == "fuzz") return "fuzz"
  if (d == "cli") return "main/cli"
  if (d ~ /^platform_/) { sub(/^platform_/, "", d); gsub(/_/, "/", d); return "platform/" d }
  return d
}
function floor_of(u) {
  if (u == "platform/expr" || u == "platform/ui" || u == "platform/files") return 0
  if (u == "db") return 1
  if (u == "calc" || u == "report" || u == "demo" || u == "support") return 2
  if (u == "platform/ui/widgets") return 3
  if (u == "forms") return 4
  if (u == "catalogue" || u == "quotes" || u == "costing" || u == "drawings") return 5
  if (u == "app") return 6
  if (u == "main/gui" || u == "main/cli" || u == "bench" || u == "fuzz") return 7
  return -1
}
BEGIN { names[0] = "platform"; names[1] = "db"; names[2] = "engines (calc, report, demo)"
        names[3] = "widgets"; names[4] = "forms"; names[5] = "wings (catalogue, quotes, costing, drawings)"
        names[6] = "app"; names[7] = "programs"; reading = 1; bad = 0 }
reading && $0 == "--" { reading = 0; next }
reading && $1 == "S" { src[$2] = 1; next }
reading && $1 == "T" { sup[$2] = 1; next }
reading && $1 == "A" { allowed[$2 " " $3] = 1; next }
{
  # file:line:#include "header"
  split($0, parts, ":"); file = parts[1]; line = parts[2]
  hdr = $0; sub(/^[^"]*"/, "", hdr); sub(/".*$/, "", hdr)
  if (file ~ /^src\//) { from = unit_of_src(substr(file, 5)) }
  else if (file ~ /^tests\//) { from = unit_of_test(substr(file, 7)) }
  else { from = "bench" }
  if (from == "" || floor_of(from) < 0) {
    if (!(from in unknown)) {
      printf "%s: the folder of this file (%s) is on no floor; add it to scripts/check-layers.sh\n", file, (from == "" ? "?" : from)
      unknown[from] = 1; bad = 1
    }
    next
  }
  if (hdr in src) to = unit_of_src(hdr)
  else if (file ~ /^(tests|bench)\// && (hdr in sup)) to = "support"
  else next  # the file own folder, generated files
  if (to == from) next
  if (floor_of(to) < 0) {
    printf "%s:%s: \"%s\" is in a folder on no floor (%s); add it to scripts/check-layers.sh\n", file, line, hdr, to
    bad = 1; next
  }
  key = file " " hdr
  if (key in allowed) { used[key] = 1; next }
  ff = floor_of(from); ft = floor_of(to)
  if (to == "support" && file ~ /^(tests|bench)\//) next
  # Test support builds databases for every test, the demo one too.
  if (from == "support" && ft <= 2) next
  # Any test may start from the demonstration workshop.
  if (to == "demo" && file ~ /^tests\//) next
  if (ft < ff) next
  if (ft == ff && ff == 0) next
  if (ft == ff)
    printf "%s:%s: \"%s\": %s includes %s, a library beside it on the same floor (%s)\n", file, line, hdr, from, to, names[ff]
  else
    printf "%s:%s: \"%s\": %s (floor %d, %s) includes %s (floor %d, %s), a higher floor\n", file, line, hdr, from, ff, names[ff], to, ft, names[ft]
  bad = 1
}
END {
  for (k in allowed) if (!(k in used)) { printf "scripts/check-layers.sh: allowed include no longer found: %s\n", k; bad = 1 }
  if (bad) { print "Include direction: failed (see docs/architecture.md for the floors)." > "/dev/stderr"; exit 1 }
  print "Include direction: every include points to its own library or a lower floor."
}'
