#!/usr/bin/env python3
"""Include cycles among the files of one folder.

Each source file of the folder (not of its subfolders) is read for its #include "..." lines;
paths are taken from the project root, as the project writes them, or else from the file's own
folder. Only includes of files in the same folder count. A .cpp and the .h of the same name are
one node, so that a.cpp including b.h while b.cpp includes a.h is a circle.

Prints every strongly connected component of more than one node, then one summary line per
folder: the number of files (headers and sources) that lie in such components.

    tools/include_cycles.py platform platform/core platform/backend
    tools/include_cycles.py --all       # every folder of the tree that holds sources
"""

import argparse
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCE_ENDINGS = (".h", ".cpp")
SKIPPED_FOLDERS = {".git", ".cache"}


def project_root():
    return os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def sources_of(folder):
    return sorted(name for name in os.listdir(folder)
                  if name.endswith(SOURCE_ENDINGS) and os.path.isfile(os.path.join(folder, name)))


def node_of(name):
    return os.path.splitext(name)[0]


def included_names(root, folder, name):
    """The files of `folder` that `name` includes."""
    found = []
    with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as text:
        for line in text:
            match = INCLUDE.match(line)
            if not match:
                continue
            for base in (root, folder):
                target = os.path.normpath(os.path.join(base, match.group(1)))
                if os.path.isfile(target):
                    if os.path.dirname(target) == os.path.normpath(folder):
                        found.append(os.path.basename(target))
                    break
    return found


def include_graph(root, folder):
    """Nodes (file stems) with their files, and the edges between nodes."""
    files = {}
    edges = {}
    for name in sources_of(folder):
        node = node_of(name)
        files.setdefault(node, []).append(name)
        edges.setdefault(node, set())
        for target in included_names(root, folder, name):
            if node_of(target) != node:
                edges[node].add(node_of(target))
    return files, edges


def strongly_connected(edges):
    """Tarjan's algorithm, iterative, over a dict of node -> set of nodes."""
    index = {}
    low = {}
    on_stack = set()
    stack = []
    components = []
    counter = 0
    for start in sorted(edges):
        if start in index:
            continue
        work = [(start, iter(sorted(edges[start])))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, successors = work[-1]
            advanced = False
            for successor in successors:
                if successor not in index:
                    index[successor] = low[successor] = counter
                    counter += 1
                    stack.append(successor)
                    on_stack.add(successor)
                    work.append((successor, iter(sorted(edges.get(successor, ())))))
                    advanced = True
                    break
                if successor in on_stack:
                    low[node] = min(low[node], index[successor])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == node:
                        break
                components.append(sorted(component))
    return components


def report(root, folder):
    """Prints the folder's cycles; returns the number of files in them."""
    files, edges = include_graph(root, folder)
    cycles = [c for c in strongly_connected(edges) if len(c) > 1]
    shown = os.path.relpath(folder, root)
    in_cycles = 0
    for component in sorted(cycles, key=len, reverse=True):
        names = [name for node in component for name in files[node]]
        in_cycles += len(names)
        print(f"{shown}: cycle of {len(component)} nodes: {' '.join(component)}")
    total = sum(len(names) for names in files.values())
    print(f"{shown}: {in_cycles} of {total} files in include cycles ({len(cycles)} components)")
    return in_cycles


def folders_with_sources(root):
    for path, folders, names in os.walk(root):
        folders[:] = sorted(f for f in folders
                            if f not in SKIPPED_FOLDERS and not f.startswith("build"))
        if any(name.endswith(SOURCE_ENDINGS) for name in names):
            yield path


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folders", nargs="*", help="folders, from the project root")
    parser.add_argument("--all", action="store_true", help="every folder that holds sources")
    parser.add_argument("--fail", action="store_true", help="exit 1 when any cycle is found")
    arguments = parser.parse_args()
    root = project_root()
    folders = [os.path.join(root, f) for f in arguments.folders]
    if arguments.all:
        folders += list(folders_with_sources(root))
    if not folders:
        parser.error("name a folder or pass --all")
    in_cycles = sum(report(root, folder) for folder in folders)
    return 1 if arguments.fail and in_cycles > 0 else 0


if __name__ == "__main__":
    sys.exit(main())
