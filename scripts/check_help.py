#!/usr/bin/env python3
"""Checks the help pages against the program's sources.

    check_help.py SRC HELP [PLANNED]

SRC is the source folder, HELP the help folder (index.htm, alias.txt, html/). The check fails when
- a help context number that the sources use has no entry in alias.txt;
- a page that the sources name as help keyword or topic (html/<name>.htm#anchor) does not exist;
- an entry of alias.txt is malformed, repeated, or names a page or anchor that does not exist;
- a link or picture of a page names a file or anchor that does not exist;
- a page is empty, is a copy of another page, or cannot be reached from index.htm.

The help contexts are collected from the sources: the number given to SetHelpContext,
ApplicationHelpContext, a dialog page (AddPage), a help button (MakeHelpButton,
NewEditorButtons), a number assigned to a name that holds "HelpContext" (FHelpContext = 248;), a
constant table whose name holds "Help" (a C array or a std::array), the table of a function whose
name holds "HelpContext" (a lookup by kind), and a table of rows whose structure has a member
HelpContext or Help. PLANNED (optional) lists the contexts of windows still to be built, one
"number text" a line; those that the sources do not use yet are printed, not failed.
"""
import html.parser
import os
import re
import sys
import urllib.parse

CALLS = [
    # SetHelpContext(widget, 123), ApplicationHelpContext(123), dialog.SetHelpContext(123)
    re.compile(r'\bSetHelpContext\s*\((?:[^;()]|\([^;()]*\))*?,\s*(\d+)\s*\)'),
    re.compile(r'(?:\.|->)\s*SetHelpContext\s*\(\s*(\d+)\s*\)'),
    re.compile(r'\bApplicationHelpContext\s*\(\s*(\d+)\s*\)'),
    re.compile(r'\bAddPage\s*\(\s*"[^"]*"\s*,(?:[^;()]|\([^;()]*\))*?,\s*(\d+)\s*\)'),
    re.compile(r'\bMakeHelpButton\s*\((?:[^;()]|\([^;()]*\))*?,\s*(\d+)\s*\)'),
    re.compile(r'\bNewEditorButtons\s*\((?:[^;()]|\([^;()]*\))*?,\s*(\d+)\s*\)'),
]
# FHelpContext = 248;  static constexpr int FrameHelpContext = 98;
HELP_ASSIGN = re.compile(r'\b\w*HelpContext\w*\s*=\s*(\d+)\s*;')
# int KindHelp[5] = {86, 106, 171, 180, 0};  std::array<int, 5> PageHelpContexts{45, 56, 46, 55, 49};
HELP_TABLE = re.compile(r'\b\w*Help\w*\s*\[[^\]]*\]\s*=\s*\{([^;]*)\}\s*;')
HELP_ARRAY = re.compile(r'\bstd::array\s*<[^<>;]*>\s*\w*Help\w*\s*=?\s*\{([^;{}]*)\}\s*;')
# int KindHelpContext(int kind) { static const int contexts[] = {18, 21, 14}; ...
# Help keywords and topics: page names (html/<name>.htm, optionally with #anchor) given to
# SetHelpKeyword, ApplicationHelpKeyword or ApplicationHelpJump, or to a name that holds
# HelpKeyword, HelpPage or HelpTopic.
LITERAL = r'(?:QStringLiteral\s*\(\s*|QLatin1String\s*\(\s*)?u?8?"([^"\\\n]*)"'
TOPICS = [
    re.compile(r'\bSetHelpKeyword\s*\((?:[^;()]|\([^;()]*\))*?,\s*' + LITERAL),
    re.compile(r'\bApplicationHelp(?:Keyword|Jump)\s*\(\s*' + LITERAL),
    re.compile(r'\b\w*Help(?:Keyword|Page|Topic)\b\s*(?:=\s*|\{\s*|\(\s*)' + LITERAL),
]
HELP_LOOKUP = re.compile(r'\b\w*HelpContext\w*\s*\([^;(){}]*\)\s*(?:const\s*)?\{[^{}]*?\[[^\]]*\]\s*=\s*\{([^;{}]*)\}\s*;')
STRUCT = re.compile(r'\bstruct\s+(\w+)\s*\{([^}]*)\}\s*;')
MEMBER = re.compile(r'([^;]+);')
COMMENT = re.compile(r'//[^\n]*|/\*.*?\*/', re.S)
STRING = re.compile(r'u?8?"(?:[^"\\\n]|\\.)*"')


def strip(text):
    """The source without comments; string literals kept (page names are in them)."""
    return COMMENT.sub(lambda m: '\n' * m.group(0).count('\n'), text)


def split_top(text):
    """Splits a brace initialiser's content at its top-level commas."""
    parts, depth, current = [], 0, ''
    for ch in text:
        if ch in '{(':
            depth += 1
        elif ch in '})':
            depth -= 1
        if ch == ',' and depth == 0:
            parts.append(current.strip())
            current = ''
        else:
            current += ch
    if current.strip():
        parts.append(current.strip())
    return parts


def row_tables(text):
    """Contexts of tables of rows whose struct has a member named HelpContext."""
    found = []
    for struct in STRUCT.finditer(text):
        members = [m.group(1).split()[-1] for m in MEMBER.finditer(struct.group(2)) if m.group(1).split()]
        member = next((name for name in ('HelpContext', 'Help') if name in members), None)
        if member is None:
            continue
        index = members.index(member)
        # A table of rows (Type name[n] = {{...}, ...};) or a single row (Type name{...}; or = {...};).
        table = re.compile(r'\b' + struct.group(1) + r'\s+\w+\s*(?:\[[^\]]*\]\s*=\s*\{(.*?)\}|=?\s*(\{[^{}]*\}))\s*;',
                           re.S)
        for t in table.finditer(text):
            for row in re.finditer(r'\{([^{}]*)\}', STRING.sub('""', t.group(1) or t.group(2))):
                fields = split_top(row.group(1))
                if index < len(fields) and fields[index].isdigit():
                    found.append((int(fields[index]), text.count('\n', 0, t.start()) + 1))
    return found


def source_texts(src):
    """Each C++ source below src as (its path relative to src, its text without comments)."""
    for root, _, files in os.walk(src):
        for name in sorted(files):
            if name.endswith(('.cpp', '.h')):
                path = os.path.join(root, name)
                with open(path, encoding='utf-8') as f:
                    yield os.path.relpath(path, src), strip(f.read())


def collect_topics(src):
    """The page names the sources ask for by keyword or topic, with where they are used."""
    topics = {}
    for where, text in source_texts(src):
        for pattern in TOPICS:
            for m in pattern.finditer(text):
                topics.setdefault(m.group(1), []).append(f'{where}:{text.count(chr(10), 0, m.start()) + 1}')
    return topics


def topic_target(topic):
    """The page of a topic relative to the help folder, as the program opens it."""
    page, hash_, anchor = topic.strip().partition('#')
    if not page.endswith('.htm'):
        page += '.htm'
    return 'html/' + page + (hash_ + anchor)


def collect_contexts(src):
    contexts = {}
    for where, text in source_texts(src):
        hits = []
        for call in CALLS:
            hits += [(int(m.group(1)), text.count('\n', 0, m.start()) + 1) for m in call.finditer(text)]
        hits += [(int(m.group(1)), text.count('\n', 0, m.start()) + 1) for m in HELP_ASSIGN.finditer(text)]
        for table in (HELP_TABLE, HELP_ARRAY, HELP_LOOKUP):
            for m in table.finditer(text):
                hits += [(int(v), text.count('\n', 0, m.start()) + 1)
                         for v in split_top(m.group(1)) if v.isdigit()]
        hits += row_tables(text)
        for number, line in hits:
            if number > 0:
                contexts.setdefault(number, []).append(f'{where}:{line}')
    return contexts


class Page(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.anchors, self.links, self.text = set(), [], []
        self.skip = 0

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        for key in ('id', 'name'):
            if a.get(key) and (key == 'id' or tag == 'a'):
                self.anchors.add(a[key])
        if tag == 'a' and a.get('href'):
            self.links.append(a['href'])
        if tag == 'img' and a.get('src'):
            self.links.append(a['src'])
        if tag in ('title', 'style', 'script'):
            self.skip += 1

    def handle_endtag(self, tag):
        if tag in ('title', 'style', 'script'):
            self.skip -= 1

    def handle_data(self, data):
        if not self.skip:
            self.text.append(data)


def read_pages(help_dir):
    pages = {}
    for root, _, files in os.walk(help_dir):
        for name in files:
            if name.endswith('.htm'):
                path = os.path.normpath(os.path.join(root, name))
                page = Page()
                with open(path, encoding='utf-8') as f:
                    page.feed(f.read())
                pages[path] = page
    return pages


def resolve(pages, base, target):
    """None when target (file, file#anchor or #anchor, relative to base) exists, else the fault."""
    parts = urllib.parse.urlsplit(target)
    if parts.scheme or parts.netloc:
        return f'foreign link {target}' if parts.scheme not in ('http', 'https', 'mailto') else None
    path = os.path.normpath(os.path.join(os.path.dirname(base), urllib.parse.unquote(parts.path))) \
        if parts.path else base
    if not os.path.isfile(path):
        return f'no file {target}'
    if parts.fragment:
        if path not in pages or parts.fragment not in pages[path].anchors:
            return f'no anchor {target}'
    return None


def main(argv):
    if len(argv) not in (3, 4):
        print(__doc__)
        return 2
    src, help_dir = argv[1], os.path.normpath(argv[2])
    faults = []
    contexts = collect_contexts(src)
    pages = read_pages(help_dir)
    index = os.path.join(help_dir, 'index.htm')
    alias_file = os.path.join(help_dir, 'alias.txt')

    alias = {}
    with open(alias_file, encoding='utf-8') as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith('#'):
                continue
            m = re.fullmatch(r'(\d+)\s*=\s*(\S+)', line)
            if not m:
                faults.append(f'alias.txt:{number}: malformed entry "{line}"')
                continue
            context = int(m.group(1))
            if context in alias:
                faults.append(f'alias.txt:{number}: context {context} given twice')
            alias[context] = m.group(2)
            fault = resolve(pages, alias_file, m.group(2))
            if fault:
                faults.append(f'alias.txt:{number}: context {context}: {fault}')

    topics = collect_topics(src)
    for topic in sorted(topics):
        fault = resolve(pages, index, topic_target(topic)) if topic.strip() else 'empty name'
        if fault:
            faults.append(f'help page "{topic}": {fault} (used at {", ".join(dict.fromkeys(topics[topic]))})')

    for context in sorted(contexts):
        if context not in alias:
            faults.append(f'context {context} has no alias entry (used at {", ".join(dict.fromkeys(contexts[context]))})')

    texts = {}
    for path, page in sorted(pages.items()):
        rel = os.path.relpath(path, help_dir)
        text = ' '.join(''.join(page.text).split())
        if len(text) < 80:
            faults.append(f'{rel}: empty page')
        elif text in texts:
            faults.append(f'{rel}: copy of {texts[text]}')
        else:
            texts[text] = rel
        for link in page.links:
            fault = resolve(pages, path, link)
            if fault:
                faults.append(f'{rel}: {fault}')

    reached, todo = set(), [index] if index in pages else []
    if not todo:
        faults.append('index.htm is missing')
    while todo:
        path = todo.pop()
        if path in reached:
            continue
        reached.add(path)
        for link in pages[path].links:
            parts = urllib.parse.urlsplit(link)
            if not parts.scheme and parts.path.endswith('.htm'):
                target = os.path.normpath(os.path.join(os.path.dirname(path), urllib.parse.unquote(parts.path)))
                if target in pages:
                    todo.append(target)
    for path in sorted(set(pages) - reached):
        faults.append(f'{os.path.relpath(path, help_dir)}: not reachable from index.htm')

    print(f'{len(contexts)} help contexts in the sources, {len(alias)} alias entries, {len(pages)} pages, '
          f'{len(topics)} pages named by keyword or topic')
    if len(argv) == 4:
        waiting = []
        with open(argv[3], encoding='utf-8') as f:
            for line in f:
                m = re.match(r'\s*(\d+)\s+(.*\S)', line)
                if m and int(m.group(1)) not in contexts:
                    waiting.append(f'  {m.group(1)} {m.group(2)}')
        if waiting:
            print(f'{len(waiting)} help contexts of windows not built yet (no page needed until they are):')
            print('\n'.join(waiting))
    for fault in faults:
        print(fault)
    if faults:
        print(f'{len(faults)} fault(s) in the help pages')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
