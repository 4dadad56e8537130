#!/usr/bin/env python3
"""Writes the convert fixtures: the sample chart's first rows (examples/, our own generated data)
in the shapes instrument exports use. Run from the repository root; the output is committed."""
import pathlib

ROOT = pathlib.Path(__file__).resolve().parents[3]
OUT = pathlib.Path(__file__).resolve().parent
ROWS = 6


def rows(name):
    lines = (ROOT / "examples" / name).read_bytes().decode("latin-1").split("\r\n")
    begin = lines.index("BEGIN_DATA")
    return [l.split()[1:] for l in lines[begin + 1:begin + 1 + ROWS]]


spectra, lab = rows("Standard_spectral.txt"), rows("Standard_lab.txt")
bands = range(380, 731, 10)

# X-Rite style: no identifier, nm380..., rows in reverse order, a comment after a value.
x = ["LGOROWLENGTH\t6", 'CREATED "11/14/2014"  # Time: 16:45', 'INSTRUMENTATION "i1Pro 2"',
     'MEASUREMENT_SOURCE "Illumination=D50\tObserverAngle=2\u00b0\tMeasurementCondition=M1"',
     "NUMBER_OF_FIELDS 40", "BEGIN_DATA_FORMAT", "SampleID " + " ".join(f"nm{b}" for b in bands) + " LAB_L LAB_A LAB_B",
     "END_DATA_FORMAT", f"NUMBER_OF_SETS {ROWS}", "BEGIN_DATA"]
x += [f"{i + 1} " + " ".join(spectra[i]) + " " + " ".join(lab[i]) for i in reversed(range(ROWS))]
x += ["END_DATA", ""]
(OUT / "xrite.txt").write_bytes("\r\n".join(x).encode("utf-8"))

# i1Profiler style: tabs, SPECTRAL_NM, layout IDs from 210, every line ending in a tab.
f = ["CGATS.17\t", 'ORIGINATOR\t"i1Profiler"', 'CREATED\t\t"December 1, 2026"',
     'MEASUREMENT_SOURCE\t"MeasurementCondition=M0\tFilter=no"', 'KEYWORD\t"DEVCALSTD"',
     "BEGIN_DATA_FORMAT", "SAMPLE_ID\tSAMPLE_NAME\t" + "\t".join(f"SPECTRAL_NM{b}" for b in bands) + "\t",
     "END_DATA_FORMAT", "BEGIN_DATA"]
f += [f"{210 + i}\tA{i + 1}\t" + "\t".join(f"{float(v):7.4f}" for v in spectra[i]) + "\t" for i in range(ROWS)]
f += ["END_DATA", ""]
(OUT / "i1profiler.txt").write_bytes("\n".join(f).encode("utf-8"))

# Lab only, runs of blanks, IDs A01...
l = ["CGATS.17", "BEGIN_DATA_FORMAT", "SAMPLE_ID   LAB_L    LAB_A   LAB_B", "END_DATA_FORMAT", "BEGIN_DATA"]
l += [f"A{i + 1:02d}    " + "    ".join(lab[i]) for i in range(ROWS)]
l += ["END_DATA", ""]
(OUT / "lab-only.txt").write_bytes("\n".join(l).encode("ascii"))

# Not CGATS: an identifier, then a plain table.
(OUT / "plain-table.txt").write_bytes(b"IT8.7/1\nSAMPLE_ID\tXYZ_X\tXYZ_Y\tXYZ_Z\n1\t40.1\t41.2\t30.3\n")
