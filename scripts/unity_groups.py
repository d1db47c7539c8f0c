#!/usr/bin/env python3
"""Sorts a target's sources into batches for a batched ("unity") build.

A batch compiles several sources as one translation unit, so two sources may share a batch only
when nothing one of them declares at file scope meets a different declaration of the same name in
the other: a file-local helper, constant, type or macro of one source, or anything a header it
includes declares at file scope (enumerators of plain enums too). Sources are taken in order and
put into the first batch that has room and no such meeting; a source that meets a name of a
header every batch-mate would see anyway is still fine, since both see the same declaration.

Usage: unity_groups.py <include folders, ":"-separated> <batch size> <source>...
Prints one line per batch of two or more sources: the sources separated by "|". Sources not
printed are compiled on their own.
"""
import os
import re
import sys

FILE_SCOPE = [
    re.compile(r'^#\s*define\s+([A-Za-z_]\w*)'),
    re.compile(r'^(?:template\s*<[^>]*>\s*)?(?:struct|class|union|enum(?:\s+class|\s+struct)?)\s+([A-Za-z_]\w*)'),
    re.compile(r'^using\s+([A-Za-z_]\w*)\s*='),
    re.compile(r'^typedef\s+.*?([A-Za-z_]\w*)\s*;'),
    # constants and variables: "constexpr int Name = ", "const char* const Name[4] = ", "static X Name;"
    re.compile(r'^(?:static\s+|inline\s+|thread_local\s+)*(?:constexpr|const|static)\s+[\w:<>,\s\*&]*?'
               r'[\s\*&]([A-Za-z_]\w*)\s*(?:\[[^\]]*\])*\s*(?:=|\{|;)'),
    # functions: a return type, then the name and "(" (qualified names belong to a class: skipped)
    re.compile(r'^(?:template\s*<[^>]*>\s*)?(?:static\s+|inline\s+|constexpr\s+|\[\[\w+\]\]\s+)*'
               r'(?!return\b|else\b|case\b)[A-Za-z_][\w:<>,\s\*&]*?[\s\*&]([A-Za-z_]\w*)\s*\('),
]
PLAIN_ENUM = re.compile(r'^\s*(?:typedef\s+)?enum(?!\s+class|\s+struct)\s*\w*\s*(?::\s*[\w:]+)?\s*\{([^}]*)\}',
                        re.M)
ENUMERATOR = re.compile(r'([A-Za-z_]\w*)\s*(?:=[^,]*)?(?:,|$)')
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
SKIP_NAMES = {'operator', 'main', 'if', 'for', 'while', 'switch', 'return', 'sizeof', 'Q_OBJECT'}


def read(path):
    try:
        with open(path, encoding='utf-8', errors='replace') as f:
            return f.read()
    except OSError:
        return ''


def names_of_lines(lines):
    names = {}
    for line in lines:
        if not line or line[0] in ' \t/}{)' or re.match(r'^(?:class|struct)\s+\w+\s*;', line):
            continue
        for index, pattern in enumerate(FILE_SCOPE):
            m = pattern.match(line)
            if m:
                if m.group(1) not in SKIP_NAMES:
                    names[m.group(1)] = names.get(m.group(1), False) or index == 0
                break
    return names


def own_names(text, namespaces=True):
    """Name -> True for an enumerator or macro, False for anything else declared at file scope
    (forward declarations of classes are not counted). With namespaces, what namespaces opened at
    file scope declare counts too (a source's helpers in its unnamed namespace)."""
    lines, scopes = [], []  # scopes: for each open brace, whether it opened a namespace
    for line in text.splitlines():
        if not scopes:
            lines.append(line)
        elif namespaces and all(scopes):
            lines.append(line.strip())
        opened = len(re.findall(r'\bnamespace\b[^;{}]*\{', line.strip()))
        for brace in re.findall(r'[{}]', line):
            if brace == '{':
                scopes.append(opened > 0)
                opened -= 1
            elif scopes:
                scopes.pop()
    names = names_of_lines(lines)
    for m in PLAIN_ENUM.finditer(text):
        body = re.sub(r'//[^\n]*', '', m.group(1))
        names.update((e.group(1), True) for e in ENUMERATOR.finditer(body.strip()))
    return names


NAMESPACE = re.compile(r'^namespace\s+([A-Za-z_][\w:]*)\s*\{')
USING_NAMESPACE = re.compile(r'^using\s+namespace\s+([A-Za-z_][\w:]*)\s*;', re.M)


def namespace_names(text):
    """Namespace -> its names as own_names gives them, for namespaces opened at file scope (a
    "using namespace" in a source brings them to file scope)."""
    result = {}
    lines = text.splitlines()
    index = 0
    while index < len(lines):
        m = NAMESPACE.match(lines[index])
        index += 1
        if not m:
            continue
        depth, body = 1, []
        while index < len(lines) and depth > 0:
            line = lines[index]
            if depth == 1:
                body.append(line.strip())
            depth += line.count('{') - line.count('}')
            index += 1
        result.setdefault(m.group(1), {}).update(names_of_lines(body))
    return result


class Scanner:
    def __init__(self, roots):
        self.roots = roots
        self.headers = {}  # header path -> (own names, included headers)

    def resolve(self, name, here):
        for base in [os.path.dirname(here)] + self.roots:
            path = os.path.normpath(os.path.join(base, name))
            if os.path.isfile(path):
                return path
        return None

    def header(self, path):
        if path not in self.headers:
            self.headers[path] = ({}, [], {})
            text = read(path)
            includes = [p for p in (self.resolve(n, path) for n in INCLUDE.findall(text)) if p]
            self.headers[path] = (own_names(text, namespaces=False), includes, namespace_names(text))
        return self.headers[path]

    def declarations(self, source):
        """Name -> (where it is declared, whether it is an enumerator or macro), for everything the
        source sees at file scope."""
        text = read(source)
        seen = {}
        stack = [p for p in (self.resolve(n, source) for n in INCLUDE.findall(text)) if p]
        visited = set()
        while stack:
            path = stack.pop()
            if path in visited:
                continue
            visited.add(path)
            names, includes, _ = self.header(path)
            for n, plain in names.items():
                seen.setdefault(n, (path, plain))
            stack.extend(includes)
        for space in USING_NAMESPACE.findall(text):
            for path in visited:
                for n, plain in self.headers[path][2].get(space, {}).items():
                    seen.setdefault(n, (path, plain))
        # What the source defines of its own headers' declarations is theirs, not a local name.
        for n, plain in own_names(text).items():
            seen.setdefault(n, (source, plain))
        return seen


def meets(a, b):
    """Whether a name means different things in the two: a source's own file-scope name against
    anything of that name the other sees, or enumerators and macros of two headers. (Types,
    aliases and functions two headers declare alike are the same things or overloads.)"""
    small, large = (a, b) if len(a) < len(b) else (b, a)
    for name, (origin, plain) in small.items():
        other = large.get(name)
        if other and other[0] != origin:
            if not origin.endswith('.h') or not other[0].endswith('.h') or (plain and other[1]):
                return True
    return False


def main():
    roots, size, sources = sys.argv[1].split(os.pathsep), int(sys.argv[2]), sys.argv[3:]
    scanner = Scanner(roots)
    batches = []  # [sources, merged declarations]
    for source in sources:
        if not source.endswith(('.cpp', '.cc', '.cxx')):
            continue
        decl = scanner.declarations(source)
        for batch in batches:
            if len(batch[0]) < size and not meets(batch[1], decl):
                batch[0].append(source)
                batch[1].update(decl)
                break
        else:
            batches.append([[source], dict(decl)])
    for members, _ in batches:
        if len(members) > 1:
            print('|'.join(members))


if __name__ == '__main__':
    main()
