#!/usr/bin/env bash
# Whole-process speed of `lumetra-cli average` on three readings of one chart (bench/make-export.py's
# i1Profiler-style export, each reading with its own small measurement noise, same layout), beside
# `lumetra-cli convert` of one of them and Argyll's `average` of the same three (Debian's argyll;
# its inputs made with txt2ti3 beforehand, not timed), side by side in one hyperfine call.
#
#   bash bench/compare-average.sh [BUILD_DIR [ROWS...]]
#
# BUILD_DIR (default build-bench, configured Release if missing) must hold, or gets built,
# src/app/lumetra-cli. ROWS default to 1914. Prints the median of 30 runs of each (after 3 warm-up
# runs) and the ratios. Needs hyperfine and python3; Argyll is left out when not installed.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-build-bench}
shift || true
rows=("$@")
[ ${#rows[@]} -eq 0 ] && rows=(1914)
cd "$here"

cli=$here/$build/src/app/lumetra-cli
if [ ! -d "$build" ]; then
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DLUMETRA_BUILD_TESTS=OFF -DLUMETRA_BUILD_BENCH=ON
fi
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target lumetra-cli >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

median() {
    python3 -c 'import json,sys,statistics; r=json.load(open(sys.argv[1]))["results"]; print(" ".join(str(statistics.median(x["times"])) for x in r))' "$1"
}

# Reading k: the chart's spectra with its own noise (about 0.2 % of a value), nothing else changed.
jitter() {
    python3 - "$1" "$2" "$3" <<'PY'
import random, sys
src, out, seed = sys.argv[1], sys.argv[2], int(sys.argv[3])
rnd = random.Random(seed)
lines = open(src, newline="").read().split("\r\n")
begin, end = lines.index("BEGIN_DATA"), lines.index("END_DATA")
fields = lines[lines.index("BEGIN_DATA_FORMAT") + 1].split("\t")
bands = [i for i, f in enumerate(fields) if f.startswith("SPECTRAL_NM")]
for r in range(begin + 1, end):
    cells = lines[r].split("\t")
    for i in bands:
        cells[i] = f"{float(cells[i]) * (1 + rnd.gauss(0, 0.002)):.4f}"
    lines[r] = "\t".join(cells)
open(out, "w", newline="").write("\r\n".join(lines))
PY
}

printf '%-8s %12s %12s %12s %10s %12s\n' rows "average s" "convert s" "argyll s" "avg/conv" "argyll/avg"
for n in "${rows[@]}"; do
    python3 "$here/bench/make-export.py" "$n" chart.txt
    for k in 1 2 3; do jitter chart.txt "r$k.txt" "$k"; done
    # Each must take the files, or the times mean nothing.
    "$cli" average r1.txt r2.txt r3.txt --spectral-out s.txt --lab-out l.txt >/dev/null || [ $? -eq 4 ]
    "$cli" convert r1.txt --spectral-out cs.txt --lab-out cl.txt >/dev/null || [ $? -eq 4 ]
    commands=("$cli average r1.txt r2.txt r3.txt --spectral-out s.txt --lab-out l.txt --report r.csv"
              "$cli convert r1.txt --spectral-out cs.txt --lab-out cl.txt")
    if command -v average >/dev/null && command -v txt2ti3 >/dev/null; then
        for k in 1 2 3; do txt2ti3 "r$k.txt" "a$k" >/dev/null; done
        average a1.ti3 a2.ti3 a3.ti3 out.ti3 >/dev/null
        commands+=("average a1.ti3 a2.ti3 a3.ti3 out.ti3")
    fi
    hyperfine -N -i --warmup 3 --runs 30 --export-json t.json "${commands[@]}" >/dev/null 2>&1
    read -r avg conv argyll _ <<<"$(median t.json) -"
    if [ "$argyll" = "-" ]; then
        printf '%-8s %12.4f %12.4f %12s %10.2f %12s\n' "$n" "$avg" "$conv" - "$(python3 -c "print($avg/$conv)")" -
    else
        printf '%-8s %12.4f %12.4f %12.4f %10.2f %12.2f\n' "$n" "$avg" "$conv" "$argyll" \
            "$(python3 -c "print($avg/$conv)")" "$(python3 -c "print($argyll/$avg)")"
    fi
done
