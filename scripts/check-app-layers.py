#!/usr/bin/env python3
"""Checks that the app's folders include each other only down the layer map of app/README.md.

Reads every quoted #include of app/ (its tests aside) and maps it to the app folder it names; an
include whose path is no file of app/ names a module below the app and is left alone. It fails,
printing the offending lines, when
  - an app file includes a folder of a higher layer (upward include),
  - a folder's includes close a circle with another folder's (the folder graph has a cycle),
  - a file of a module below the app (engine, kit, components, ...) includes a header that only
    app/ has.

With --known FILE it fails only on what FILE does not list: an upward include listed by file and
path, a cycle listed by its folders (a cycle inside one listed passes), a pair of folders that
include each other listed as "pair: a b". What FILE lists and the tree no longer has is named, so the
list can shrink. --graph prints the folder graph (folder -> folder: number of includes).

The map is the table of app/README.md whose rows begin with a layer number; each row's backquoted
names are its folders (`main.cpp` stands for the files at app/'s top). A folder may include its
own layer and those with lower numbers.
"""

import argparse
import os
import re
import sys
from collections import defaultdict

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
SOURCE_SUFFIXES = ('.h', '.hpp', '.cpp', '.cc', '.c', '.mm')
# Top-level folders of the repository that are no module the app builds on.
NOT_MODULES = {'app', 'scripts', 'cmake', 'tests', 'bench', 'fuzz', '.git', '.cache'}
TOP_FILES = 'main.cpp'  # the map's name for the files directly in app/


def read_layers(readme):
    """Returns {folder: layer number} from the map's table."""
    layers = {}
    with open(readme, encoding='utf-8') as f:
        for line in f:
            cells = [c.strip() for c in line.strip().strip('|').split('|')]
            if len(cells) < 2 or not line.lstrip().startswith('|'):
                continue
            number = re.match(r'(\d+)', cells[0])
            if not number:
                continue
            for folder in re.findall(r'`([^`]+)`', cells[1]):
                layers[folder] = int(number.group(1))
    return layers


def sources(top, skip_tests):
    for root, dirs, files in os.walk(top):
        dirs[:] = sorted(d for d in dirs if not d.startswith(('build', '.')) and
                         not (skip_tests and d in ('tests', 'resources')))
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.join(root, name)


def includes(path):
    with open(path, encoding='utf-8', errors='replace') as f:
        text = f.read()
    for m in INCLUDE.finditer(text):
        yield text.count('\n', 0, m.start()) + 1, m.group(1)


def app_folder(root, includer, included):
    """The app folder an include of an app file names, or None for a module's header."""
    app = os.path.join(root, 'app')
    local = os.path.normpath(os.path.join(os.path.dirname(includer), included))
    for candidate in (local, os.path.normpath(os.path.join(app, included))):
        if os.path.isfile(candidate) and candidate.startswith(app + os.sep):
            rel = os.path.relpath(candidate, app).split(os.sep)
            return rel[0] if len(rel) > 1 else TOP_FILES
    return None


def folder_of(root, path):
    rel = os.path.relpath(path, os.path.join(root, 'app')).split(os.sep)
    return rel[0] if len(rel) > 1 else TOP_FILES


def cycles(edges):
    """The strongly connected components of more than one folder (Tarjan), each sorted."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []
    nodes = sorted({a for a, _ in edges} | {b for _, b in edges})
    succ = defaultdict(list)
    for a, b in sorted(edges):
        succ[a].append(b)

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on_stack.add(v)
        for w in succ[v]:
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            component = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                component.append(w)
                if w == v:
                    break
            if len(component) > 1:
                found.append(sorted(component))

    sys.setrecursionlimit(10000)
    for v in nodes:
        if v not in index:
            visit(v)
    return sorted(found)


def read_known(path):
    upward, known_cycles, pairs = set(), [], set()
    if not path:
        return upward, known_cycles, pairs
    with open(path, encoding='utf-8') as f:
        for line in f:
            line = line.split('#', 1)[0].strip()
            if line.startswith('cycle:'):
                known_cycles.append(set(line[len('cycle:'):].split()))
            elif line.startswith('pair:'):
                pairs.add(tuple(sorted(line[len('pair:'):].split())))
            elif line:
                upward.add(line)
    return upward, known_cycles, pairs


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--root', default=os.path.join(os.path.dirname(__file__), '..'))
    parser.add_argument('--known', help='list of the upward includes and cycles known today')
    parser.add_argument('--graph', action='store_true', help='print the folder graph')
    parser.add_argument('--write-known', metavar='FILE',
                        help='write what the tree has today as the known list, and pass')
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    app = os.path.join(root, 'app')
    layers = read_layers(os.path.join(app, 'README.md'))
    if not layers:
        print('check-app-layers: app/README.md has no layer table', file=sys.stderr)
        return 2

    failures, edges, upward = [], defaultdict(int), []
    for path in sources(app, skip_tests=True):
        source = folder_of(root, path)
        if source not in layers:
            failures.append(f'app/{os.path.relpath(path, app)}: folder {source} is in no layer of app/README.md')
            continue
        for line, included in includes(path):
            target = app_folder(root, path, included)
            if target is None or target == source:
                continue
            edges[(source, target)] += 1
            if target not in layers:
                failures.append(f'{os.path.relpath(path, root)}:{line}: includes "{included}", of no layer')
            elif layers[target] > layers[source]:
                upward.append((os.path.relpath(path, root), line, included, source, target))

    # A module below the app reaches no header that only the app has.
    headers_outside = set()
    modules = sorted(d for d in os.listdir(root)
                     if os.path.isdir(os.path.join(root, d)) and d not in NOT_MODULES
                     and not d.startswith(('build', '.')))
    module_files = [p for m in modules for p in sources(os.path.join(root, m), skip_tests=False)]
    for path in module_files:
        parts = os.path.relpath(path, root).split(os.sep)
        for i in range(1, len(parts)):
            headers_outside.add('/'.join(parts[i:]))
    for path in module_files:
        if f'{os.sep}tests{os.sep}' in path:
            continue
        for line, included in includes(path):
            norm = os.path.normpath(included)
            if norm not in headers_outside and os.path.isfile(os.path.join(app, norm)):
                failures.append(f'{os.path.relpath(path, root)}:{line}: includes the app\'s "{included}"')

    found_cycles = cycles(edges)
    pairs = sorted((a, b) for (a, b) in edges if a < b and (b, a) in edges)
    if args.write_known:
        with open(args.write_known, 'w', encoding='utf-8') as f:
            f.write('# What still runs against the map of app/README.md, checked by\n'
                    '# scripts/check-app-layers.py --known; remove a line once its include is gone.\n')
            for component in found_cycles:
                f.write(f'cycle: {" ".join(component)}\n')
            for a, b in pairs:
                f.write(f'pair: {a} {b}\n')
            for key in sorted({f'{path}: {included}' for path, _, included, _, _ in upward}):
                f.write(key + '\n')
        args.known = args.write_known

    known_upward, known_cycles, known_pairs = read_known(args.known)
    seen_known = set()
    for path, line, included, source, target in upward:
        key = f'{path}: {included}'
        if key in known_upward:
            seen_known.add(key)
            continue
        failures.append(f'{path}:{line}: {source} (layer {layers[source]}) includes "{included}" '
                        f'of {target} (layer {layers[target]}), a higher layer')

    for component in found_cycles:
        if any(set(component) <= k for k in known_cycles):
            continue
        inside = ', '.join(f'{a} -> {b} ({n})' for (a, b), n in sorted(edges.items())
                           if a in component and b in component)
        failures.append(f'include cycle among {" ".join(component)}: {inside}')

    if args.known:
        for a, b in pairs:
            if (a, b) not in known_pairs:
                failures.append(f'{a} and {b} now include each other: {a} -> {b} ({edges[(a, b)]}), '
                                f'{b} -> {a} ({edges[(b, a)]})')
        for a, b in sorted(known_pairs - set(pairs)):
            print(f'check-app-layers: {a} and {b} no longer include each other, drop the pair from the known list')

    if args.graph:
        print('folder graph (includer -> included: includes):')
        for (a, b), n in sorted(edges.items()):
            mark = ' UP' if a in layers and b in layers and layers[b] > layers[a] else ''
            print(f'  {a} -> {b}: {n}{mark}')
        print(f'mutual pairs: {len(pairs)}')
        for a, b in pairs:
            print(f'  {a} <-> {b}: {edges[(a, b)]} and {edges[(b, a)]}')
        print(f'cycles: {len(found_cycles)}')
        for component in found_cycles:
            print(f'  {" ".join(component)}')
        print(f'upward includes: {len(upward)}')

    gone = sorted(known_upward - seen_known)
    for key in gone:
        print(f'check-app-layers: no longer in the tree, drop it from the known list: {key}')

    for failure in failures:
        print(failure, file=sys.stderr)
    if failures:
        print(f'check-app-layers: {len(failures)} problem(s); the map is in app/README.md', file=sys.stderr)
        return 1
    print(f'check-app-layers: the app\'s includes follow the map ({len(upward)} known upward, '
          f'{len(found_cycles)} known cycle(s), {len(pairs)} mutual pair(s))')
    return 0


if __name__ == '__main__':
    sys.exit(main())
