#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes assets/locale/pieceplay.pot, the translators' template, from the texts the game shows:
the labels of the scene (tools/make_scene.py writes it), the house advert's card, which the code
builds, and what the software centres show of the game (the metainfo's summary and description,
which the build merges back with msgfmt --xml). Each text carries its note for translators from
NOTES below. assets/locale/LINGUAS, the list of catalogues msgfmt --xml reads, is written with it.

    python3 tools/make_pot.py             write the template
    python3 tools/make_pot.py --check     write nothing; fail when the template is stale, when a
                                          catalogue holds an entry no text uses, or when one is
                                          not what msgmerge makes of it and the template
    python3 tools/make_pot.py --merge     write the template, and bring every catalogue in step with
                                          it (msgmerge; the entries of texts taken out go)
    python3 tools/make_pot.py --new LANG  start assets/locale/LANG.po (msginit)

A text without a note, or a note without its text, stops the script: translators see the note
beside each text, and a note left over from a text taken out is one they would still read.

Needs Python's standard library, and gettext's msgmerge and msginit for --check, --merge and --new."""
import argparse
import os
import re
import subprocess
import sys
import tempfile
from xml.etree import ElementTree

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from made_by import mark  # noqa: E402
from spdx_headers import line_for  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LOCALE = os.path.join("assets", "locale")
TEMPLATE = os.path.join(LOCALE, "pieceplay.pot")
SCENE = os.path.join("assets", "scenes", "game.yaml")
# The house advert's card is built in code, its texts given to addLabel.
ADVERT = os.path.join("src", "platform", "ui", "house_advert.cpp")
# The parents' switches say how they stand: their two texts live in the code's table.
SWITCHES = os.path.join("src", "shell", "parents_state.cpp")
# The parents' gate's question writes its numbers as words: their table lives in the code.
QUESTION = os.path.join("src", "shell", "parents_question_state.cpp")
# The software centres' page; its name, keywords and captions stay English for now.
METAINFO = os.path.join("dist", "org.pieceplay.game.metainfo.xml.in")
LINGUAS = os.path.join(LOCALE, "LINGUAS")
SOURCES = f"{SCENE}, {ADVERT}, {SWITCHES}, {QUESTION} or {METAINFO}"

# Every text, in the template's order, with where it stands and what to mind.
NOTES = [
    ("Piece & Play", "The game's name: keep it as it is, unless the game is sold under another name in your language."),
    ("Pick a picture!", "The title of the level selection; a child who cannot read sees the cards anyway."),
    ("For grown-ups", "The title of the parents' area."),
    ("Easy mode", "Under the button that switches easy mode on and off."),
    ("Rate the game", "Under the button that opens the game's page in the store."),
    ("Easy mode pulls each piece into place as soon as it comes near.", "The note at the bottom of the parents' area."),
    ("Music: on", "Under the parents' switch for the menus' music, while it is on."),
    ("Music: off", "The same switch while the music is off."),
    ("Sounds: on", "Under the switch for the game's sound effects (the music apart), while they are on."),
    ("Sounds: off", "The same switch while the sound effects are off."),
    ("Full screen: on", "Under the switch that makes the game fill the screen, while it does."),
    ("Full screen: off", "The same switch while the game is in a window."),
    ("Hold to leave: on", "Under the switch that makes the main menu's X wait for a three-second hold, as the parents' button does, while it does so."),
    ("Hold to leave: off", "The same switch while one touch on the X leaves the game."),
    ("Leave the game", "Under the button of the parents' area that ends the game, on a school's or a shop's shared screen where the menu has no X."),
    ("Touch the number:", "The question that lets a grown-up through the parents' gate; a number written as a word follows, and three buttons show numbers as digits."),
    ("seven", "A number in the parents' question, written as a word in small letters, as it is read: the grown-up touches the button with the same number in digits."),
    ("one", "A number in the parents' question, as a word (see \"seven\")."),
    ("two", "A number in the parents' question, as a word (see \"seven\")."),
    ("three", "A number in the parents' question, as a word (see \"seven\")."),
    ("four", "A number in the parents' question, as a word (see \"seven\")."),
    ("five", "A number in the parents' question, as a word (see \"seven\")."),
    ("six", "A number in the parents' question, as a word (see \"seven\")."),
    ("eight", "A number in the parents' question, as a word (see \"seven\")."),
    ("nine", "A number in the parents' question, as a word (see \"seven\")."),
    ("Hooray!", "The cheer over a won level, in big letters."),
    ("Another game from our studio!", "The title of the card that shows the studio's other game (free edition)."),
    ("A grown-up can close this card.", "The small print on that card."),
    ("A picture puzzle that comes alive, for children of two to five",
     "The game's one line in the software centres (under 'Summary'), read by parents: plain words, no full stop."),
    ("Eleven pictures to put together and play with. A child drags the missing pieces of a picture from the side "
     "into their places; then the picture comes alive, and every animal, boat and flower in it moves, sings or "
     "bursts into stars when it is tapped.",
     "The software centres' description, first paragraph, for parents of children of two to five."),
    ("Made for small hands and for children who cannot read yet: there is no text to read, no way to lose and no "
     "timer. Grown-ups hold a padlock button for three seconds to reach an easy mode that pulls each piece into "
     "place.",
     "The description's second paragraph. Call easy mode as the parents' area does (\"Easy mode\")."),
    ("The game needs no network and collects nothing: everything it keeps stays on the computer.",
     "The description's last paragraph."),
]

HEADER = '''msgid ""
msgstr ""
"Project-Id-Version: pieceplay\\n"
"PO-Revision-Date: 2026-12-24 21:00+0000\\n"
"Last-Translator: The Piece & Play studio\\n"
"Language-Team: none\\n"
"Language: \\n"
"MIME-Version: 1.0\\n"
"Content-Type: text/plain; charset=UTF-8\\n"
"Content-Transfer-Encoding: 8bit\\n"
'''


def read(root, rel):
    with open(os.path.join(root, rel), encoding="utf-8") as f:
        return f.read()


def game_texts(root):
    """The texts the game shows, each once, in the order found: the scene's labels (not the
    level cards' numbers), then the advert's."""
    texts = []
    for m in re.finditer(r'class: UiLabel[^}]*text: "((?:[^"\\]|\\.)*)"', read(root, SCENE)):
        texts.append(po_unquote(f'"{m.group(1)}"'))
    texts += [po_unquote(f'"{t}"') for t in re.findall(r'addLabel\(\w+, "((?:[^"\\]|\\.)*)"', read(root, ADVERT))]
    texts += metainfo_texts(root)
    for on, off in re.findall(r'\{"Button\w+", &UserPref::\w+, "((?:[^"\\]|\\.)*)", "((?:[^"\\]|\\.)*)"\}',
                              read(root, SWITCHES)):
        texts += [po_unquote(f'"{on}"'), po_unquote(f'"{off}"')]
    table = re.search(r'kNumberWords\[\] = \{([^}]*)\}', read(root, QUESTION))
    texts += [po_unquote(f'"{t}"') for t in re.findall(r'"((?:[^"\\]|\\.)*)"', table.group(1))]
    out = []
    for t in texts:
        if t and not t.isdigit() and t not in out:
            out.append(t)
    return out


def metainfo_texts(root):
    """The summary and the description's paragraphs and list items, as xgettext and msgfmt --xml
    read them."""
    component = ElementTree.fromstring(read(root, METAINFO))
    parts = component.findall("summary") + component.findall("description//p") + component.findall("description//li")
    return [xml_text(e) for e in sorted(parts, key=order(component))]


def xml_text(element):
    """An element's text as gettext's ITS rules read it: XML's white space runs made one space (a
    French no-break space before a colon is the translator's, and stays)."""
    return re.sub(r"[ \t\r\n]+", " ", "".join(element.itertext())).strip()


def order(component):
    """Sorts a component's elements as the file has them."""
    place = {e: i for i, e in enumerate(component.iter())}
    return lambda e: place[e]


def linguas(root):
    names = [os.path.basename(po)[:-3] for po in catalogues(root)]
    return line_for(LINGUAS.replace(os.sep, "/")) + "\n# " + mark(__file__) + "\n" + "\n".join(names) + "\n"


def quote(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n") + '"'


def template(root):
    """The template's text, or (None, problems) when a text and the notes disagree."""
    texts = game_texts(root)
    noted = [t for t, _ in NOTES]
    problems = [f"{SOURCES}: \"{t}\" has no note for translators in tools/make_pot.py's NOTES"
                for t in texts if t not in noted]
    problems += [f"tools/make_pot.py: the note for \"{t}\" is for a text the game no longer shows"
                 for t in noted if t not in texts]
    if problems:
        return None, problems
    lines = [line_for(TEMPLATE.replace(os.sep, "/")), "# " + mark(__file__),
             "# The texts of Piece & Play, for translators: start a language with",
             "# python3 tools/make_pot.py --new LANG, then fill in each msgstr.",
             "# Written by the Piece & Play studio.", HEADER.rstrip("\n")]
    for text, note in NOTES:
        lines += ["", f"#. {note}", f"msgid {quote(text)}", 'msgstr ""']
    return "\n".join(lines) + "\n", []


def catalogues(root):
    folder = os.path.join(root, LOCALE)
    return sorted(os.path.join(LOCALE, n) for n in os.listdir(folder) if n.endswith(".po"))


def msgids(po_text):
    """The msgids of a catalogue's live entries and of its obsolete (#~) ones."""
    live, obsolete, current, into = [], [], None, None
    for line in po_text.splitlines() + [""]:
        old = line.startswith("#~")
        body = line[2:].strip() if old else line
        if body.startswith("msgid "):
            current, into = [body[6:]], (obsolete if old else live)
        elif body.startswith('"') and current is not None:
            current.append(body)
        else:
            if current is not None:
                into.append("".join(po_unquote(p) for p in current))
            current = None
    return [m for m in live if m], [m for m in obsolete if m]


def po_unquote(s):
    s = s.strip()[1:-1]
    return re.sub(r'\\(.)', lambda m: {"n": "\n", "t": "\t"}.get(m.group(1), m.group(1)), s)


# Unwrapped, as ours are written, and without guessing: a text that is new is new to a translator.
MSGMERGE = ["msgmerge", "--quiet", "--no-wrap", "--no-fuzzy-matching"]


def merged(root, po):
    """What msgmerge makes of a catalogue and the template."""
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "out.po")
        subprocess.run(MSGMERGE + ["-o", out, os.path.join(root, po), os.path.join(root, TEMPLATE)], check=True)
        with open(out, encoding="utf-8") as f:
            return f.read()


def check(root):
    text, problems = template(root)
    if text is not None and read(root, TEMPLATE) != text:
        problems.append(f"{TEMPLATE}: stale, not what tools/make_pot.py makes of the game's texts (run it)")
    if read_or_none(root, LINGUAS) != linguas(root):
        problems.append(f"{LINGUAS}: not the list of the catalogues (run tools/make_pot.py)")
    if problems:
        return problems
    texts = set(game_texts(root))
    for po in catalogues(root):
        live, obsolete = msgids(read(root, po))
        unused = [m for m in live if m not in texts] + obsolete
        problems += [f"{po}: \"{m}\" is no text of the game any more: delete its entry" for m in unused]
        missing = [m for m in texts if m not in live]
        problems += [f"{po}: has no entry for \"{m}\" (python3 tools/make_pot.py --merge)" for m in missing]
        if not unused and not missing and merged(root, po) != read(root, po):
            problems.append(f"{po}: not in step with the template's notes or order "
                            "(python3 tools/make_pot.py --merge)")
    return problems


def read_or_none(root, rel):
    try:
        return read(root, rel)
    except FileNotFoundError:
        return None


def write_linguas(root):
    with open(os.path.join(root, LINGUAS), "w", encoding="utf-8") as f:
        f.write(linguas(root))


def new_catalogue(root, lang):
    po = os.path.join(root, LOCALE, f"{lang}.po")
    if os.path.exists(po):
        sys.exit(f"make_pot: {po} is there already")
    subprocess.run(["msginit", "--no-translator", "--no-wrap", "-l", lang, "-i", os.path.join(root, TEMPLATE),
                    "-o", po], check=True)
    # The template's mark and directions are not the catalogue's: a translator writes this one.
    with open(po, encoding="utf-8") as f:
        lines = f.read().split("\n")
    head = [line_for(f"{LOCALE}/{lang}.po".replace(os.sep, "/")), f"# Texts of Piece & Play in '{lang}'."]
    body = lines[next(i for i, l in enumerate(lines) if l.startswith("msgid")):]
    with open(po, "w", encoding="utf-8") as f:
        f.write("\n".join(head + body))
    write_linguas(root)
    print(f"wrote {po}")


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--root", default=ROOT, help="the tree (this one)")
    mode = ap.add_mutually_exclusive_group()
    mode.add_argument("--check", action="store_true", help="write nothing; fail on what is out of step")
    mode.add_argument("--merge", action="store_true", help="msgmerge every catalogue with the template")
    mode.add_argument("--new", metavar="LANG", help="start the catalogue of a language")
    a = ap.parse_args()
    root = os.path.abspath(a.root)
    try:
        return run(a, root)
    except FileNotFoundError as e:
        print(f"make_pot: {e.filename} is not installed (bash scripts/deps.sh test installs gettext)")
        return 1


def run(a, root):
    if a.check:
        problems = check(root)
        for p in problems:
            print(p)
        if problems:
            print(f"{len(problems)} problem{'' if len(problems) == 1 else 's'} in the translators' files")
            return 1
        print(f"{TEMPLATE} and {len(catalogues(root))} catalogues are in step with the game's texts")
        return 0
    if a.new:
        new_catalogue(root, a.new)
        return 0
    text, problems = template(root)
    if problems:
        for p in problems:
            print(p)
        return 1
    with open(os.path.join(root, TEMPLATE), "w", encoding="utf-8") as f:
        f.write(text)
    write_linguas(root)
    if a.merge:
        for po in catalogues(root):
            path = os.path.join(root, po)
            subprocess.run(MSGMERGE + ["--update", "--backup=off", path, os.path.join(root, TEMPLATE)], check=True)
            # msgmerge keeps the entries of texts taken out, commented out; nothing shows them.
            subprocess.run(["msgattrib", "--no-obsolete", "--no-wrap", "-o", path, path], check=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
