#!/usr/bin/env python3
"""Fails when a source file includes a folder of a higher layer.

The layers, lowest first: platform < base < drawing < text < document, controls < shapes, datasources
< fields < editor < dialogs < app. A folder may include itself and any lower layer; folders on the
same layer (document and controls, shapes and datasources) do not include each other. Where a lower
layer must reach a higher one, it offers a hook or an interface that the higher layer fills in.

A folder's subfolders belong to its layer. The editor is split by role, and its roles are layered in
turn, lowest first: print < sheets, start < view < editing, data, file < window. A role may include
itself and any lower role; roles on the same level do not include each other. Every editor source
lies in a role folder.
"""
import os
import re
import sys

LEVEL = {
    'platform': 0, 'base': 1, 'drawing': 2, 'text': 3,
    'document': 4, 'controls': 4,
    'shapes': 5, 'datasources': 5,
    'fields': 6, 'editor': 7, 'dialogs': 8, 'app': 9,
}
ROLES = {
    'editor': {
        'print': 0, 'sheets': 1, 'start': 1, 'view': 2,
        'editing': 3, 'data': 3, 'file': 3, 'window': 4,
    },
}
INCLUDE = re.compile(r'\s*#\s*include\s+"([A-Za-z_]+)/(?:([A-Za-z_]+)/)?')


def violations(src):
    for root, dirs, files in os.walk(src):
        dirs.sort()
        for name in sorted(files):
            path = os.path.join(root, name)
            parts = os.path.relpath(path, src).split(os.sep)
            folder = parts[0]
            if folder not in LEVEL:
                yield f'{path}: folder "{folder}" has no layer (add it to {__file__})'
                continue
            roles = ROLES.get(folder)
            role = parts[1] if roles and len(parts) > 2 else None
            if roles and role not in roles:
                yield f'{path}: the {folder} folder keeps its sources in the role folders {sorted(roles)}'
                continue
            with open(path, encoding='utf-8', errors='replace') as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m or m.group(1) not in LEVEL:
                        continue
                    target, target_role = m.group(1), m.group(2)
                    if target != folder:
                        if LEVEL[target] >= LEVEL[folder]:
                            yield f'{path}:{number}: {folder} includes {target}: {line.strip()}'
                    elif roles and target_role != role:
                        if target_role not in roles or roles[target_role] >= roles[role]:
                            yield f'{path}:{number}: {folder}/{role} includes {folder}/{target_role}: {line.strip()}'


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', 'src')
    found = list(violations(src))
    for v in found:
        print(v)
    print(f'{len(found)} include(s) against the layer order' if found else 'layer order kept')
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main())
