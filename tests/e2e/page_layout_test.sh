#!/bin/bash
# The results page of 24 robots on a laptop (1280 pixels wide) and a phone
# (390): headless Chromium lays it out and a script measures it. At both
# widths the page never scrolls sideways and the chart fits its column; at
# 1280 the standings fit whole, with the intervals and the separation;
# the head-to-head scrolls sideways inside its box with its names kept in
# place. The page itself forbids scripts, so the measuring script runs in a
# copy without that rule. Skipped without chromium.
if ! command -v chromium >/dev/null; then
  echo "chromium is not installed (scripts/install-deps.sh installs it): skipping" >&2
  exit 77
fi
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/lib.sh"

# measure PAGE WIDTH: the figures of page_layout.js in a window WIDTH pixels
# wide, as "NAME VALUE..." lines.
measure() {
  local copy="$SCRATCH/captured/measured.html" rc=0
  sed -e '/Content-Security-Policy/d' -e 's|</body>|<script src="page_layout.js"></script></body>|' "$1" >"$copy"
  cp "$HERE/page_layout.js" "$SCRATCH/captured/"
  timeout 120 chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --no-first-run \
    --user-data-dir="$SCRATCH/chromium" --window-size="$2",1000 --dump-dom "file://$copy" \
    >"$SCRATCH/captured/dom" 2>/dev/null || rc=$?
  [ "$rc" = 0 ] || fail "chromium at $2 px: status $rc"
  sed -n 's/.*<pre id="misure">\([^<]*\)<.*/\1/p' "$SCRATCH/captured/dom" | sed 's/ ; /\n/g'
}

# figure FIGURES NAME: the value(s) of NAME.
figure() { printf '%s\n' "$1" | sed -n "s/^$2 //p"; }

# 24 robots with names as long as the engine holds, every combination with
# the first (1771 of them), one match each; archive and page.
in_case laptop-phone
mkdir robots
for i in $(seq 1 24); do
  make_robot "robots/robotname$(printf %02d "$i").r" "main() { int x; x = $i * 7; while (x) { x = x - 1; } } /* strength $i */"
done
# shellcheck disable=SC2046
command_file t.rob 24 1 $(ls robots/*.r) -- L=1
quiet_tournament "24 robots" -j=0 -a=t.csv -g=t.html t
grep -q "intervallo al 95 %" t.html || fail "the page has no intervals to lay out"

for width in 1280 390; do
  figures=$(measure "$PWD/t.html" "$width")
  [ -n "$figures" ] || { fail "$width px: nothing measured"; continue; }
  expect_eq "$(figure "$figures" page)" 0 "$width px: the page scrolls sideways by"
  expect_eq "$(figure "$figures" chart | cut -d' ' -f1)" 0 "$width px: the chart is wider than its box by"
  [ "$(figure "$figures" chart | cut -d' ' -f2)" -le 0 ] || fail "$width px: the chart ends past its column"
  expect_eq "$(figure "$figures" sticky)" "1 0" "$width px: the head-to-head scrolls, its names stay"
done
expect_eq "$(figure "$(measure "$PWD/t.html" 1280)" standings)" 0 "1280 px: the standings are wider than their box by"
finish
