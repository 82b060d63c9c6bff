# SPDX-License-Identifier: GPL-3.0-or-later
"""The built metainfo speaks every language the game has a catalogue for: the summary and each
paragraph of the description in that language, as its catalogue has them. A build that skipped
the merge, or merged a catalogue the list leaves out, fails here rather than in a software centre.

Usage: metainfo_translations_test.py BUILT_METAINFO LOCALE_DIR"""
import os
import sys
from xml.etree import ElementTree

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from make_pot import xml_text  # noqa: E402

LANG = "{http://www.w3.org/XML/1998/namespace}lang"


def translations(po_path):
    """The catalogue's msgid -> msgstr, for our unwrapped one-line entries."""
    out, msgid = {}, None
    with open(po_path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("msgid "):
                msgid = unquote(line[6:])
            elif line.startswith("msgstr ") and msgid:
                out[msgid] = unquote(line[7:])
    return out


def unquote(s):
    return s.strip()[1:-1].replace('\\"', '"').replace("\\\\", "\\")


def main(metainfo, locale):
    component = ElementTree.parse(metainfo).getroot()
    def in_lang(path, lang):
        return [xml_text(e) for e in component.findall(path) if e.get(LANG) == lang]
    english = in_lang("summary", None) + in_lang("description/p", None)
    problems = []
    langs = sorted(n[:-3] for n in os.listdir(locale) if n.endswith(".po"))
    for lang in langs:
        po = translations(os.path.join(locale, f"{lang}.po"))
        want = [po.get(t, "") for t in english]
        got = in_lang("summary", lang) + in_lang("description/p", lang)
        wrong = [(w, g) for w, g in zip(want, got) if w != g]
        if len(got) != len(want) or wrong:
            problems.append(f"{metainfo}: {len(got)} of the {len(want)} texts in '{lang}'"
                            + (f", one is '{wrong[0][1]}', not the catalogue's '{wrong[0][0]}'" if wrong else ""))
    for p in problems:
        print(p)
    print(f"{len(langs)} languages checked, {len(problems)} wrong")
    return 1 if problems or not langs else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
