#!/usr/bin/env python3
"""Include and call cycles among the files of one folder.

Each source file of the folder (not of its subfolders) is read for its #include "..." lines;
paths are taken from the project root, as the project writes them, or else from the file's own
folder. Only includes of files in the same folder count. A .cpp and the .h of the same name are
one node, so that a.cpp including b.h while b.cpp includes a.h is a circle.

A node calls another when its files, comments and strings left out, name a function (a call,
or the function itself handed on) or an extern object that the other's header declares at
namespace scope. Only the folder's own headers count, and a name the node declares itself is
never taken for another's, so that an overload or a common word does not make an edge.

Prints every strongly connected component of more than one node, by includes, by calls, and by
either, then one summary line per folder: the number of such components of each kind and the
number of files (headers and sources) that lie in the components by either.

    tools/include_cycles.py platform platform/core platform/backend
    tools/include_cycles.py --all       # every folder of the tree that holds sources
    tools/include_cycles.py --self-test # plants cycles and near misses in a scratch tree
"""

import argparse
import os
import re
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
# Comments, string and character literals, and preprocessor lines: none of them calls anything.
NOT_CODE = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'|^\s*#[^\n]*',
                      re.DOTALL | re.MULTILINE)
NAMESPACE_OPENING = re.compile(r'(?:\bnamespace(?:\s+[\w:]+)?|\bextern\s*)\s*$')
FUNCTION_NAME = re.compile(r'([A-Za-z_]\w*)\s*\(')
EXTERN_OBJECT = re.compile(r'^extern\b.*?\b([A-Za-z_]\w*)\s*(?:\[[^\]]*\]\s*)?$', re.DOTALL)
FUNCTION_POINTER = re.compile(r'\(\s*\*\s*([A-Za-z_]\w*)\s*\)\s*\(')
ATTRIBUTE = re.compile(r'__attribute__\s*(?=\()|(?=\[\[)')
SKIPPED_STATEMENT = re.compile(r'(using|typedef|static_assert|friend)\b')
# Words before a parenthesis that name no function.
NOT_FUNCTIONS = {"void", "bool", "char", "int", "long", "short", "unsigned", "signed", "float",
                 "double", "auto", "const", "decltype", "alignas", "alignof", "sizeof",
                 "noexcept", "operator", "explicit", "requires"}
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


def code_of(folder, name):
    with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as text:
        return NOT_CODE.sub(" ", text.read())


def namespace_scope_statements(code):
    """The declarations at namespace scope: the text between one ';', '{' or '}' and the next,
    outside any braces but those of a namespace or an extern block."""
    statements = []
    depth = 0
    opened = []  # per open brace: whether it counts as depth
    start = 0
    for at, char in enumerate(code):
        if char not in ";{}":
            continue
        if depth == 0:
            statements.append(code[start:at])
        if char == "{":
            counts = not (depth == 0 and NAMESPACE_OPENING.search(code[start:at]))
            opened.append(counts)
            depth += counts
        elif char == "}" and opened:
            depth -= opened.pop()
        start = at + 1
    return statements


def without_attributes(statement):
    """The statement without its __attribute__((...)) and [[...]], brackets balanced."""
    while True:
        found = ATTRIBUTE.search(statement)
        if not found:
            return statement
        depth = 0
        end = found.end()
        for end in range(found.end(), len(statement)):
            if statement[end] in "([":
                depth += 1
            elif statement[end] in ")]":
                depth -= 1
            if depth == 0:
                break
        statement = statement[:found.start()] + " " + statement[end + 1:]


def declared_names(code):
    """The functions and extern objects a header declares at namespace scope."""
    functions = set()
    objects = set()
    for statement in namespace_scope_statements(code):
        statement = re.sub(r"^\s*template\s*<[^>]*>", "", without_attributes(statement)).strip()
        if not statement or SKIPPED_STATEMENT.match(statement):
            continue
        if statement.startswith("extern"):
            found = FUNCTION_POINTER.search(statement) or EXTERN_OBJECT.match(statement)
            if found:
                objects.add(found.group(1))
                continue
        if "=" in statement.split("(")[0]:
            continue
        names = [n for n in FUNCTION_NAME.findall(statement) if n not in NOT_FUNCTIONS]
        if names:
            functions.add(names[0])
    return functions, objects


def call_graph(folder, files):
    """The edges between nodes by calls (and uses of extern objects) into the folder's headers."""
    declared = {}
    code = {}
    for node, names in files.items():
        code[node] = "\n".join(code_of(folder, name) for name in names)
        functions, objects = set(), set()
        for name in names:
            if name.endswith(".h"):
                found = declared_names(code_of(folder, name))
                functions |= found[0]
                objects |= found[1]
        declared[node] = (functions, objects)
    edges = {node: set() for node in files}
    for node in files:
        own = declared[node][0] | declared[node][1]
        used = set(re.findall(r"[A-Za-z_]\w*", code[node])) - own
        for other, (functions, objects) in declared.items():
            if other != node and (functions | objects) & used:
                edges[node].add(other)
    return edges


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


def cycles_of(edges):
    return sorted((c for c in strongly_connected(edges) if len(c) > 1), key=len, reverse=True)


def counts_of(root, folder):
    """The folder's cycles by includes, by calls and by either, as three numbers."""
    files, includes = include_graph(root, folder)
    calls = call_graph(folder, files)
    either = {node: includes[node] | calls[node] for node in files}
    return tuple(len(cycles_of(edges)) for edges in (includes, calls, either))


# Scratch folders, each file's text, and the cycles (by includes, calls, either) expected.
PLANTED = [
    # One calls the other, which uses the first one's object; the headers reach each other only
    # through a folder outside.
    ("calls through an outside header", {
        "hub/both.h": '#include "f/a.h"\n#include "f/b.h"\n',
        "f/a.h": "extern void (*OnDrawA)();\n",
        "f/a.cpp": '#include "hub/both.h"\nvoid (*OnDrawA)() = nullptr;\n'
                   "void Draw() { ++CountB; }\n",
        "f/b.h": "extern int CountB;\n",
        "f/b.cpp": '#include "hub/both.h"\nint CountB = 0;\nvoid Other() { OnDrawA(); }\n',
    }, (0, 1, 1)),
    # A function handed on by name, not called, reaches its file just the same, also when
    # declared in a namespace.
    ("function handed on", {
        "hub/both.h": '#include "f/a.h"\n#include "f/b.h"\n',
        "f/a.h": "namespace view {\nvoid TickA();\n} // namespace view\n",
        "f/a.cpp": '#include "hub/both.h"\nvoid TickA() { Hook = TickB; }\n',
        "f/b.h": "void TickB();\n",
        "f/b.cpp": '#include "hub/both.h"\nvoid TickB() { TickA(); }\n',
    }, (0, 1, 1)),
    # Names in comments and strings, members of a struct, a node's own overload of another's
    # name, and the words of a declaration that name no function (attributes, a type's
    # parentheses): only a.cpp's call of b's function counts.
    ("near misses", {
        "hub/both.h": '#include "f/a.h"\n#include "f/b.h"\n',
        "f/a.h": "void ShowA();\nvoid Shared(int);\nstruct Box {\n    void Reset();\n};\n"
                 "extern std::function<void()> OnShowA;\nstd::function<void()> MakeA();\n"
                 "[[nodiscard]] __attribute__((cold)) bool TriedA();\n",
        "f/a.cpp": '#include "hub/both.h"\nvoid ShowA() { ShowB(); Shared(1); }\n',
        "f/b.h": "void ShowB();\nvoid Shared(double);\n",
        "f/b.cpp": '#include "hub/both.h"\n// ShowA() is not called here\n'
                   'const char* text = "ShowA()";\nvoid ShowB() { Shared(1.0); box.Reset(); }\n'
                   "[[nodiscard]] __attribute__((cold)) bool Spare() { return cold; }\n",
    }, (0, 0, 0)),
    # A header and its source are one node: a.cpp including b.h while b.cpp includes a.h.
    ("includes", {
        "f/a.h": "", "f/a.cpp": '#include "f/b.h"\n',
        "f/b.h": "", "f/b.cpp": '#include "f/a.h"\n',
    }, (1, 0, 1)),
]


def self_test():
    """Checks each planted case; prints the ones that go wrong and returns their number."""
    wrong = 0
    for name, texts, expected in PLANTED:
        with tempfile.TemporaryDirectory() as root:
            for path, text in texts.items():
                os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(root, path), "w", encoding="utf-8") as file:
                    file.write(text)
            found = counts_of(root, os.path.join(root, "f"))
        if found != expected:
            wrong += 1
            print(f"{name}: cycles by includes, calls, either {found}, expected {expected}")
    print(f"self-test: {len(PLANTED) - wrong} of {len(PLANTED)} planted cases as expected")
    return wrong


def report(root, folder):
    """Prints the folder's cycles; returns the number of files in cycles by includes or calls."""
    files, includes = include_graph(root, folder)
    calls = call_graph(folder, files)
    either = {node: includes[node] | calls[node] for node in files}
    shown = os.path.relpath(folder, root)
    counts = {}
    for kind, edges in (("includes", includes), ("calls", calls), ("either", either)):
        cycles = cycles_of(edges)
        counts[kind] = len(cycles)
        for component in cycles:
            print(f"{shown}: cycle by {kind} of {len(component)} nodes: {' '.join(component)}")
    in_cycles = sum(len(files[node]) for component in cycles_of(either) for node in component)
    total = sum(len(names) for names in files.values())
    print(f"{shown}: {counts['includes']} cycles by includes, {counts['calls']} by calls, "
          f"{counts['either']} by either; {in_cycles} of {total} files in them")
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
    parser.add_argument("--self-test", action="store_true", help="check the planted cases")
    arguments = parser.parse_args()
    if arguments.self_test:
        return 1 if self_test() else 0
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
