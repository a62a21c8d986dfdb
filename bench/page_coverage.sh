#!/bin/bash
# The page's 95 % intervals through the built programs: tournaments of 8
# robots played by qzl with the stand-in engine's known strengths
# (ENGINE_OUTCOMES=strengths; the field of tests/chance, whose robots' results
# depend on who they meet), each with its archive and page; the share of the
# page's intervals that hold each robot's exact expected efficiency, and
# their mean half-width.
# tests/chance/ checks the same on the statistics code directly.
#   bench/page_coverage.sh BUILD [TOURNAMENTS] [MATCHES] [-f] [-x]
set -euo pipefail
build=$(cd "$1" && pwd)
tournaments=${2:-200}
matches=${3:-3}
shift $(($# < 3 ? $# : 3))
switches=("$@")
work=$(mktemp -d "${TMPDIR:-/tmp}/qzl-coverage.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/robots"
"$build/tests/chance/strength_field" "$work/robots"
width=4
[[ " ${switches[*]} " == *" -f "* ]] && width=2
"$build/tests/chance/expected_efficiency" "$width" "$(awk 'BEGIN { print 1 / 3 }')" "$work"/robots/r*.r >"$work/expected"

# play T: tournament T in a folder of its own; prints "robot low high" per robot.
play() {
  local dir="$work/t$1"
  mkdir "$dir"
  { echo 8; echo "$matches"; for i in 0 1 2 3 4 5 6 7; do echo "$work/robots/r$i.r"; done; } >"$dir/t.rob"
  (cd "$dir" && ENGINE_OUTCOMES=strengths ENGINE_SEED="$1" ENGINE_COUNTER="$dir/runs" PATH="$build/stand-ins:$PATH" \
    "$build/qzl" -q -a=t.csv -g=t.html "${switches[@]}" t </dev/null >/dev/null 2>&1)
  sed -n 's|.*<td class="nome">\(r[0-9]\.r\)</td>.*<td>\([0-9.]*\) &ndash; \([0-9.]*\)</td>.*|\1 \2 \3|p' "$dir/t.html"
  rm -rf "$dir"
}
export -f play
export work matches build
export switches_text="${switches[*]}"
seq 1 "$tournaments" | xargs -P "$(nproc)" -I{} bash -c 'switches=($switches_text); play {}' >"$work/intervals"
awk 'NR == FNR { truth[$1] = $2; next }
     { n++; if ($2 <= truth[$1] && truth[$1] <= $3) held++; half += ($3 - $2) / 2 }
     END { printf "%d intervals, %.1f %% hold the expected efficiency, mean half-width %.2f\n", n, 100 * held / n, half / n }' \
  "$work/expected" "$work/intervals"
