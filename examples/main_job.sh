#!/usr/bin/env bash
# The main job on the bundled sample data (examples/data/), through talvek-uni: a Shift-JIS
# and an EBCDIC text to UTF-8 and back, what the library knows about a few characters, a
# decomposed text normalised, a word list sorted under three collations, and a message
# composed from a message file compiled on the way.
#
#   examples/main_job.sh [BUILD]      (BUILD: the build folder, build by default)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-$here/../build}" && pwd)"
uni="$build/cli/talvek-uni"
export TALVEK="$build/root"
data="$here/data"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

say() { printf '%-10s %s\n' "$1" "$2"; }

# 1. Character sets there and back.
round_trip() {  # FILE SET
  local file="$1" set="$2" name utf8_bytes
  name="$(basename "$file")"
  "$uni" convert -f "$set" -t UTF-8 -o "$work/$name.utf8" "$file"
  "$uni" convert -f UTF-8 -t "$set" -o "$work/$name.back" "$work/$name.utf8"
  cmp -s "$file" "$work/$name.back" || { echo "$name did not come back unchanged" >&2; exit 1; }
  utf8_bytes="$(wc -c <"$work/$name.utf8")"
  say "$set" "$name: $(wc -c <"$file") bytes -> $utf8_bytes bytes of UTF-8 -> back, byte-identical"
  say "" "first line: $(head -n 1 "$work/$name.utf8")"
}
round_trip "$data/japanese.sjis" Shift_JIS
round_trip "$data/orders.ibm037" IBM037

# 2. Character properties.
"$uni" info é ½ 東 | awk '
  function flush() { if (character != "") printf "%-10s %s: %s%s\n", "info", character, properties, extra }
  /^U\+/ { flush(); sub(/  UTF-8.*/, ""); character = $0; extra = "" }
  /property word/ { sub(/^ *property word [^:]*: /, ""); properties = $0 }
  /case:|decomposition|numeric value/ { sub(/^ *(case: )?/, ""); extra = extra "; " $0 }
  END { flush() }'

# 3. Normalisation of a decomposed text.
composed="$("$uni" normalize --form NFC <"$data/decomposed.txt")"
say "NFC" "$(wc -c <"$data/decomposed.txt") bytes decomposed -> $(printf '%s\n' "$composed" | wc -c) bytes composed: $composed"

# 4. One word list under three collations.
orders=0
previous=""
for collation in "0 default" "55 traditional Spanish" "47 Nordic"; do
  id="${collation%% *}"
  sorted="$("$uni" sort -c "$id" "$data/words.txt" | tr '\n' ' ')"
  [ "$sorted" != "$previous" ] && orders=$((orders + 1))
  previous="$sorted"
  say "sort" "${collation#* }: $sorted"
done

# 5. Messages: compiled from the bundled source, composed with their arguments; and one of
# the installation tree's message files.
"$uni" msg compile "$data/main_job.msg" "$work/main_job.lcu"
say "message" "$("$uni" msg get -s summary "$work/main_job.lcu" converted japanese.sjis orders.ibm037)"
say "message" "$("$uni" msg get -s summary "$work/main_job.lcu" sorted "$(wc -l <"$data/words.txt")" 3 "$orders")"
say "message" "$("$uni" msg get -n deu/win32/dbmsgs 101 db1 5432)"
