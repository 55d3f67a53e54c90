#!/usr/bin/env bash
# Converts generated databases of 100k, 1M, 2M and 5M lines with velotrap-cli (every category,
# translit) and prints wall time and peak memory against the floor: cp of the same file into a
# fresh file, the converter into a fresh folder. Runs of cp and of the converter alternate, and
# each figure is the median of the runs, with the file already in the page cache. Then the
# 1M-line database is written as CSV, as GPX and not at all (--no-export), and a database of 10M
# lines without a comment (every line rejected) is loaded.
#
#   bench/convert.sh [BUILD_DIR] [RUNS] [LINES...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
runs="${2:-5}"
shift $(($# > 2 ? 2 : $#))
sizes=("${@:-100000 1000000 2000000 5000000}")
read -r -a sizes <<<"${sizes[*]}"
cli="$build/bin/velotrap-cli"
generate="$build/bench/generate_speedcam"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

run() {  # wall time (s) and peak RSS (KiB) of one run of a command
    local start end
    start=$EPOCHREALTIME
    /usr/bin/time -f "%M" -o "$work/time" "$@" >/dev/null 2>&1
    end=$EPOCHREALTIME
    awk -v s="$start" -v e="$end" 'BEGIN { printf "%.4f ", e - s }'
    cat "$work/time"
}

median() {  # the median of the numbers on standard input
    sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}

# Runs `cp DB fresh-file` and each given command (separated by ---) alternately, $runs times,
# and prints per command its median time and median peak: the floor first.
compare() {
    local db="$1"
    shift
    local -a commands=()
    local current="" word
    for word in "$@"; do
        if [[ $word == --- ]]; then
            commands+=("$current")
            current=""
        else
            current+="$(printf '%q ' "$word")"
        fi
    done
    [[ -n $current ]] && commands+=("$current")
    : >"$work/results"
    for ((i = 0; i < runs; i++)); do
        rm -f "$work/copy.txt"
        echo "cp $(run cp "$db" "$work/copy.txt")" >>"$work/results"
        for ((c = 0; c < ${#commands[@]}; c++)); do
            # Into a fresh folder, as cp writes a fresh file: clearing the last run's files is
            # no part of converting.
            rm -rf "$work"/out*
            echo "$c $(eval run "${commands[$c]}")" >>"$work/results"
        done
    done
    for key in cp $(seq 0 $((${#commands[@]} - 1))); do
        echo "$(awk -v k="$key" '$1 == k { print $2 }' "$work/results" | median)" \
             "$(awk -v k="$key" '$1 == k { print $3 }' "$work/results" | median)"
    done
}

printf "%9s %9s %8s %8s %7s %9s %8s\n" lines MiB cp_s cli_s cli/cp peak_MiB peak/size
for lines in "${sizes[@]}"; do
    db="$work/speedcam-$lines.txt"
    "$generate" "$lines" >"$db"
    cat "$db" >/dev/null
    size=$(stat -c %s "$db")
    mapfile -t figures < <(compare "$db" "$cli" --quiet --out "$work/out" "$db")
    read -r cp_time _ <<<"${figures[0]}"
    read -r cli_time cli_rss <<<"${figures[1]}"
    awk -v l="$lines" -v s="$size" -v c="$cp_time" -v t="$cli_time" -v r="$cli_rss" 'BEGIN {
        printf "%9d %9.1f %8.4f %8.4f %7.1f %9.1f %8.2f\n", l, s / 1048576, c, t,
               (c > 0 ? t / c : 0), r / 1024, r * 1024 / s }'
    rm -f "$db" "$work/copy.txt"
done

lines=1000000
db="$work/speedcam-$lines.txt"
"$generate" "$lines" >"$db"
cat "$db" >/dev/null
mapfile -t figures < <(compare "$db" "$cli" --quiet --format csv --out "$work/out-csv" "$db" --- \
                                     "$cli" --quiet --format gpx --out "$work/out-gpx" "$db" --- \
                                     "$cli" --quiet --no-export "$db")
read -r cp_time _ <<<"${figures[0]}"
read -r csv_time csv_rss <<<"${figures[1]}"
read -r gpx_time gpx_rss <<<"${figures[2]}"
read -r none_time none_rss <<<"${figures[3]}"
echo
printf "%9s %8s %8s %7s %7s %9s %9s %8s %7s\n" lines csv_s gpx_s gpx/csv gpx/cp csv_MiB gpx_MiB \
       none_s none/cp
awk -v l="$lines" -v c="$csv_time" -v g="$gpx_time" -v p="$cp_time" -v cr="$csv_rss" \
    -v gr="$gpx_rss" -v n="$none_time" 'BEGIN {
    printf "%9d %8.4f %8.4f %7.2f %7.1f %9.1f %9.1f %8.4f %7.1f\n", l, c, g, (c > 0 ? g / c : 0),
           (p > 0 ? g / p : 0), cr / 1024, gr / 1024, n, (p > 0 ? n / p : 0) }'
rm -f "$db"

# Ten million lines without a comment: every line is kept as a rejected line.
lines=10000000
db="$work/rejected-$lines.txt"
{
    printf 'IDX,X,Y,TYPE,SPEED,DIRTYPE,DIRECTION\r\n'
    awk -v n="$lines" 'BEGIN { for (i = 0; i < n; i++) print "x" }'
} >"$db"
size=$(stat -c %s "$db")
mapfile -t figures < <(compare "$db" "$cli" --quiet --no-export --rejected "$work/rejected.txt" "$db")
read -r cli_time cli_rss <<<"${figures[1]}"
echo
printf "%9s %9s %8s %9s %8s\n" lines MiB cli_s peak_MiB peak/size
awk -v l="$lines" -v s="$size" -v t="$cli_time" -v r="$cli_rss" 'BEGIN {
    printf "%9d %9.1f %8.4f %9.1f %8.2f\n", l, s / 1048576, t, r / 1024, r * 1024 / s }'
