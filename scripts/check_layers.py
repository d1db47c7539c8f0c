#!/usr/bin/env python3
"""Fails when a source file includes a folder of a higher layer.

The layers, lowest first: platform < base < drawing < text < document, controls < shapes, datasources
< fields < editor < dialogs < app. A folder may include itself and any lower layer; folders on the
same layer (document and controls, shapes and datasources) do not include each other. Where a lower
layer must reach a higher one, it offers a hook or an interface that the higher layer fills in.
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
INCLUDE = re.compile(r'\s*#\s*include\s+"([A-Za-z_]+)/')


def violations(src):
    for root, _, files in os.walk(src):
        for name in sorted(files):
            path = os.path.join(root, name)
            folder = os.path.relpath(path, src).split(os.sep)[0]
            if folder not in LEVEL:
                yield f'{path}: folder "{folder}" has no layer (add it to {__file__})'
                continue
            with open(path, encoding='utf-8', errors='replace') as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m or m.group(1) not in LEVEL:
                        continue
                    target = m.group(1)
                    if target != folder and LEVEL[target] >= LEVEL[folder]:
                        yield f'{path}:{number}: {folder} includes {target}: {line.strip()}'


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', 'src')
    found = list(violations(src))
    for v in found:
        print(v)
    print(f'{len(found)} include(s) against the layer order' if found else 'layer order kept')
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main())
