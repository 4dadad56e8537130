#!/usr/bin/env bash
# Whole-process speed of `lumetra-cli convert` on an instrument export (bench/make-export.py: an
# i1Profiler-style file, 41 bands, CMYK and L*a*b* columns), beside `lumetra-cli scan` of the same
# file and Argyll's txt2ti3 converting it (Debian's argyll), run side by side in one hyperfine call.
#
#   bash bench/compare-convert.sh [BUILD_DIR [ROWS...]]
#
# BUILD_DIR (default build-bench, configured Release if missing) must hold, or gets built,
# src/app/lumetra-cli. ROWS default to 1617. Prints the median of 30 runs of each (after 3 warm-up
# runs, so all read from the page cache) and the ratios. Needs hyperfine and python3; txt2ti3 is
# left out when argyll is not installed. The export's L*a*b* are its spectra's, as instrument
# writes them; "random L*a*b*" converts the same file with L*a*b* that are not (convert then
# computes them all and says so).
#
# Each size is timed twice, with the files in a new folder on tmpfs (/dev/shm) and in one on the
# disk (the system's temporary folder; BENCH_DIR names another place, and then only it is used).
# convert flushes each file it saves to the disk before it replaces the old one, and txt2ti3 does
# not: on tmpfs the figures compare the programs' work, on the disk they add the disk's flushes.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-build-bench}
shift || true
rows=("$@")
[ ${#rows[@]} -eq 0 ] && rows=(1617)
cd "$here"

cli=$here/$build/src/app/lumetra-cli
if [ ! -d "$build" ]; then
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DLUMETRA_BUILD_TESTS=OFF -DLUMETRA_BUILD_BENCH=ON
fi
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target lumetra-cli >/dev/null

places=("${BENCH_DIR:-}")
if [ -z "${BENCH_DIR:-}" ]; then
    places=("${TMPDIR:-/tmp}")
    [ -d /dev/shm ] && places=(/dev/shm "${places[@]}")
fi
work=""
trap 'rm -rf "$work"' EXIT

median() {
    python3 -c 'import json,sys,statistics; r=json.load(open(sys.argv[1]))["results"]; print(" ".join(str(statistics.median(x["times"])) for x in r))' "$1"
}

printf '%-8s %-9s %12s %12s %12s %12s %10s %10s\n' rows where "convert s" "random L*a*b*" "scan s" "txt2ti3 s" \
    "conv/scan" "ti3/conv"
for place in "${places[@]}"; do
    rm -rf "$work"
    work=$(mktemp -d -p "$place")
    cd "$work"
    where=$(stat -f -c %T . 2>/dev/null || echo "?")
    for n in "${rows[@]}"; do
        python3 "$here/bench/make-export.py" "$n" random.txt
        "$cli" convert random.txt --lab-out lab.txt >/dev/null || [ $? -eq 4 ]
        python3 "$here/bench/make-export.py" "$n" export.txt lab.txt
        # Each must take the file, or the times mean nothing.
        "$cli" convert export.txt --spectral-out s.txt --lab-out l.txt >/dev/null
        "$cli" scan export.txt >/dev/null
        commands=("$cli convert export.txt --spectral-out s.txt --lab-out l.txt"
                  "$cli convert random.txt --spectral-out s.txt --lab-out l.txt" "$cli scan export.txt")
        if command -v txt2ti3 >/dev/null; then
            txt2ti3 export.txt out >/dev/null
            commands+=("txt2ti3 export.txt out")
        fi
        hyperfine -N -i --warmup 3 --runs 30 --export-json t.json "${commands[@]}" >/dev/null 2>&1
        read -r convert random scan ti3 _ <<<"$(median t.json) -"
        ratio() { python3 -c "print(f'{$1 / $2:.2f}')"; }
        if [ "$ti3" = "-" ]; then
            printf '%-8s %-9s %12.4f %12.4f %12.4f %12s %10s %10s\n' "$n" "$where" "$convert" "$random" "$scan" - \
                "$(ratio "$convert" "$scan")" -
        else
            printf '%-8s %-9s %12.4f %12.4f %12.4f %12.4f %10s %10s\n' "$n" "$where" "$convert" "$random" "$scan" \
                "$ti3" "$(ratio "$convert" "$scan")" "$(ratio "$ti3" "$convert")"
        fi
    done
done
