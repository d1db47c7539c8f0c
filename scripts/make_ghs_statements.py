#!/usr/bin/python3
"""Builds the program's table of hazard and precautionary statements
(src/fields/ghs/GHSSaetzeData.cpp) from tests/data/ghs/clp-statements-de.tsv, the German
wording of the CLP regulation's Annex III (H, EUH) and Annex IV (P), one row per code in
catalogue order.

The output is committed: the build does not run this script. Run it again after the table
changes:

    scripts/make_ghs_statements.py            # writes the source file
    scripts/make_ghs_statements.py --check    # exits 1 when the committed file differs

What it does to the law text:
- the 23 statements with placeholders take the program's own wording below (with their
  break marks, hints and special characters), not the regulation's;
- the supplier's insertions of the regulation are left out: " <...>" spans, "/.../" (which
  becomes a blank) and "/..."; the brackets of optional text "[...]" are dropped, their words
  kept; P261 gets a soft hyphen after "Gas/";
- a code the regulation never worded keeps an empty text;
- the break mark U+00A6 goes between the syllables of every word of two or more syllables,
  found with the German hyphenation patterns of Debian's hyphen-de through python3-pyphen
  (words looked up in lower case; a piece without a vowel joins the piece before it).
"""
import argparse
import csv
import os
import re
import sys

MARK = "\u00a6"
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
SOURCE = os.path.join(ROOT, "tests", "data", "ghs", "clp-statements-de.tsv")
OUTPUT = os.path.join(ROOT, "src", "fields", "ghs", "GHSSaetzeData.cpp")

# The statements with placeholders: code, group, text, first hint, second hint.
EUH207_TEXT = ("Warnung! Ent¦hält Cadmium. Bei der Ver¦wen¦dung ent¦stehen ge¦fähr¦liche Däm¦pfe. "
               "Hin¦weise des Her¦stel¦lers be¦ach¦ten. Sicher¦heits¦an¦wei¦sungen ein¦hal¦ten."
               "\n\r"
               "Ent¦hält %s. Kann al¦ler¦gische Re¦ak¦ti¦on¦en her¦vor¦rufen.")
PLACEHOLDER_ENTRIES = [
    ('H370', 3, "Schä¦digt %s.", 'Betroffene Organe nennen, sofern bekannt', ''),
    ('H371', 3, "Kann %s schä¦digen.", 'Betroffene Organe nennen, sofern bekannt', ''),
    ('H372', 3, "Schä¦digt die Or¦ga¦ne (%s) bei län¦ger¦er oder wie¦der¦hol¦ter Ex¦po¦si¦ti¦on.",
     'Alle betroffene Organe nennen', ''),
    ('H373', 3, "Kann die Or¦ga¦ne (%s) schä¦digen bei län¦ger¦er oder wiederholter Ex¦po¦si¦ti¦on.",
     'Alle betroffene Organe nennen', ''),
    ('EUH207', 2, EUH207_TEXT, 'Name des sensibilisierenden Stoffes', ''),
    ('EUH208', 2, "Ent¦hält %s. Kann al¦lerg¦ische Re¦ak¦ti¦on¦en her¦vor¦rufen.",
     'Name des sensibilisierenden Stoffes', ''),
    ('P220', 2, "Von Klei¦dung/%s/brenn¦baren Ma¦teri¦alien fern¦halten/ent¦fernt la¦gern.",
     'Weitere Materialen (kann leer bleiben)', ''),
    ('P230', 2, "Feucht hal¦ten mit %s", 'Feuchtemittel', ''),
    ('P241', 2,
     "Ex¦plo¦sions¦ge¦schüt¦zte elek¦trische An¦lagen/Lüf¦tungs¦an¦lagen/Be¦leuch¦tungs¦an¦lagen/%s ver¦wen¦den.",
     'Weitere Anlagen (kann leer bleiben)', ''),
    ('P250', 2, "Nicht schlei¦fen/sto¦ßen/%s/rei¦ben.", 'Weiter nicht erlaubte Tätigkeit (kann leer bleiben)', ''),
    ('P264', 2, "Nach Hand¦ha¦bung %s gründ¦lich wa¦schen.", 'Zusätzliche Information', ''),
    ('P320', 3, "Ge¦ziel¦te Be¦hand¦lung dring¦end er¦for¦der¦lich (siehe %s auf die¦sem Kenn¦zeich¦nungs¦schild).",
     'Zusätzlicher Hinweis', ''),
    ('P321', 3, "Be¦son¦dere Be¦hand¦lung (siehe %s auf die¦sem Kenn¦zeich¦nungs¦eti¦kett).",
     'Zusätzlicher Hinweis', ''),
    ('P322', 3, "Ge¦ziel¦te Maß¦nahmen (siehe %s auf die¦sem Kenn¦zeich¦nungs¦eti¦kett).",
     'Zusätzlicher Hinweis', ''),
    ('P378', 3, "%s zum Lö¦schen ver¦wenden.", 'Löschmittel', ''),
    ('P370+P378', 3, "Bei Brand: %s zum Lö¦schen ver¦wen¦den.", 'Löschmittel', ''),
    ('P401', 4, "%s auf¦be¦wah¦ren/la¦gern.", 'Lagerhinweis', ''),
    ('P406', 4, "In kor¦rosions¦festem/%s Be¦hälter mit kor¦rosions¦fester Aus¦klei¦dung la¦gern.",
     'Weitere Behältereigenschaft (kann leer bleiben)', ''),
    ('P411', 4, "Bei Tem¦pera¦turen nicht über %s °C la¦gern.", 'Maximale Lagertemperatur', ''),
    ('P411+P235', 4, "Kühl und bei Tem¦pera¦turen von nicht mehr als %s °C auf¦be¦wah¦ren.",
     'Maximale Lagertemperatur', ''),
    ('P413', 4, "Schüt¦tgut in Men¦gen von mehr als %s kg bei Tem¦pera¦turen nicht über %s\xa0°C la¦gern.",
     'Maximales Lagergewicht', 'Maximale Lagertemperatur'),
    ('P422', 4, "In¦halt in/unter %s la¦gern.", 'Lagerhinweis', ''),
    ('P501', 5, "In¦halt/Be¦hälter %s zu¦führen.", 'Art der Entsorgung', ''),
]

VOWELS = set("aeiouyäöü")


def group_of(code):
    """The hundreds digit of the first code number."""
    digits = re.match(r"[A-Z]+(\d)", code)
    if not digits:
        raise ValueError("code without a number: " + code)
    return int(digits.group(1))


def drop_insertions(text):
    """The law text without the supplier's insertions and the brackets of optional text."""
    text = re.sub(r" <[^<>]*>", "", text)
    text = text.replace("/…/", " ").replace("/…", "")
    text = text.replace("[", "").replace("]", "")
    if re.search(r"[…<>\[\]%]", text):
        raise ValueError("insertion left in: " + text)
    return text


def hyphenate_word(dictionary, word):
    pieces = dictionary.inserted(word.lower(), hyphen=MARK).split(MARK)
    # A piece without a vowel is no syllable: it joins the piece before it.
    joined = []
    for piece in pieces:
        if joined and not (set(piece) & VOWELS):
            joined[-1] += piece
        else:
            joined.append(piece)
    if len(joined) > 1 and not (set(joined[0]) & VOWELS):
        joined[1] = joined[0] + joined[1]
        joined.pop(0)
    out, pos = [], 0
    for piece in joined:
        out.append(word[pos:pos + len(piece)])
        pos += len(piece)
    assert "".join(out) == word
    return MARK.join(out)


def hyphenate(dictionary, text):
    return re.sub(r"[^\W\d_]+", lambda m: hyphenate_word(dictionary, m.group(0)), text)


def build_rows():
    import pyphen
    dictionary = pyphen.Pyphen(lang="de_DE", left=2, right=2)
    placeholders = {entry[0]: entry for entry in PLACEHOLDER_ENTRIES}
    with open(SOURCE, encoding="utf-8", newline="") as f:
        rows = list(csv.DictReader(f, delimiter="\t"))
    result = []
    for row in rows:
        code, kind, status = row["code"], row["kind"], row["status"]
        if code in placeholders:
            _, group, text, hint1, hint2 = placeholders.pop(code)
        else:
            group, hint1, hint2 = group_of(code), "", ""
            text = "" if status == "missing" else drop_insertions(row["text"])
            if code == "P261":
                if "Gas/Nebel" not in text:
                    raise ValueError("P261 changed: " + text)
                text = text.replace("Gas/Nebel", "Gas/\u00adNebel")
            text = hyphenate(dictionary, text)
        result.append((kind, group, code, text, hint1, hint2))
    if placeholders:
        raise ValueError("codes missing from the table: " + ", ".join(placeholders))
    return result


def literal(text):
    out = []
    for ch in text:
        if ch in '"\\':
            out.append("\\" + ch)
        elif ch == "\n":
            out.append("\\n")
        elif ch == "\r":
            out.append("\\r")
        elif ch in "\u00ad\u00a0":
            out.append("\\u%04X" % ord(ch))
        else:
            out.append(ch)
    return 'u"' + "".join(out) + '"'


def render(rows):
    lines = [
        "// The hazard and precautionary statements: the German wording of the CLP regulation, with the",
        "// break marks U+00A6 between syllables. Generated by scripts/make_ghs_statements.py from",
        "// tests/data/ghs/clp-statements-de.tsv; do not edit by hand.",
        '#include "fields/ghs/GHSSaetzeData.h"',
        "",
        "// clang-format off",
        "const std::array<TGHSSatzData, GHSStatementCount> GHSStatementData = {{",
    ]
    kinds = {"H": "gkH", "EUH": "gkEUH", "P": "gkP"}
    for kind, group, code, text, hint1, hint2 in rows:
        lines.append("    {%s, %d, %s, %s, %s, %s}," % (kinds[kind], group, literal(code), literal(text),
                                                     literal(hint1), literal(hint2)))
    lines.append("}};")
    lines.append("// clang-format on")
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--check", action="store_true", help="compare with the committed file")
    args = parser.parse_args()
    rows = build_rows()
    if len(rows) != 248:
        raise ValueError("expected 248 statements, found %d" % len(rows))
    text = render(rows)
    if args.check:
        with open(OUTPUT, encoding="utf-8") as f:
            if f.read() != text:
                print("GHSSaetzeData.cpp differs from what the table gives", file=sys.stderr)
                return 1
        print("GHSSaetzeData.cpp matches the table (%d statements)" % len(rows))
        return 0
    with open(OUTPUT, "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
