#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Plays the game headless and lays every screenshot in order on one picture: a contact sheet to
look at the whole game at once, on any screen shape.

    python3 tools/contact_sheet.py [build/pieceplay] [out.png] [--size 1024x768] [--levels 4,5]

The shell's screens come from the script tools/sheets/screens.pps; each level is played by the
automatic player (--autoplay-level K --shots), which takes a picture of the puzzle at its start,
after a fly-back, mid-way and finished, and of the tap-action half at its start, in each stage and
won; a moment it cannot picture (no fly-back the finger can make) is printed with the reason.

Needs only Python's standard library; the screenshots are read and the sheet written here."""
import argparse, os, struct, subprocess, sys, tempfile, zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..")
COLUMNS = 5
GAP = 8

def read_png(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, idat, w = 8, b"", 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), "only 8-bit RGB(A) screenshots"
            bpp = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = w * bpp
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if f == 1: line[x] = (line[x] + a) & 255
            elif f == 2: line[x] = (line[x] + b) & 255
            elif f == 3: line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return w, h, bpp, rows

def write_png(path, w, h, rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xffffffff)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b"")
    open(path, "wb").write(png)

def shrink(path, tw, th):
    """A screenshot shrunk to tw x th by taking the middle pixel of each cell."""
    w, h, bpp, rows = read_png(path)
    out = []
    for y in range(th):
        src = rows[min(h - 1, (2 * y + 1) * h // (2 * th))]
        line = bytearray()
        for x in range(tw):
            s = min(w - 1, (2 * x + 1) * w // (2 * tw)) * bpp
            line += src[s:s + 3]
        out.append(line)
    return out

def run(binary, work, args):
    subprocess.run([binary, "--headless", "--seed", "1", "--data-dir", os.path.join(work, "data")] + args,
                   cwd=work, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("binary", nargs="?", default=os.path.join(ROOT, "build", "pieceplay"))
    parser.add_argument("out", nargs="?", default="contact_sheet.png")
    parser.add_argument("--size", default="1280x720", help="screen size WxH (default 1280x720)")
    parser.add_argument("--levels", default="", help="only these levels, for example 4,5")
    a = parser.parse_args()
    width, height = (int(v) for v in a.size.lower().split("x"))
    size = ["--size", "%dx%d" % (width, height)]
    shots = []
    # The shell's screens, from a script of touches at named objects.
    work = tempfile.mkdtemp(prefix="pp-sheet-")
    script = os.path.join(HERE, "sheets", "screens.pps")
    run(a.binary, work, size + ["--script", script])
    names = [l.split(None, 1)[1].strip() for l in open(script) if l.startswith("screenshot ")]
    shots += [os.path.join(work, n) for n in names if os.path.exists(os.path.join(work, n))]
    # Every level, played by the automatic player, which pictures each moment of it.
    levels = sorted(int(f[5:-5]) for f in os.listdir(os.path.join(ROOT, "assets", "levels"))
                    if f.startswith("level") and f.endswith(".yaml") and f[5:-5].isdigit())
    if a.levels:
        levels = [n for n in levels if str(n) in a.levels.split(",")]
    for n in levels:
        work = tempfile.mkdtemp(prefix="pp-sheet-")
        folder = os.path.join(work, "shots")
        run(a.binary, work, size + ["--autoplay-level", str(n), "--shots", folder])
        shots += [os.path.join(folder, f) for f in sorted(os.listdir(folder)) if f.endswith(".png")]
        # A moment the player could not picture is named with the reason, beside the sheet.
        for f in sorted(os.listdir(folder)):
            if f.endswith(".txt"):
                print("level %d, %s: %s" % (n, f[:-4].split("_", 2)[-1],
                                            open(os.path.join(folder, f)).read().strip()))
    tw = 320
    th = tw * height // width
    rows_n = (len(shots) + COLUMNS - 1) // COLUMNS
    W, H = COLUMNS * (tw + GAP) + GAP, rows_n * (th + GAP) + GAP
    sheet = [bytearray([59, 51, 85] * W) for _ in range(H)]
    for i, path in enumerate(shots):
        ox, oy = GAP + (i % COLUMNS) * (tw + GAP), GAP + (i // COLUMNS) * (th + GAP)
        for y, line in enumerate(shrink(path, tw, th)):
            sheet[oy + y][ox * 3:(ox + tw) * 3] = line
    write_png(a.out, W, H, sheet)
    print("%s: %d screenshots at %dx%d" % (a.out, len(shots), width, height))

if __name__ == "__main__":
    main()
