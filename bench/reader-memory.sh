#!/usr/bin/env bash
# Peak memory of the general CGATS reader on hostile headers, as a multiple of the file's size:
# `lumetra-cli convert` (which reads the whole file before it finds no columns to convert) on
#   - 100,000 keyword lines of distinct names (2.8 MB),
#   - 100,000 repeats of one keyword (2.9 MB; every repeat is a warning),
#   - one line of 200 MiB (refused: no table),
# each as the peak resident size (/usr/bin/time -v) less that of reading a tiny file.
#
#   bash bench/reader-memory.sh [BUILD_DIR]
#
# Measured on 2026-12-13 (Release, peak less the tiny file's):
#                      before                     after
#   distinct keywords  27.5 MB =  9.8x the file   12.5 MB = 4.5x  keywords are views into the text
#   repeated keyword   40.8 MB = 14.1x            15.9 MB = 5.5x  and equal warnings share one text
#   200 MiB line        1046 MB =  5.0x            627 MB = 3.0x  the bytes go once decoded
# (before, the line's value was copied once more as a keyword's; now the bytes and the text stand
# together only while decoding).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-build-bench}
[[ $build = /* ]] || build=$here/$build
cli=$build/src/app/lumetra-cli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

python3 - <<'EOF'
tail = "BEGIN_DATA_FORMAT\nSAMPLE_ID\nEND_DATA_FORMAT\nBEGIN_DATA\n1\nEND_DATA\n"
with open("tiny.txt", "w") as f:
    f.write("CGATS.17\n" + tail)
with open("distinct.txt", "w") as f:
    f.write("CGATS.17\n")
    for i in range(100000):
        f.write('KEYWORD_%06d "%010d"\n' % (i, i))
    f.write(tail)
with open("repeated.txt", "w") as f:
    f.write("CGATS.17\n")
    for i in range(100000):
        f.write('KEYWORD "value %012d"\n' % i)
    f.write(tail)
with open("line.txt", "wb") as f:
    f.write(b"CGATS.17 " + b"x" * (200 << 20) + b"\n")
EOF

peak() { # KB
    { /usr/bin/time -v "$cli" convert "$1" --lab-out out.txt 2>&1 >/dev/null || true; } | awk -F': ' '/Maximum resident/ {print $2}'
}
base=$(peak tiny.txt)
printf '%-14s %10s %12s %8s\n' file "size MB" "peak-base MB" multiple
for f in distinct.txt repeated.txt line.txt; do
    size=$(stat -c %s "$f")
    extra=$(( $(peak "$f") - base ))
    python3 -c "import sys; s,e=int(sys.argv[1]),int(sys.argv[2])*1024; print('%-14s %10.1f %12.1f %7.1fx' % (sys.argv[3], s/1e6, e/1e6, e/s))" "$size" "$extra" "$f"
done
