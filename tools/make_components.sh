#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes assets/COMPONENTS.md, the reference of every component class the data files can name,
# from the game binary's own field tables, so the reference cannot drift from the code: run it
# after changing a component's fields, and commit the file with the change.
#
#   tools/make_components.sh [BINARY [FILE]]          write FILE (default assets/COMPONENTS.md)
#   tools/make_components.sh --check [BINARY [FILE]]  write nothing; fail when FILE is stale
#
# BINARY defaults to build/pieceplay.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
check=0
if [ "${1:-}" = "--check" ]; then
  check=1
  shift
fi
binary=${1:-$root/build/pieceplay}
out=${2:-$root/assets/COMPONENTS.md}

tmp=$(mktemp)
trap 'rm -f "$tmp"' EXIT
{
  python3 "$root/tools/spdx_headers.py" --line assets/COMPONENTS.md
  printf '%s\n\n' '_Made by `tools/make_components.sh` from `build/pieceplay --list-components`; change the field tables in the code and run it again rather than editing this file._'
  "$binary" --list-components
} >"$tmp"

if [ "$check" = 1 ]; then
  if cmp -s "$tmp" "$out"; then exit 0; fi
  echo "$out is stale: it no longer says what $binary --list-components prints."
  echo "Make it again with: tools/make_components.sh $binary"
  diff -u "$out" "$tmp" | head -n 40 || true
  exit 1
fi
cat "$tmp" >"$out"
