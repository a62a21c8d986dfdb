#!/bin/bash
# The stopping rule through the built programs. Tournaments of 8 robots with
# the stand-in engine's known strengths (ENGINE_OUTCOMES=strengths; the
# field of tests/chance, strengths 1.6^i), each played by qzl in a folder of
# its own with a seed of its own, in rounds of MATCHES matches a combination
# with -s=95 -n=40 (or the switches given), which stop once every adjacent
# pair is apart. It prints how many settled before the limit, the share of
# the adjacent orders they declared settled that are the true order (each
# robot's exact expected efficiency for the schedule), the engine runs and
# matches they used; and, against that, the fixed tournament (fixed matches
# a combination, a multiple of MATCHES) whose adjacent orders are right as
# often, found by playing fixed tournaments of 1, 2, 3 ... times MATCHES.
#   bench/settle_sim.sh BUILD [TOURNAMENTS] [WORD...] [-- SWITCH...]
# WORD: -f (Face2Face), alike (no strengths against particular opponents),
# even (r4.r as strong as r3.r: with alike, a pair that never settles),
# matches=M (default 5), -j=N (tournaments at once; default one per
# processor), seeds=S (the first seed; default 1), nofixed (no fixed side),
# list=FILE (each settling tournament's line: seed, settled, rounds,
# declared orders right, runs). SWITCH: given to qzl instead of -s=95 -n=40.
# Every qzl plays at -j=1 and in order (-o), so that a seed repeats its
# tournament.
set -euo pipefail
build=$(cd "$1" && pwd)
shift
tournaments=200
[[ "${1:-}" =~ ^[0-9]+$ ]] && tournaments=$1 && shift
matches=5 jobs=$(nproc) first=1 fixed=1 list= width=4 field=(spread) mode=()
while (($#)) && [ "$1" != -- ]; do
  case $1 in
    -f) width=2 mode=(-f) ;;
    alike | even) field+=("$1") ;;
    matches=*) matches=${1#*=} ;;
    -j=*) jobs=${1#*=} ;;
    seeds=*) first=${1#*=} ;;
    nofixed) fixed= ;;
    list=*) list=${1#*=} ;;
    *) echo "settle_sim: unknown word $1" >&2; exit 2 ;;
  esac
  shift
done
[ "${1:-}" = -- ] && shift
settling=("$@")
((${#settling[@]})) || settling=(-s=95 -n=40)

work=$(mktemp -d "${TMPDIR:-/tmp}/qzl-settle.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/robots"
"$build/tests/chance/strength_field" "$work/robots" "${field[@]}"
"$build/tests/chance/expected_efficiency" "$width" "$(awk 'BEGIN { print 1 / 3 }')" "$work"/robots/r*.r >"$work/expected"
combinations=$(awk -v w="$width" 'BEGIN { print w == 2 ? 28 : 70 }')

# tournament SEED MATCHES SWITCH...: one tournament in a folder of its own;
# prints the seed, 1 if it ended with its ranking settled (qzl says so on
# standard error) or else 0, the engine runs it made and its standings'
# order, best first.
tournament() {
  local seed=$1 dir="$work/t$1.$2"
  mkdir "$dir"
  { echo 8; echo "$2"; for i in 0 1 2 3 4 5 6 7; do echo "$work/robots/r$i.r"; done; } >"$dir/t.rob"
  shift 2
  (cd "$dir" && ENGINE_OUTCOMES=strengths ENGINE_SEED="$seed" ENGINE_COUNTER="$dir/runs" PATH="$build/stand-ins:$PATH" \
    "$build/qzl" -q -j=1 -o "$@" t </dev/null >/dev/null 2>"$dir/err") ||
    { echo "settle_sim: qzl failed on seed $seed: $(cat "$dir/err")" >&2; exit 1; }
  echo "$seed $(grep -c 'classifica stabilita' "$dir/err") $(cat "$dir/runs") $(awk 'NR > 2 && NF >= 8 { printf " %s", $2 }' "$dir/t.sco")"
  rm -rf "$dir"
}
export -f tournament
export work build

# many FIRST COUNT MATCHES SWITCH...: COUNT tournaments from seed FIRST, at once.
many() {
  local from=$1 count=$2 m=$3
  shift 3
  seq "$from" $((from + count - 1)) |
    xargs -P "$jobs" -I{} bash -c 'tournament "$@"' _ {} "$m" "$@" | sort -n
}

# judge: each tournament's seed, whether it settled, its runs, and how many
# of its 7 adjacent orders are the true order.
judge() {
  awk 'NR == FNR { truth[$1] = $2; next }
       { right = 0; for (i = 4; i < NF; i++) right += truth[$i] > truth[$(i + 1)]; print $1, $2, $3, right }' \
    "$work/expected" -
}

started=$(date +%s.%N)
many "$first" "$tournaments" "$matches" "${mode[@]}" "${settling[@]}" | judge >"$work/settling"
awk -v c="$combinations" '{ print $1, $2, $3 / c, $4, $3 }' "$work/settling" >"$work/rounds"
[ -z "$list" ] || cp "$work/rounds" "$list"
settle_time=$(awk -v a="$started" -v b="$(date +%s.%N)" 'BEGIN { printf "%.0f", b - a }')
read -r settled declared right runs < <(awk '$2 { n++; declared += 7; right += $4; runs += $5 }
    END { print n + 0, declared + 0, right + 0, n ? runs / n : 0 }' "$work/rounds")
share=$(awk -v r="$right" -v d="$declared" 'BEGIN { printf "%.1f", d ? 100 * r / d : 100 }')
words=" ${field[*]} "
echo "$( ((width == 2)) && echo Face2Face || echo four robots), opponents $([[ $words == *" alike "* ]] && echo alike || echo matter)$(
  [[ $words == *" even "* ]] && echo ", r4.r as strong as r3.r"), rounds of $matches matches, qzl ${settling[*]}, $tournaments tournaments"
echo "settled: $settled of $tournaments; adjacent orders declared settled: $declared, true: $right ($share %)"
awk -v r="$runs" -v m="$matches" 'BEGIN { printf "engine runs of a settled tournament: %.0f on average (%.0f matches)\n", r, r * m }'
echo "time: $settle_time s at $jobs tournaments at once"
[ -n "$fixed" ] || exit 0

# The fixed side: the fewest rounds' worth of matches a combination whose
# tournaments get the adjacent orders right as often (seeds of their own).
started=$(date +%s.%N)
limit=$(printf '%s\n' "${settling[@]}" | sed -n 's/^-n=\([0-9]*\)$/\1/p')
for ((k = 1; k <= ${limit:-40}; k++)); do
  fixed_share=$(many $((1000000 * k + first)) "$tournaments" $((k * matches)) "${mode[@]}" | judge |
    awk '{ right += $4; n += 7 } END { printf "%.1f", 100 * right / n }')
  awk -v a="$fixed_share" -v b="$share" 'BEGIN { exit !(a >= b) }' || continue
  awk -v k="$k" -v m="$matches" -v c="$combinations" -v s="$fixed_share" 'BEGIN {
    printf "fixed tournament as often right: %d matches a combination, %.1f %% right; %d engine runs of %d matches (%d matches; as %d rounds of %d, %d runs)\n",
      k * m, s, c, k * m, c * k * m, k, m, c * k }'
  break
done
((k <= ${limit:-40})) || echo "fixed tournament as often right: none within ${limit:-40} rounds' worth of matches"
echo "time: $(awk -v a="$started" -v b="$(date +%s.%N)" 'BEGIN { printf "%.0f", b - a }') s"
