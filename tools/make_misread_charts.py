#!/usr/bin/env python3
"""Charts for measuring the preflight's misread check: the printing model and charts of
tools/make_data.py, read with the noise of a real instrument, with labelled misreads injected.

    python3 tools/make_misread_charts.py OUT [--trials N] [--seed S]
    python3 tools/make_misread_charts.py --fixture tests/data/misread/quick_instrument.txt
    python3 tools/make_misread_charts.py --fixture --noise reference tests/data/misread/quick_reference.txt
    python3 tools/make_misread_charts.py --fixture --noise none tests/data/misread/quick_none.txt

OUT (text) holds, per chart, a line "chart NAME TRIAL NOISE FAULTY ROWS" and then one line per
row in the chart's printed (scrambled) order:

    C M Y K  L a b  Lt at bt  LABEL

C M Y K in percent as the swatch gives them, L*a*b* as measured (D50, 2 degree), Lt at bt the
noise-free L*a*b* of the patch, LABEL what was done to the reading: clean, swap (another
patch's spectrum), scale (the spectrum scaled: lint, a gap under the aperture), wet (ink read
before it dried: every density raised) or shift (a strip read one or two patches out of step).
bench/MisreadEval.cpp reads the file and prints false alarms and recall.

Noise: "reference" is the size of published repeat measurements (clean repeats differ by a
median of about 0.14 dE00); "instrument" is four times that, as a working instrument reads.
Each reading takes a gain common to all bands (the instrument's level), a small offset, and
independent noise per band.
"""

import argparse
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_data  # noqa: E402  (the printing model and the charts, not a copy of them)

NOISE = {
    "none": (0.0, 0.0, 0.0),
    # gain (relative), band noise (relative), offset (absolute reflectance)
    "reference": (0.0044, 0.0060, 0.00016),
    "instrument": (0.0175, 0.0240, 0.00065),
}


def percent(v):
    return v * 100.0 / 255.0


def read(clean, rng, noise):
    gain, band, offset = NOISE[noise]
    g = 1.0 + gain * rng.gauss(0.0, 1.0)
    o = offset * rng.gauss(0.0, 1.0)
    return [min(1.0, max(0.0, r * g * (1.0 + band * rng.gauss(0.0, 1.0)) + o)) for r in clean]


def charts():
    out = []
    for index, (name, grid0, gridk, klevels, ramp_step, total) in enumerate(make_data.CHARTS):
        natural, _ = make_data.chart_patches(name, grid0, gridk, klevels, ramp_step, total,
                                             make_data.CHART_SEED_BASE + index)
        scrambled = list(natural)
        make_data.SplitMix64(make_data.SCRAMBLE_SEED_BASE + index).shuffle(scrambled)
        out.append((name, scrambled))
    return out


def inject(rng, n, spectra):
    """Labels per row and the faulty spectra: single misreads of four kinds, and one strip shift."""
    labels = ["clean"] * n
    faulty = {}
    rows = rng.sample(range(n), 24)
    for k, row in enumerate(rows):
        kind = ("swap", "scale", "scale", "wet")[k % 4]
        clean = spectra[row]
        if kind == "swap":
            other = rng.randrange(n)
            faulty[row] = spectra[other]
        elif kind == "scale":
            s = 1.0 + rng.choice((-1, 1)) * rng.uniform(0.01, 0.2)
            faulty[row] = [min(1.0, r * s) for r in clean]
        else:
            gamma = rng.uniform(1.03, 1.4)
            faulty[row] = [r ** gamma for r in clean]
        labels[row] = kind
    # one strip of 4 to 8 rows read one or two patches out of step, away from the single faults
    length = rng.randint(4, 8)
    shift = rng.choice((-2, -1, 1, 2))
    while True:
        start = rng.randrange(2, n - length - 2)
        if all(labels[r] == "clean" for r in range(start - 2, start + length + 2)):
            break
    for r in range(start, start + length):
        faulty[r] = spectra[r + shift]
        labels[r] = "shift"
    return labels, faulty


def main(argv):
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("--trials", type=int, default=8)
    parser.add_argument("--seed", type=int, default=21)
    parser.add_argument("--fixture", action="store_true",
                        help="write one clean Quick chart, as C M Y K (0-255) L a b per line")
    parser.add_argument("--noise", choices=sorted(NOISE), default="instrument")
    args = parser.parse_args(argv[1:])
    rng = random.Random(args.seed)
    if args.fixture:
        name, patches = charts()[0]
        with open(args.out, "w", newline="\n") as out:
            out.write("# %s chart, %d patches in printed order, %s noise (tools/make_misread_charts.py)\n"
                      % (name, len(patches), args.noise))
            for p in patches:
                lab = make_data.spectrum_to_lab(read(make_data.model_spectrum(p), rng, args.noise))
                out.write("%s %.2f %.2f %.2f\n" % (" ".join(str(v) for v in p), lab[0], lab[1], lab[2]))
        return
    with open(args.out, "w") as out:
        for name, patches in charts():
            spectra = [make_data.model_spectrum(p) for p in patches]
            truth = [make_data.spectrum_to_lab(s) for s in spectra]
            for noise in ("reference", "instrument"):
                for trial in range(args.trials):
                    for faulty_chart in (False, True):
                        if faulty_chart:
                            labels, faulty = inject(rng, len(patches), spectra)
                        else:
                            labels, faulty = ["clean"] * len(patches), {}
                        out.write("chart %s %d %s %d %d\n" % (name, trial, noise, int(faulty_chart), len(patches)))
                        for i, p in enumerate(patches):
                            lab = make_data.spectrum_to_lab(read(faulty.get(i, spectra[i]), rng, noise))
                            out.write("%.4f %.4f %.4f %.4f %.3f %.3f %.3f %.3f %.3f %.3f %s\n" % (
                                percent(p[0]), percent(p[1]), percent(p[2]), percent(p[3]),
                                lab[0], lab[1], lab[2], truth[i][0], truth[i][1], truth[i][2], labels[i]))
            print("%s: %d patches" % (name, len(patches)), file=sys.stderr)


if __name__ == "__main__":
    main(sys.argv)
