#!/usr/bin/env bash
# Installs what is missing, builds qzl and the stand-ins alone (into
# BUILD_DIR, default build-demo; no test, benchmark or DOS build), and plays
# a demo tournament of the sample robots in a scratch directory: with the
# real engine when one is on PATH as crobots, with the stand-in otherwise.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-demo}
"$root/scripts/install-deps.sh" demo
# A folder of its own: the test build keeps its tests configured.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DQZL_BUILD_TESTS=OFF -DQZL_BUILD_BENCH=OFF -DQZL_BUILD_STAND_INS=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target qzl crobots ppc
scratch=$(mktemp -d "${TMPDIR:-/tmp}/qzl-demo.XXXXXX")
cp -r "$root/examples/." "$scratch/"
cd "$scratch"
# The real engine answers -v with its name and version; the stand-in does not.
version=$(crobots -v </dev/null 2>/dev/null || true)
case $version in
  CROBOTS*)
    # The stand-ins go last: they only stand in for what is missing (ppc).
    export PATH="$PATH:$build/stand-ins"
    echo "Motore: $version ($(command -v crobots))"
    ;;
  *)
    export PATH="$build/stand-ins:$PATH"
    echo "Motore: il sostituto di prova $build/stand-ins/crobots (nessun motore CROBOTS nel PATH)"
    ;;
esac
echo "Torneo dimostrativo in $scratch"
if [ -t 0 ] && [ -t 1 ]; then
  "$build/qzl" demo.rob
else
  "$build/qzl" -q demo.rob
  cat demo.sco
fi
