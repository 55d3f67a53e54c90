#!/usr/bin/env bash
# Loads one database in the window (offscreen) and with velotrap-cli, three times each.
#   bench/window/run.sh DATABASE [BUILD_DIR]
set -euo pipefail
database="$1"
build="${2:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/build}"
TIMEFORMAT='%R'
echo "== velotrap-cli --no-export --quiet (wall seconds)"
for _ in 1 2 3; do
    { time "$build/bin/velotrap-cli" --no-export --quiet "$database" >/dev/null; } 2>&1
done
echo "== window, whole process (wall seconds)"
for _ in 1 2 3; do
    { time QT_QPA_PLATFORM=offscreen "$build/bench/bench_window_load" "$database" >/dev/null 2>&1; } 2>&1
done
echo "== window, last run in detail"
QT_QPA_PLATFORM=offscreen "$build/bench/bench_window_load" "$database" 2>/dev/null
