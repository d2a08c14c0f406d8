#!/usr/bin/env python3
"""Writes a sweep of scenarios from one template: one file per value of one Setup value.

Each file is the template followed by the line `set NAME VALUE`; a later `set` of the same name
wins, so the template may set NAME itself. The files are named TEMPLATE-STEM-NAME-VALUE.scn in
OUTDIR, and their paths are printed, one a line, ready for GNU parallel or a Slurm file list.

    tools/sweep/make_sweep.py examples/two-body.scn sweep StepFactor 0.001 0.002 0.005 0.01
"""
import os
import re
import sys

NAMES = ("ParticleTarget", "SofteningTerm", "StepFactor", "OutputInterval", "Duration",
         "MassScale", "SpeedScale")
# A value that is safe in a file name; the batch runner checks that it is a number.
VALUE = re.compile(r"[+-]?[0-9A-Za-z.+-]+")


def main(argv):
    if len(argv) < 5:
        sys.stderr.write("usage: make_sweep.py TEMPLATE.scn OUTDIR NAME VALUE...\n")
        return 2
    template, outdir, name, values = argv[1], argv[2], argv[3], argv[4:]
    if name not in NAMES:
        sys.stderr.write(f"make_sweep.py: '{name}' is none of {', '.join(NAMES)}\n")
        return 2
    for value in values:
        if not VALUE.fullmatch(value):
            sys.stderr.write(f"make_sweep.py: '{value}' cannot be a value\n")
            return 2
    if len(set(values)) != len(values):
        sys.stderr.write("make_sweep.py: a value is given twice\n")
        return 2
    with open(template, encoding="utf-8") as f:
        text = f.read()
    if text and not text.endswith("\n"):
        text += "\n"
    stem = os.path.splitext(os.path.basename(template))[0]
    os.makedirs(outdir, exist_ok=True)
    for value in values:
        path = os.path.join(outdir, f"{stem}-{name}-{value}.scn")
        with open(path, "w", encoding="utf-8") as f:
            f.write(f"{text}set {name} {value}\n")
        print(path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
