#!/usr/bin/env bash
# Converts generated databases of 100k, 1M and 2M lines with velotrap-cli (every category,
# translit) and prints wall time, peak memory and the time of cp of the same file as the floor.
# Each figure is the best of a few runs, with the file already in the page cache. Then the same
# 1M-line database is written as CSV and as GPX, whose run should stay within 1.5 times CSV's.
#
#   bench/convert.sh [BUILD_DIR] [RUNS]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
runs="${2:-3}"
cli="$build/bin/velotrap-cli"
generate="$build/bench/generate_speedcam"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

best() {  # best wall time (s) and its peak RSS (KiB) of a command over $runs runs
    local best_time="" best_rss="" start end t rss
    for ((i = 0; i < runs; i++)); do
        start=$EPOCHREALTIME
        /usr/bin/time -f "%M" -o "$work/time" "$@" >/dev/null 2>&1
        end=$EPOCHREALTIME
        t=$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.4f", e - s }')
        read -r rss <"$work/time"
        if [[ -z $best_time ]] || awk "BEGIN{exit !($t < $best_time)}"; then
            best_time=$t best_rss=$rss
        fi
    done
    echo "$best_time $best_rss"
}

printf "%9s %9s %8s %8s %7s %9s %8s\n" lines MiB cp_s cli_s cli/cp peak_MiB peak/size
for lines in 100000 1000000 2000000; do
    db="$work/speedcam-$lines.txt"
    "$generate" "$lines" >"$db"
    cat "$db" >/dev/null
    size=$(stat -c %s "$db")
    read -r cp_time _ < <(best cp "$db" "$work/copy.txt")
    read -r cli_time cli_rss < <(best "$cli" --quiet --out "$work/out" "$db")
    awk -v l="$lines" -v s="$size" -v c="$cp_time" -v t="$cli_time" -v r="$cli_rss" 'BEGIN {
        printf "%9d %9.1f %8.4f %8.4f %7.1f %9.1f %8.2f\n", l, s / 1048576, c, t,
               (c > 0 ? t / c : 0), r / 1024, r * 1024 / s }'
    rm -f "$db" "$work/copy.txt"
done

lines=1000000
db="$work/speedcam-$lines.txt"
"$generate" "$lines" >"$db"
cat "$db" >/dev/null
read -r csv_time csv_rss < <(best "$cli" --quiet --format csv --out "$work/out-csv" "$db")
read -r gpx_time gpx_rss < <(best "$cli" --quiet --format gpx --out "$work/out-gpx" "$db")
echo
printf "%9s %8s %8s %7s %9s %9s\n" lines csv_s gpx_s gpx/csv csv_MiB gpx_MiB
awk -v l="$lines" -v c="$csv_time" -v g="$gpx_time" -v cr="$csv_rss" -v gr="$gpx_rss" 'BEGIN {
    printf "%9d %8.4f %8.4f %7.2f %9.1f %9.1f\n", l, c, g, (c > 0 ? g / c : 0), cr / 1024, gr / 1024 }'
