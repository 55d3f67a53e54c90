#!/usr/bin/env bash
# Byte-identity of velotrap-cli's outputs between two builds' bin folders (each holding the
# program, icons.dll and sound.dll), over databases from the benchmark's generator and odd
# databases of random line forms, with every format and option set of outputs.sh.
#
#   bench/identity/compare.sh OLD_BIN NEW_BIN GENERATOR [kind:lines:seed ...]
#   kind: gen (GENERATOR LINES SEED) or odd (odd_database.py SEED LINES)
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
old="$(cd "$1" && pwd)" new="$(cd "$2" && pwd)" generate="$3"
shift 3
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
databases=("$@")
[[ ${#databases[@]} -eq 0 ]] && databases=(gen:200:1 gen:5000:7 gen:100000:42 odd:300:1 odd:2000:2 odd:2000:3 odd:5000:4)
fail=0
for database in "${databases[@]}"; do
    IFS=: read -r kind lines seed <<<"$database"
    db="$work/db.txt"
    if [[ $kind == gen ]]; then "$generate" "$lines" "$seed" >"$db"; else python3 "$here/odd_database.py" "$seed" "$lines" >"$db"; fi
    "$here/outputs.sh" "$old" "$work/old" "$db" >/dev/null 2>&1
    "$here/outputs.sh" "$new" "$work/new" "$db" >/dev/null 2>&1
    if diff -r "$work/old" "$work/new" >/dev/null; then
        echo "same: $database"
    else
        echo "DIFFERENT: $database"
        diff -r "$work/old" "$work/new" | head -5
        fail=1
    fi
done
exit $fail
