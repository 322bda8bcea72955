#!/usr/bin/env python3
"""Checks that the folders of src/ form layers.

Reads the quoted includes of every file under the given source folder (the
first part of an included path names the folder it lives in; a path without a
folder is one of the including file's own folder) and fails, printing each
offending include, when
  - platform/ includes another folder, or common/ one other than platform/;
  - a folder other than driver/ includes driver/ (the top: the main program);
  - a folder other than cgi/ and driver/ includes cgi/ (the CGI program's run
    of a submission, which only the main program calls);
  - the includes between folders form a cycle.

Usage: check_layers.py SRC_DIR    (status 0: layered; 1: a fault; 2: bad use)
"""

import os
import re
import sys
from collections import defaultdict, deque

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')

# Folders with a fixed place, and the folders each may include (None: any).
ALLOWED = {"platform": set(), "common": {"platform"}}
# Folders that only the listed folders may include.
INCLUDED_ONLY_BY = {"driver": set(), "cgi": {"driver"}}

# An edge of the cycle report lists at most this many of its includes.
SHOWN = 3


def read_includes(src):
    """{(from_folder, to_folder): [(file, line, included path)]} between folders."""
    folders = {d for d in os.listdir(src) if os.path.isdir(os.path.join(src, d))}
    edges = defaultdict(list)
    for folder in sorted(folders):
        for root, _, files in os.walk(os.path.join(src, folder)):
            for name in sorted(files):
                path = os.path.join(root, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, text in enumerate(f, 1):
                        m = INCLUDE.match(text)
                        if not m:
                            continue
                        included = m.group(1)
                        target = included.split("/")[0] if "/" in included else folder
                        if target != folder and target in folders:
                            edges[(folder, target)].append((os.path.relpath(path, os.path.dirname(src)), number, included))
    return folders, edges


def show(include):
    file, number, included = include
    return f'{file}:{number}: #include "{included}"'


def rule_faults(edges):
    faults = []
    for (a, b), includes in sorted(edges.items()):
        reason = None
        if a in ALLOWED and b not in ALLOWED[a]:
            may = ", ".join(f"{d}/" for d in sorted(ALLOWED[a]))
            reason = f"{a}/ may include only {may}" if may else f"{a}/ may include no other folder"
        elif b in INCLUDED_ONLY_BY and a not in INCLUDED_ONLY_BY[b]:
            by = " and ".join(f"{d}/" for d in sorted(INCLUDED_ONLY_BY[b]))
            reason = f"{b}/ may be included by no other folder" + (f" than {by}" if by else "")
        if reason:
            faults += [f"{show(i)}: {reason}" for i in includes]
    return faults


def strongly_connected(nodes, succ):
    """The strongly connected components of the graph (Tarjan), each a set."""
    index, low, on_stack, stack, comps = {}, {}, set(), [], []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in sorted(succ[v]):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            comp = set()
            while True:
                w = stack.pop()
                on_stack.discard(w)
                comp.add(w)
                if w == v:
                    break
            comps.append(comp)

    for v in sorted(nodes):
        if v not in index:
            visit(v)
    return comps


def shortest_path(succ, start, goal, within):
    previous = {start: None}
    queue = deque([start])
    while queue:
        v = queue.popleft()
        if v == goal:
            path = []
            while v is not None:
                path.append(v)
                v = previous[v]
            return path[::-1]
        for w in sorted(succ[v]):
            if w in within and w not in previous:
                previous[w] = v
                queue.append(w)
    return None


def cycle_faults(folders, edges):
    """One cycle per group of folders that include each other: the cycle through
    the link with the fewest includes (most likely the one that points the
    wrong way), every link shown with its includes."""
    succ = defaultdict(set)
    for a, b in edges:
        succ[a].add(b)
    faults = []
    for comp in strongly_connected(folders, succ):
        if len(comp) < 2:
            continue
        inner = sorted((len(v), a, b) for (a, b), v in edges.items() if a in comp and b in comp)
        _, a, b = inner[0]
        cycle = [a] + shortest_path(succ, b, a, comp)
        lines = ["cycle between folders: " + " -> ".join(f"{d}/" for d in cycle)]
        for u, v in zip(cycle, cycle[1:]):
            includes = edges[(u, v)]
            lines.append(f"  {u}/ -> {v}/ ({len(includes)} include{'s' if len(includes) != 1 else ''}):")
            lines += [f"    {show(i)}" for i in includes[:SHOWN]]
            if len(includes) > SHOWN:
                lines.append(f"    ... and {len(includes) - SHOWN} more")
        faults.append("\n".join(lines))
    return faults


def main(argv):
    if len(argv) != 2 or not os.path.isdir(argv[1]):
        print("usage: check_layers.py SRC_DIR", file=sys.stderr)
        return 2
    src = os.path.normpath(argv[1])
    folders, edges = read_includes(src)
    faults = rule_faults(edges) + cycle_faults(folders, edges)
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print(f"folder layers of {src}: {len(folders)} folders, {len(edges)} links between them, no cycle")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
