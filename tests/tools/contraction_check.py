#!/usr/bin/env python3
# The numerics are reproducible to the bit only while the compiler keeps every multiply and add
# apart: every file of the model, the integrator and the batch runner, and the two oracles the
# tests hold the integrator to, must be compiled with -ffp-contract=off and without anything that
# allows reassociation.
#   contraction_check.py COMPILE_COMMANDS_JSON SOURCE_ROOT
import json
import shlex
import sys

commands = json.load(open(sys.argv[1]))
root = sys.argv[2].rstrip("/") + "/"
numeric = ("model/", "integrator/", "tools/batch/", "tests/support/force_sum.cpp",
           "tests/support/reference_scheme.cpp")
forbidden = ("-ffast-math", "-Ofast", "-ffp-contract=fast", "-ffp-contract=on",
             "-funsafe-math-optimizations", "-fassociative-math")
checked = 0
faults = []
for entry in commands:
    source = entry["file"]
    if not source.startswith(root) or not source[len(root):].startswith(numeric):
        continue
    words = shlex.split(entry.get("command", "")) if "command" in entry else entry["arguments"]
    contract = [w for w in words if w.startswith("-ffp-contract=")]
    if not contract or contract[-1] != "-ffp-contract=off":
        faults.append(f"{source}: not compiled with -ffp-contract=off")
    faults += [f"{source}: compiled with {w}" for w in words if w in forbidden]
    checked += 1
if checked == 0:
    faults.append("no numeric source found in " + sys.argv[1])
for fault in faults:
    print(fault)
print(f"{checked} numeric sources checked, {len(faults)} faults")
sys.exit(1 if faults else 0)
