#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The longest wait after a touch in each level's tap-action half, as the game itself counts it.

    tools/tap_waits.py BUILD/pieceplay [ASSETS]

ASSETS defaults to the assets folder beside this script. Prints one line per level: its longest
wait in seconds and the touch that holds it.

`pieceplay --validate` reports every wait over the limit with its length, and no wait under it.
So this copies the assets, adds the same OFFSET seconds to the delay of every action (a touch's
wait then grows by exactly OFFSET and is always over the limit), lets the validator name every
wait of the copy, and takes OFFSET off again. Delays, animation lengths and sound lengths all
come from the game's own loader, synthesiser and wait rule; nothing is worked out twice here.
"""

import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

OFFSET = 100.0
ACTION = re.compile(r"\{class: (Action(?!Controller)\w+)(.*)\}")
DELAY = re.compile(r"\bdelay: ([0-9.]+)")
REPORT = re.compile(
    r"^levels/level(\d+)\.yaml:\d+: level '\w+': touching '([^']+)' in (stage \d+|any stage) "
    r"holds the level ([0-9.]+) s")


def offset_delays(line):
    m = ACTION.search(line)
    if not m:
        return line
    body = m.group(2)
    if DELAY.search(body):
        body = DELAY.sub(lambda d: f"delay: {float(d.group(1)) + OFFSET:g}", body, count=1)
    else:
        body = f", delay: {OFFSET:g}" + body
    return line[:m.start()] + "{class: " + m.group(1) + body + "}" + line[m.end():]


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    game = Path(sys.argv[1]).resolve()
    assets = Path(sys.argv[2] if len(sys.argv) == 3 else Path(__file__).parent.parent / "assets")
    with tempfile.TemporaryDirectory() as tmp:
        copy = Path(tmp) / "assets"
        shutil.copytree(assets, copy)
        for level in (copy / "levels").glob("level*.yaml"):
            lines = level.read_text().splitlines(keepends=True)
            level.write_text("".join(offset_delays(l) for l in lines))
        out = subprocess.run([str(game), "--validate", "--assets", str(copy)],
                             capture_output=True, text=True).stdout
    longest = {}
    for line in out.splitlines():
        m = REPORT.match(line)
        if not m:
            continue
        level, thing, stage, seconds = int(m.group(1)), m.group(2), m.group(3), float(m.group(4))
        wait = round(seconds - OFFSET, 2)
        if level not in longest or wait > longest[level][0]:
            longest[level] = (wait, f"'{thing}' in {stage}")
    if not longest:
        sys.exit("the validator named no wait: is " + str(game) + " the game?\n" + out)
    for level in sorted(longest):
        wait, where = longest[level]
        print(f"level {level:2}: {wait:.2f} s  {where}")


if __name__ == "__main__":
    main()
