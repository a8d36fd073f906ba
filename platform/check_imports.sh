#!/usr/bin/env bash
# Fails when a platform module calls into another module that it does not import: each
# module's undefined symbols may be defined by itself, by its imports, or outside the
# platform (the C++ library, SQLite, libxml2, ...), never by another module.
#   check_imports.sh NM TABLE STAMP
# TABLE lines: module|imports (space-separated)|object files (;-separated)
set -euo pipefail
nm=$1
table=$2
stamp=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

modules=()
while IFS='|' read -r module imports objects; do
  [ -n "$module" ] || continue
  modules+=("$module")
  echo "$imports" >"$work/$module.imports"
  IFS=';' read -ra files <<<"$objects"
  # Strong definitions only: inline functions and templates are emitted weakly wherever
  # they are used and belong to no module.
  "$nm" --format=posix -g "${files[@]}" |
    awk -v def="$work/$module.def" -v und="$work/$module.und" '
      NF >= 2 && $1 !~ /:$/ { if ($2 == "U") print $1 > und; else if ($2 ~ /^[TDBR]$/) print $1 > def }'
  touch "$work/$module.def" "$work/$module.und"
  sort -u -o "$work/$module.def" "$work/$module.def"
  sort -u -o "$work/$module.und" "$work/$module.und"
done <"$table"

failed=0
for module in "${modules[@]}"; do
  read -ra imports <"$work/$module.imports" || imports=()
  for other in "${modules[@]}"; do
    [ "$other" != "$module" ] || continue
    for import in "${imports[@]}"; do [ "$import" != "$other" ] || continue 2; done
    calls=$(comm -12 "$work/$module.und" "$work/$other.def")
    if [ -n "$calls" ]; then
      failed=1
      echo "platform module $module uses $other without importing it:" >&2
      echo "$calls" | c++filt | sed 's/^/  /' | head -10 >&2
    fi
  done
done
[ "$failed" = 0 ] || exit 1
touch "$stamp"
