#!/usr/bin/env python3
"""Plays the screen and level scripts of tools/sheets/ headless and lays every screenshot they
take, in order, on one picture: a contact sheet to look at the whole game at once.

    python3 tools/contact_sheet.py [build/pieceplay] [out.png]

Needs only Python's standard library; the screenshots are read and the sheet written here."""
import os, struct, subprocess, sys, tempfile, zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..")
SCALE = 4          # each 1280x720 shot becomes 320x180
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

def main():
    binary = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "pieceplay")
    out = sys.argv[2] if len(sys.argv) > 2 else "contact_sheet.png"
    shots = []
    for script in ["screens.pps", "level1.pps", "level2.pps", "level3.pps"]:
        work = tempfile.mkdtemp(prefix="pp-sheet-")
        subprocess.run([binary, "--headless", "--seed", "1", "--data-dir", os.path.join(work, "data"),
                        "--script", os.path.join(HERE, "sheets", script)], cwd=work, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # The order the script took them in is the order of their lines.
        names = [l.split(None, 1)[1].strip() for l in open(os.path.join(HERE, "sheets", script))
                 if l.startswith("screenshot ")]
        shots += [os.path.join(work, n) for n in names if os.path.exists(os.path.join(work, n))]
    tw, th = 1280 // SCALE, 720 // SCALE
    rows_n = (len(shots) + COLUMNS - 1) // COLUMNS
    W, H = COLUMNS * (tw + GAP) + GAP, rows_n * (th + GAP) + GAP
    sheet = [bytearray([59, 51, 85] * W) for _ in range(H)]
    for i, path in enumerate(shots):
        w, h, bpp, rows = read_png(path)
        ox, oy = GAP + (i % COLUMNS) * (tw + GAP), GAP + (i // COLUMNS) * (th + GAP)
        for y in range(th):
            src = rows[min(h - 1, y * SCALE + SCALE // 2)]
            dst = sheet[oy + y]
            for x in range(tw):
                s = min(w - 1, x * SCALE + SCALE // 2) * bpp
                dst[(ox + x) * 3:(ox + x) * 3 + 3] = src[s:s + 3]
    write_png(out, W, H, sheet)
    print("%s: %d screenshots" % (out, len(shots)))

if __name__ == "__main__":
    main()
