#!/usr/bin/env python3
"""The include rules between the program's folders and between the platform's rooms.

    check_layering.py ROOT        checks the tree at ROOT; exit 1 with one line per violation
    check_layering.py --self-test plants one violation per rule in a scratch tree and checks
                                  that each is caught, and that a tree keeping the rules passes

The rules:
  toolkit   only platform/backend/ includes the toolkit (#include <Q...>);
  rooms     platform/core/ includes nothing of platform/backend/: it reaches the backend
            through the interface headers it declares itself (platform/core/backend_*.h); the
            public headers in platform/ itself include neither room;
  order     platform includes nothing above it; model includes platform and model; integrator
            also model; resources platform, the program's identifiers (model/identifiers.h) and
            resources; display anything below it but never
            shell; among the program, tools and benchmarks only shell includes shell; no folder
            of the program includes tests, tools or bench (benchmarks may include tools, and the
            tests' oracles in tests/support/);
  internals platform/core/ and platform/backend/ are included from outside platform/ only by
            tests/platform/ and bench/platform_bench.cpp;
  surface   the folders of the program above the integrator, and the tools, include only the
            integrator's public headers (INTEGRATOR_PUBLIC); its tests, the other tests and the
            benchmarks may reach its inner files;
  cycle     integrator/cycle/, the time-step cycle's room, is included only by the integrator,
            its tests (tests/integrator/, the run fuzzer, the force sum oracle in tests/support/)
            and its benchmark (bench/integrator_bench.cpp).
"""

import os
import re
import sys
import tempfile

SCANNED_FOLDERS = ["platform", "model", "integrator", "resources", "display", "shell", "tools",
                   "bench", "tests"]
SOURCE_ENDINGS = (".h", ".cpp")
QUOTED_INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
TOOLKIT_INCLUDE = re.compile(r"^\s*#\s*include\s*<(Q[^>]*)>")

# What each folder of the program may include, by the first part of the included path.
PROGRAM_MAY_INCLUDE = {
    "platform": {"platform"},
    "model": {"platform", "model"},
    "integrator": {"platform", "model", "integrator"},
    "resources": {"platform", "resources", "model/identifiers.h"},
    "display": {"platform", "model", "integrator", "resources", "display"},
    "shell": {"platform", "model", "integrator", "resources", "display", "shell"},
}
# Tools and benchmarks stand beside the program: anything of it but the shell; a benchmark may
# also measure a tool's own code.
BESIDE_MAY_INCLUDE = {
    "tools": {"platform", "model", "integrator", "resources", "display", "tools"},
    "bench": {"platform", "model", "integrator", "resources", "display", "tools", "bench"},
}
# The benchmarks measure the integrator against the tests' oracles (the plain scheme, the force
# sum alone).
BENCH_MAY_INCLUDE_FROM_TESTS = "tests/support/"
KNOWN_FOLDERS = set(SCANNED_FOLDERS)

# The integrator's public surface: the snapshot the view is drawn from, the hooks a run calls, the
# thread and its run, a frame's prediction, the run's progress and its two writes, its energy and
# the playback speed.
INTEGRATOR_PUBLIC = {
    "integrator/display_snapshot.h",
    "integrator/run_hooks.h",
    "integrator/simulation_thread.h",
    "integrator/output_schedule.h",
    "integrator/run_progress.h",
    "integrator/run_energy.h",
    "integrator/frame_pacing.h",
}
SURFACE_ONLY_IN = ("resources", "display", "shell", "tools")
CYCLE_ROOM = "integrator/cycle/"
CYCLE_INCLUDED_BY = ("integrator/", "tests/integrator/", "tests/fuzz/setup_run_fuzz.cpp",
                     "tests/support/force_sum.cpp", "bench/integrator_bench.cpp")

PLATFORM_INTERNALS = ("platform/core/", "platform/backend/")
INTERNALS_ALLOWED_IN = ("tests/platform/", "bench/platform_bench.cpp")


def first_part(path):
    return path.split("/", 1)[0]


def violations_of(relative, lines):
    """The rules that the file `relative` (from the root) breaks, as (line, rule, text)."""
    found = []
    folder = first_part(relative)
    for number, line in enumerate(lines, 1):
        toolkit = TOOLKIT_INCLUDE.match(line)
        if toolkit and not relative.startswith("platform/backend/"):
            found.append((number, "toolkit", f"<{toolkit.group(1)}> outside platform/backend/"))
        match = QUOTED_INCLUDE.match(line)
        if not match:
            continue
        included = match.group(1)
        target = first_part(included)
        if target not in KNOWN_FOLDERS:
            continue
        if relative.startswith("platform/core/") and included.startswith("platform/backend/"):
            found.append((number, "rooms", f'"{included}": the core reaches the backend only '
                                           "through its own platform/core/backend_*.h"))
        if relative.count("/") == 1 and folder == "platform" and included.startswith(
                PLATFORM_INTERNALS):
            found.append((number, "rooms", f'"{included}": a public header includes only '
                                           "public headers"))
        allowed = PROGRAM_MAY_INCLUDE.get(folder) or BESIDE_MAY_INCLUDE.get(folder)
        if folder == "bench" and included.startswith(BENCH_MAY_INCLUDE_FROM_TESTS):
            allowed = None
        if allowed is not None and target not in allowed and included not in allowed:
            found.append((number, "order", f'"{included}": {folder}/ may include only '
                                           f"{', '.join(sorted(allowed))}"))
        if (target == "integrator" and folder in SURFACE_ONLY_IN
                and included not in INTEGRATOR_PUBLIC):
            found.append((number, "surface", f'"{included}": from outside the integrator only '
                                             "its public headers"))
        if included.startswith(CYCLE_ROOM) and not relative.startswith(CYCLE_INCLUDED_BY):
            found.append((number, "cycle", f'"{included}": the cycle is included only by the '
                                           "integrator, its tests and its benchmark"))
        if (included.startswith(PLATFORM_INTERNALS) and folder != "platform"
                and not relative.startswith(INTERNALS_ALLOWED_IN)):
            found.append((number, "internals", f'"{included}": the platform\'s internals are '
                                               "for tests/platform and bench/platform_bench.cpp"))
    return found


def sources_under(root):
    for folder in SCANNED_FOLDERS:
        for path, folders, names in os.walk(os.path.join(root, folder)):
            folders[:] = sorted(folders)
            for name in sorted(names):
                if name.endswith(SOURCE_ENDINGS):
                    yield os.path.relpath(os.path.join(path, name), root).replace(os.sep, "/")


def check(root):
    """Every violation in the tree, as printable lines."""
    report = []
    for relative in sources_under(root):
        with open(os.path.join(root, relative), encoding="utf-8", errors="replace") as text:
            lines = text.read().splitlines()
        for number, rule, message in violations_of(relative, lines):
            report.append(f"{relative}:{number}: {rule}: {message}")
    return report


# One planted file per rule, each breaking it once: (path, include line, rule it breaks).
PLANTS = [
    ("platform/core/planted.cpp", "#include <QWidget>", "toolkit"),
    ("display/planted.cpp", "#include <QPainter>", "toolkit"),
    ("platform/core/planted_room.cpp", '#include "platform/backend/native_widgets.h"', "rooms"),
    ("platform/planted_public.h", '#include "platform/core/window_record.h"', "rooms"),
    ("platform/planted_order.h", '#include "model/particle_list.h"', "order"),
    ("model/planted.cpp", '#include "integrator/simulation.h"', "order"),
    ("integrator/planted.cpp", '#include "display/view.h"', "order"),
    ("display/planted_order.cpp", '#include "shell/main_window.h"', "order"),
    ("bench/planted_bench.cpp", '#include "shell/main_window.h"', "order"),
    ("shell/planted.cpp", '#include "tests/support/settings_fixture.h"', "order"),
    ("bench/planted_tests.cpp", '#include "tests/display/display_fixture.h"', "order"),
    ("display/planted_internal.cpp", '#include "platform/core/window_record.h"', "internals"),
    ("tests/display/planted_test.cpp", '#include "platform/backend/presentation.h"', "internals"),
    ("bench/display_planted.cpp", '#include "platform/core/device_context.h"', "internals"),
    ("display/planted_surface.cpp", '#include "integrator/integrator_state.h"', "surface"),
    ("tools/batch/planted.cpp", '#include "integrator/output_schedule_inner.h"', "surface"),
    ("tests/display/planted_cycle_test.cpp", '#include "integrator/cycle/corrector.h"', "cycle"),
    ("bench/planted_cycle_bench.cpp", '#include "integrator/cycle/next_particle.h"', "cycle"),
]

# Files that keep the rules, each near one of them.
KEPT = [
    ("platform/backend/kept.cpp", "#include <QWidget>"),
    ("platform/backend/kept_core.cpp", '#include "platform/core/window_record.h"'),
    ("platform/core/kept.cpp", '#include "platform/core/backend_widgets.h"'),
    ("platform/kept_public.h", '#include "platform/window_messages.h"'),
    ("integrator/kept.cpp", '#include "model/particle_list.h"'),
    ("display/kept.cpp", '#include "integrator/run_hooks.h"'),
    ("tests/display/kept_test.cpp", '#include "integrator/integrator_state.h"'),
    ("bench/kept_integrator_bench.cpp", '#include "integrator/integrator_state.h"'),
    ("bench/integrator_bench.cpp", '#include "integrator/cycle/time_step_cycle.h"'),
    ("tests/integrator/kept_test.cpp", '#include "integrator/cycle/corrector.h"'),
    ("integrator/kept_room.cpp", '#include "integrator/cycle/force_blocks.h"'),
    ("shell/kept.cpp", '#include "shell/main_window.h"'),
    ("tests/shell/kept_test.cpp", '#include "shell/main_window.h"'),
    ("tests/platform/kept_test.cpp", '#include "platform/core/device_context.h"'),
    ("bench/platform_bench.cpp", '#include "platform/backend/presentation.h"'),
    ("tools/batch/kept.cpp", '#include "integrator/run_progress.h"'),
    ("bench/kept_bench.cpp", '#include "tools/batch/csv_rows.h"'),
    ("bench/kept_oracle_bench.cpp", '#include "tests/support/reference_scheme.h"'),
]


def plant(root, files):
    for relative, line in files:
        path = os.path.join(root, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as text:
            text.write(f"// planted by the layering self-test\n{line}\n")


def self_test():
    failures = []
    with tempfile.TemporaryDirectory() as root:
        plant(root, KEPT)
        kept_report = check(root)
        failures += [f"a file that keeps the rules was reported: {line}" for line in kept_report]
        for relative, line, rule in PLANTS:
            with tempfile.TemporaryDirectory() as planted_root:
                plant(planted_root, KEPT + [(relative, line)])
                report = check(planted_root)
                expected = [entry for entry in report if entry.startswith(f"{relative}:2: {rule}:")]
                if not expected:
                    failures.append(f"{relative} ({line}) not reported as {rule}: {report}")
                elif len(report) != 1:
                    failures.append(f"{relative} ({line}) reported more than once: {report}")
    for failure in failures:
        print(failure)
    print(f"layering self-test: {len(PLANTS)} planted violations, {len(KEPT)} kept files, "
          f"{len(failures)} failures")
    return 1 if failures else 0


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    report = check(sys.argv[1])
    for line in report:
        print(line)
    print(f"layering: {len(report)} violations")
    return 1 if report else 0


if __name__ == "__main__":
    sys.exit(main())
