# -j=N: several engine runs at once, with the results file, the log and the
# save file byte for byte those of a sequential run.
. "$(dirname "$0")/lib.sh"
PIECE=${1:-}

robots 8 >/dev/null
ROBOTS=$(ls robots/*.r)

# play NAME ARGS...: plays torneo.rob with a fixed schedule seed in a fresh
# directory NAME; the results, log and output stay there.
play() {
  local name=$1
  shift
  rm -rf "$name" && mkdir "$name" && cp -r robots torneo.rob "$name"/
  [ -f count.sh ] && cp count.sh "$name"/
  (cd "$name" && with_fixed_time 4242 "$QZL" -q "$@" >out.txt 2>&1; echo $? >rc)
}


# Tournaments of every kind: -j=8 against -j=1 (part 1 of 2, with a long
# run at the front of the window below).
cat > count.sh <<'SH'
#!/bin/sh
echo "$(wc -c < torneo.log)" >> counted
SH
chmod +x count.sh
if part_of 1; then
  cases=(
    "4 robots shuffled|2||"
    "ordered|1||-o"
    "Face2Face|3||-f"
    "X mode|3||-x"
    "log and counter|2|T;C=./count.sh;M=3|"
    "limited|1|L=2|"
    "Face2Face X mode with log|2|T|-f -x"
  )
  for c in "${cases[@]}"; do
    IFS='|' read -r what matches options switches <<<"$c"
    IFS=';' read -r -a lines <<<"$options"
    command_file torneo.rob 8 "$matches" $ROBOTS -- "${lines[@]}"
    # shellcheck disable=SC2086
    play seq $switches -j=1
    # shellcheck disable=SC2086
    play par $switches -j=8
    expect_eq "$(cat par/rc)" 0 "$what: status"
    expect_exists par/torneo.sco "$what: results"
    same seq par "$what"
    [ -f seq/counted ] && { cmp -s seq/counted par/counted || fail "$what: counting program saw other logs"; }
    expect_absent par/torneo "$what: tournament directory"
  done
fi

# --- a long run at the front of the window ------------------------------------
# lineup N: the robots of engine run N of the last play logged in $SCRATCH/argv
# (ENGINE_ARGV_LOG), sorted and comma-separated.
lineup() { sed -n "${1}p" "$SCRATCH/argv" | cut -f 2- | tr '\t' '\n' | grep -v '^-' | sort | paste -sd, -; }

# logged NAME ARGS...: play, with the engine runs listed in $SCRATCH/argv.
logged() {
  rm -f "$SCRATCH/argv"
  ENGINE_ARGV_LOG="$SCRATCH/argv" play "$@"
}

# Also part 1.
if part_of 1; then
  # While the run at the front is slow, the runs behind it end first and wait
  # for their turn; the files are still those of -j=1.
  cases=(
    "4 robots shuffled|2||"
    "Face2Face|3||-f"
    "X mode with log|3|T|-x"
  )
  for c in "${cases[@]}"; do
    IFS='|' read -r what matches options switches <<<"$c"
    command_file torneo.rob 8 "$matches" $ROBOTS -- $options
    # shellcheck disable=SC2086
    logged seq $switches -j=1
    # shellcheck disable=SC2086
    ENGINE_DELAY_ROBOTS=$(lineup 1) ENGINE_DELAY_MS=800 play par $switches -j=4
    expect_eq "$(cat par/rc)" 0 "$what, slow first run: status"
    same seq par "$what, slow first run"
  done
fi

# The rest is part 2.
part_of 2 || finish

# A save at the same committed entry: the counting program, which runs at
# every refresh in table order, asks for it through the start directory's cmnd.
save_at_refresh 9 count.sh
command_file torneo.rob 8 2 $ROBOTS -- T C=./count.sh M=1
play seq -j=1
play par -j=8
expect_exists par/torneo.dat "save file of a -j=8 tournament"
same seq par "saved tournament"
# Resumed with -j=8, it ends as an uninterrupted sequential tournament, and
# exactly as the same save resumed with -j=1.
command_file torneo.rob 8 2 $ROBOTS -- T
play whole -j=1
rm -f par/cmnd par/count.sh
cp -r par par1
(cd par && "$QZL" -q -j=8 >/dev/null 2>&1)
(cd par1 && "$QZL" -q -j=1 >/dev/null 2>&1)
cmp -s par/torneo.sco whole/torneo.sco || fail "resumed -j=8 tournament: results differ from an uninterrupted one"
cmp -s par/torneo.log par1/torneo.log || fail "resumed -j=8 tournament: log differs from a resumed -j=1 one"
expect_absent par/torneo.dat "save file after the resume"

# A failed run in the middle stops the tournament at its place in table
# order: the entries before it are committed, with the same messages.
mkdir -p failing
cat > failing/crobots <<SH
#!/bin/sh
case " \$* " in *r1.r*) case " \$* " in *r2.r*) case " \$* " in *r3.r*) case " \$* " in *r8.r*) exit 9;; esac;; esac;; esac;; esac
exec "$STANDINS/crobots" "\$@"
SH
chmod +x failing/crobots
command_file torneo.rob 8 1 $ROBOTS -- T O
PATH="$SCRATCH/failing:$PATH" play seq -j=1
PATH="$SCRATCH/failing:$PATH" play par -j=8
expect_eq "$(cat par/rc)" 255 "failed run: status"
expect_contains par/out.txt "Programma interrotto" "failed run: message"
same seq par "failed run"
expect_eq "$(grep -c 'Cumulative score:' par/torneo.log)" 4 "failed run: the four entries before it are in the log"

# A save comes at the entry whose run was slow: the runs that ended behind it
# are dropped, and the save file is that of -j=1.
cat > count.sh <<'SH'
#!/bin/sh
n=$(cat runs 2>/dev/null || echo 0); n=$((n + 1)); echo $n > runs
[ $n -eq 9 ] && echo save > cmnd
exit 0
SH
command_file torneo.rob 8 1 $ROBOTS -- T C=./count.sh M=1
logged seq -j=1
ENGINE_DELAY_ROBOTS=$(lineup 10) ENGINE_DELAY_MS=800 play par -j=4
expect_exists par/torneo.dat "slow run at the save: save file"
same seq par "slow run at the save"
rm -f count.sh

# An engine before the stand-in that holds the run of the robots $HELD
# (as lineup prints them) until $SCRATCH/hold/go exists; "fail" in it fails
# the run.
mkdir -p holding hold
cat > holding/crobots <<'SH'
#!/bin/sh
if [ "$(printf '%s\n' "$@" | grep -v '^-' | sort | paste -sd, -)" = "$HELD" ]; then
  : > "$HOLD/waiting"
  i=0
  while [ ! -e "$HOLD/go" ] && [ $i -lt 1200 ]; do sleep 0.05; i=$((i + 1)); done
  [ "$(cat "$HOLD/go" 2>/dev/null)" = fail ] && exit 9
fi
exec "$STANDINS/crobots" "$@"
SH
chmod +x holding/crobots

# held NAME BEHIND WORD ARGS...: play NAME ARGS with the run of $HELD held
# until BEHIND other runs have started, and still no more a moment later;
# then WORD: "go" lets it go, "fail" fails it, "quit" sends qzl quit first.
held() {
  local name=$1 behind=$2 word=$3 pid
  shift 3
  rm -rf "$SCRATCH/hold"/*
  HOLD="$SCRATCH/hold" HELD=$HELD ENGINE_COUNTER="$SCRATCH/hold/ran" PATH="$SCRATCH/holding:$PATH" \
    play "$name" "$@" &
  pid=$!
  if wait_for_path "$SCRATCH/hold/waiting" && { [ "$behind" = 0 ] || wait_for_run "$SCRATCH/hold/ran" "$behind"; }; then
    sleep 0.3
    expect_eq "$(cat "$SCRATCH/hold/ran" 2>/dev/null || echo 0)" "$behind" "$name: runs started behind the held one"
    [ "$word" = quit ] && (cd "$name" && "$QZL" quit >/dev/null)
  fi
  echo "$word" > "$SCRATCH/hold/go"
  wait "$pid"
}

# With -j=4 the held run at the front leaves the processors to the runs
# behind it until the window of 4 runs per job is full, and its entry still
# comes first: when it goes, fails or is followed by a quit, the files are
# those of -j=1.
command_file torneo.rob 8 1 $ROBOTS -- T
logged whole -j=1
HELD=$(lineup 1)
held par 15 go -j=4
expect_eq "$(cat par/rc)" 0 "held first run: status"
same whole par "held first run"
for word in fail quit; do
  held seq 0 "$word" -j=1
  held par 15 "$word" -j=4
  same seq par "held first run, then $word"
done
expect_eq "$(cat par/rc)" 0 "quit after the held run: status"
expect_eq "$(grep -c 'Cumulative score:' par/torneo.log)" 1 "quit after the held run: its report alone is logged"

finish
