#!/usr/bin/env python3
"""Writes an instrument export for the convert benchmarks: ROWS patches of an i1Profiler-style
CGATS.17 file (tabs, CMYK and 41 bands SPECTRAL_NM380 ... SPECTRAL_NM780, L*a*b* columns), the
spectra from a smooth random model, the same bytes on every run.

    python3 bench/make-export.py ROWS OUT [LAB]

The L*a*b* columns are random (they do not belong to the spectra, as in no real export) unless LAB
names an L*a*b* file of the road's form for the same rows (convert's own --lab-out of the random
file): then they are those, as an instrument writes them.
"""
import math
import random
import sys


def read_lab(path):
    with open(path, newline="") as f:
        lines = f.read().split("\r\n")
    begin = lines.index("BEGIN_DATA")
    return [line.split()[1:4] for line in lines[begin + 1:lines.index("END_DATA")]]


def main(rows, out, lab_file=None):
    rnd = random.Random(1617)
    given = read_lab(lab_file) if lab_file else None
    bands = list(range(380, 781, 10))
    lines = ["CGATS.17", 'ORIGINATOR\t"Lumetra benchmark"', 'INSTRUMENTATION\t"simulated"',
             'MEASUREMENT_SOURCE\t"Illumination=D50\tObserverAngle=2\tMeasurementCondition=M1"',
             f"NUMBER_OF_FIELDS\t{5 + len(bands) + 3}", "BEGIN_DATA_FORMAT",
             "SAMPLE_ID\tCMYK_C\tCMYK_M\tCMYK_Y\tCMYK_K\t" + "\t".join(f"SPECTRAL_NM{b}" for b in bands)
             + "\tLAB_L\tLAB_A\tLAB_B\t",
             "END_DATA_FORMAT", f"NUMBER_OF_SETS\t{rows}", "BEGIN_DATA"]
    for i in range(rows):
        cmyk = [rnd.choice((0, 10, 20, 40, 70, 100)) for _ in range(4)]
        peak, width, level = rnd.uniform(420, 700), rnd.uniform(40, 160), rnd.uniform(0.03, 0.9)
        values = [max(0.0, min(1.2, 0.02 + level * math.exp(-((b - peak) / width) ** 2))) for b in bands]
        lab = [f"{rnd.uniform(10, 95):.2f}", f"{rnd.uniform(-60, 60):.2f}", f"{rnd.uniform(-60, 60):.2f}"]
        if given:
            lab = given[i]
        lines.append(f"{i + 1}\t" + "\t".join(f"{v:5.1f}" for v in cmyk) + "\t"
                     + "\t".join(f"{v:.4f}" for v in values) + "\t" + "\t".join(lab) + "\t")
    lines += ["END_DATA", ""]
    with open(out, "w", newline="") as f:
        f.write("\r\n".join(lines))


if __name__ == "__main__":
    main(int(sys.argv[1]), sys.argv[2], sys.argv[3] if len(sys.argv) > 3 else None)
