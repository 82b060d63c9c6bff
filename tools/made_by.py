#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The mark that every generated file carries: the script that makes it, so that a change goes
into the script and tools/check_generated.py knows what to run to make the file again.

A text file carries the mark in its first lines (a YAML comment, an XML comment after the root
tag); a PNG in a text chunk, which no picture reader draws. Shell scripts that make PNGs stamp
them with:

    python3 tools/made_by.py FILE.png SCRIPT [NOTE]

Needs only Python's standard library."""
import os
import re
import struct
import sys
import zlib

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
EDIT_THE_SCRIPT = "edit the script, not this file"
# The script is named from the top of the tree, in forward slashes, up to the first ';'.
FOUND = re.compile(r"Made by ([\w./-]+);")
HEAD_LINES = 3
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
PNG_KEYWORD = b"Comment"


def mark(script, note=EDIT_THE_SCRIPT):
    """The mark's words for a file that script (a path of it) makes."""
    rel = os.path.relpath(os.path.abspath(script), REPO).replace(os.sep, "/")
    return f"Made by {rel}; {note}"


def png_chunks(data):
    """The chunks of a PNG as (kind, body) pairs, in order."""
    if data[:8] != PNG_SIGNATURE:
        raise ValueError("not a PNG")
    pos, chunks = 8, []
    while pos + 8 <= len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunks.append((kind, data[pos + 8:pos + 8 + n]))
        pos += 12 + n
    return chunks


def _chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xffffffff)


def stamp_png(path, text):
    """Puts the mark into a PNG, in place of any mark it had, right after its header."""
    with open(path, "rb") as f:
        chunks = png_chunks(f.read())
    out = PNG_SIGNATURE
    for kind, body in chunks:
        if kind == b"tEXt" and FOUND.search(body.decode("latin-1")):
            continue
        out += _chunk(kind, body)
        if kind == b"IHDR":
            out += _chunk(b"tEXt", PNG_KEYWORD + b"\0" + text.encode("latin-1"))
    with open(path, "wb") as f:
        f.write(out)


def script_of(path):
    """The script that a file's mark names, or None for a file with no mark."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] == PNG_SIGNATURE:
        texts = [body.decode("latin-1") for kind, body in png_chunks(data) if kind == b"tEXt"]
    else:
        texts = data.decode("utf-8", "replace").split("\n")[:HEAD_LINES]
    for text in texts:
        found = FOUND.search(text)
        if found:
            return found.group(1)
    return None


if __name__ == "__main__":
    if len(sys.argv) not in (3, 4):
        sys.exit("usage: made_by.py FILE.png SCRIPT [NOTE]")
    stamp_png(sys.argv[1], mark(sys.argv[2], *sys.argv[3:]))
