#!/bin/bash
# The results page (and the archive, less its time column) of two builds of
# qzl on the same tournaments, and on start-ups that credit the same archive:
#   OLD=old/qzl NEW=build/qzl STANDINS=build/stand-ins bash bench/page_compare.sh
# Prints each difference; "fails=0" when every page is the same byte for byte.
OLD=${OLD:?OLD must name the qzl to compare with}
NEW=${NEW:?NEW must name the qzl to compare}
STANDINS=${STANDINS:?STANDINS must name the stand-ins folder}
export PATH=$STANDINS:$PATH ENGINE_SEED=7
W=$(mktemp -d "${TMPDIR:-/tmp}/page-compare.XXXXXX")
rm -rf $W; mkdir -p $W
fails=0
robots() { for i in $(seq 1 $1); do mkdir -p robots; printf 'main() { int x; x = %d * 7; while (x) { x = x - 1; } } /* strength %d */\n' $i $i > robots/r$i.r; echo robots/r$i.r; done; }
strip_page() { grep -v "Ultimo aggiornamento" "$1"; }
strip_arch() { cut -d, -f2- "$1"; }
run_case() {  # NAME COUNT MATCHES SWITCHES... -- OPTION LINES
  local name=$1 count=$2 matches=$3; shift 3
  local sw=() opts=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do sw+=("$1"); shift; done
  [ $# -gt 0 ] && shift; opts=("$@")
  for side in old new; do
    d=$W/$name/$side; mkdir -p $d; cd $d
    { echo $count; echo $matches; robots $count; for o in "${opts[@]}"; do echo "$o"; done; } > t.rob
    bin=$OLD; [ $side = new ] && bin=$NEW
    FIXED_TIME=1000 LD_PRELOAD=$STANDINS/libfixed_time.so $bin -q -a=t.csv -g=t.html "${sw[@]}" t </dev/null >out 2>err || echo "$name $side: status $?"
    # start-up from the old side's archive: credits every combination
    mkdir -p again; cp $W/$name/old/t.csv again/t.csv; cp -r robots t.rob again/; cd again
    FIXED_TIME=1000 LD_PRELOAD=$STANDINS/libfixed_time.so $bin -q -a=t.csv -g=t.html "${sw[@]}" t </dev/null >out 2>err || echo "$name $side again: status $?"
  done
  for f in t.html again/t.html; do
    if ! cmp -s <(strip_page $W/$name/old/$f) <(strip_page $W/$name/new/$f); then echo "DIFF page $name $f"; diff <(strip_page $W/$name/old/$f) <(strip_page $W/$name/new/$f) | head -5; fails=$((fails+1)); fi
  done
  cmp -s <(strip_arch $W/$name/old/t.csv) <(strip_arch $W/$name/new/t.csv) || { echo "DIFF archive $name"; fails=$((fails+1)); }
  cmp -s $W/$name/old/again/out $W/$name/new/again/out || { echo "DIFF stdout again $name"; fails=$((fails+1)); }
  echo "$name: $(grep -c '<tr' $W/$name/new/t.html) rows compared"
}
run_case four8 8 3 -- M=4
run_case four6x 6 5 -x -- M=2
run_case duel7 7 4 -f -- M=3
run_case four10 10 2 -- M=1
run_case duel6x 6 3 -f -x
run_case limit8 8 2 -l=6 -- M=5
run_case pari 7 3 -w=2 -p=1
echo "fails=$fails"
rm -rf "$W"
