#!/usr/bin/env bash
# Installs what is missing, builds, and plays a demo tournament of the
# sample robots in a scratch directory, with the stand-in engine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
BUILD_DIR="$root/build" "$root/scripts/build.sh"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/qzl-demo.XXXXXX")
cp -r "$root/examples/." "$scratch/"
cd "$scratch"
export PATH="$root/build/stand-ins:$PATH"
echo "Torneo dimostrativo in $scratch"
if [ -t 0 ] && [ -t 1 ]; then
  "$root/build/qzl" demo.rob
else
  "$root/build/qzl" -q demo.rob
  cat demo.sco
fi
