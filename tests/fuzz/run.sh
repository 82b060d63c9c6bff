#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one libFuzzer target with its seeds: the few files under tests/fuzz/corpus/<target> and
# the game's own content of that kind, read where it lives so the seeds never go stale. What the
# fuzzer finds goes to a corpus of its own in the build folder, never into the repository.
#   bash tests/fuzz/run.sh BUILD_DIR TARGET [libFuzzer options...]
#   bash tests/fuzz/run.sh build-fuzz recipe -max_total_time=600
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$1"
target="$2"
shift 2
case "$target" in
  scene) seeds=(assets/scenes assets/levels assets/anim assets/particles tests/data/levels) ;;
  scene_include) seeds=(assets/levels tests/data/levels) ;;
  script) seeds=(tests/e2e/scripts tools/sheets) ;;
  preferences) seeds=() ;;
  recipe) seeds=(assets/sounds assets/music) ;;
  svg_size) seeds=(assets/art assets/ui tests/data/render) ;;
  po) seeds=(assets/locale) ;;
  *)
    echo "run.sh: unknown target '$target' (scene, scene_include, script, preferences, recipe, svg_size, po)" >&2
    exit 2
    ;;
esac
work="$build/corpus/$target"
mkdir -p "$work"
dirs=("$work")
[ -d "$root/tests/fuzz/corpus/$target" ] && dirs+=("$root/tests/fuzz/corpus/$target")
for s in "${seeds[@]}"; do
  [ -d "$root/$s" ] && dirs+=("$root/$s")
done
exec "$build/fuzz/${target}_fuzz" "$@" "${dirs[@]}"
