#!/bin/bash
# Engine runs as job steps of a real single-node Slurm cluster, when
# QZL_SLURM_TESTS=1; skipped otherwise, so that no daemon starts unasked.
# qzl runs inside salloc with -e="srun -n1 --exact --quiet". Three rounds,
# each on a cluster that scripts/slurm-cluster.sh starts and stops:
#   1. -j=4 through srun writes the results, log and save file of a plain
#      -j=1 run, every engine run in a job step of its own, and the resume
#      goes through srun again;
#   2. a quit and a second signal leave no job step behind;
#   3. a launcher that is not installed is an engine failure naming it.

if [ "${QZL_SLURM_TESTS:-}" != 1 ]; then
  echo "QZL_SLURM_TESTS is not 1: the tests on a Slurm cluster are skipped" >&2
  exit 77
fi
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/lib.sh"

CLUSTER_SCRIPT="$QZL_SOURCE/scripts/slurm-cluster.sh"
LAUNCHER="srun -n1 --exact --quiet"
CLUSTER=

# cluster_up N: a fresh cluster in $SCRATCH/clusterN, SLURM_CONF pointing
# at it; the scratch directory is the current one.
cluster_up() {
  cd "$SCRATCH" || exit 1
  CLUSTER="$SCRATCH/cluster$1"
  local start=$SECONDS
  "$CLUSTER_SCRIPT" start "$CLUSTER" || { fail "cluster $1 did not start"; CLUSTER=; finish; }
  echo "cluster $1 up in $((SECONDS - start)) s" >&2
  export SLURM_CONF="$CLUSTER/slurm.conf"
}

# cluster_down: stops it; none of its daemons may be left.
cluster_down() {
  [ -n "$CLUSTER" ] || return 0
  "$CLUSTER_SCRIPT" stop "$CLUSTER" || fail "stopping $CLUSTER failed"
  local left
  left=$(pgrep -f -- "$CLUSTER/")
  [ -z "$left" ] || { fail "processes of $CLUSTER left running: $left"; kill -KILL $left 2>/dev/null; }
  CLUSTER=
}
trap 'cluster_down; cleanup' EXIT

robots 8 >/dev/null
ROBOTS=$(ls robots/*.r)

# inside ARGS...: run by salloc in a case directory: qzl ARGS with a fixed
# schedule seed, its process id in qzl.pid, its status in rc, the job in
# job; then the allocation is held until the file release exists (at most a
# minute), so that squeue can still be asked about the job's steps. srun is
# started by qzl, but without the preloaded fixed time, under which srun
# cannot launch a task.
mkdir -p slurm-bin
# Each file appears whole (written aside, then renamed), as the test reads
# it the moment it exists.
cat > slurm-bin/inside <<SH
#!/bin/sh
echo "\$SLURM_JOB_ID" > job.new && mv job.new job
FIXED_TIME=4242 LD_PRELOAD="$STANDINS/libfixed_time.so" \\
  ASAN_OPTIONS="\${ASAN_OPTIONS:-}\${ASAN_OPTIONS:+:}verify_asan_link_order=0" \\
  "$QZL" "\$@" >out.txt 2>err.txt &
echo \$! > qzl.pid.new && mv qzl.pid.new qzl.pid
wait \$!
echo \$? > rc.new && mv rc.new rc
i=0
while [ ! -e release ] && [ \$i -lt 1200 ]; do sleep 0.05; i=\$((i + 1)); done
SH
chmod +x slurm-bin/inside

# srun_wrapper: puts first on PATH an srun that drops the preloaded time
# (once, with srun installed).
srun_wrapper() {
  local real
  real=$(command -v srun) || { fail "no srun"; return; }
  cat > "$SCRATCH/slurm-bin/srun" <<SH
#!/bin/sh
unset LD_PRELOAD FIXED_TIME
exec "$real" "\$@"
SH
  chmod +x "$SCRATCH/slurm-bin/srun"
  export PATH="$SCRATCH/slurm-bin:$PATH"
}

# new_case NAME: a fresh case directory holding the robots and torneo.rob.
new_case() {
  in_case "$1"
  cp -r "$SCRATCH/robots" "$SCRATCH/torneo.rob" .
  [ -f "$SCRATCH/count.sh" ] && cp "$SCRATCH/count.sh" .
  true
}

# plain ARGS...: qzl -q ARGS in the case directory without Slurm, as inside
# writes its files.
plain() {
  ENGINE_ARGV_LOG="$PWD/argv" with_fixed_time 4242 "$QZL" -q "$@" >out.txt 2>err.txt
  echo $? > rc
}

# allocated TASKS ARGS...: qzl -q ARGS inside salloc -nTASKS; returns when
# qzl has ended, with the allocation released at once.
allocated() {
  local tasks=$1
  shift
  : > release
  ENGINE_ARGV_LOG="$PWD/argv" salloc -Q -n"$tasks" "$SCRATCH/slurm-bin/inside" -q "$@" </dev/null
}

# held TASKS ARGS...: the same in the background, the allocation held
# until release; returns once qzl has started.
held() {
  local tasks=$1
  shift
  rm -f release qzl.pid rc job
  ENGINE_ARGV_LOG="$PWD/argv" salloc -Q -n"$tasks" "$SCRATCH/slurm-bin/inside" -q "$@" </dev/null &
  SALLOC_PID=$!
  wait_for_path qzl.pid 30
}

# steps_left: the job steps of the held job still in squeue. Slurm ends a
# cancelled step in its own time, slower on a loaded machine, so it waits up
# to 30 s; a step whose launcher was lost would stay for the engine's minute.
# What is left is shown with its elapsed time, and qzl's standard error on
# the test's.
steps_left() {
  local deadline=$((SECONDS + 30)) steps
  while :; do
    steps=$(squeue -h -s -j "$(cat job)" -o %i 2>/dev/null)
    [ -z "$steps" ] || [ $SECONDS -ge $deadline ] && break
    sleep 0.1
  done
  if [ -n "$steps" ]; then
    squeue -s -j "$(cat job)" -o "%i %j %M" >&2
    sed 's/^/qzl stderr: /' err.txt >&2
  fi
  echo "$steps"
}

# release_held: ends the held allocation.
release_held() {
  : > release
  wait "$SALLOC_PID"
}

# same A B WHAT: the two case directories hold the same files; the save
# file is compared without its launcher lines.
same() {
  local f
  for f in rc out.txt torneo.sco torneo.log; do
    cmp -s "$1/$f" "$2/$f" || fail "$3: $f differs between $1 and $2"
  done
  if [ -e "$1/torneo.dat" ] || [ -e "$2/torneo.dat" ]; then
    cmp -s <(grep -v '^E=' "$1/torneo.dat") <(grep -v '^E=' "$2/torneo.dat") ||
      fail "$3: torneo.dat differs between $1 and $2"
  fi
}

# args_of LOG: the engine's arguments of each run in LOG, without the work
# directory and the step, sorted.
args_of() { cut -f2- "$1" | sed 's/\tSLURM_STEP_ID=[0-9]*$//' | LC_ALL=C sort; }

# steps_of LOG WHAT: every run of LOG ran in a job step of its own.
steps_of() {
  local runs steps
  runs=$(wc -l <"$1")
  steps=$(grep -o 'SLURM_STEP_ID=[0-9]*$' "$1" | LC_ALL=C sort -u | wc -l)
  expect_eq "$steps" "$runs" "$2: a job step per engine run"
}

# --- 1. byte for byte, a step per run -----------------------------------------
cluster_up 1
srun_wrapper
# The counting program asks for a save at its ninth refresh, through the
# start directory's cmnd: the save lands at the same committed entry.
save_at_refresh 9 count.sh
command_file torneo.rob 8 2 $ROBOTS -- T C=./count.sh M=1
new_case seq
plain -j=1
new_case steps
allocated 4 -j=4 -e="$LAUNCHER"
expect_eq "$(cat rc)" 0 "-j=4 through srun: status"
expect_exists torneo.dat "-j=4 through srun: the save file"
same ../seq . "-j=4 through srun against -j=1 without a launcher"
expect_eq "$(grep '^E=' torneo.dat)" "E=$LAUNCHER" "the save file's launcher line"
# Every run of the plain tournament ran through srun; the runs beyond the
# save that had started already were stopped.
expect_eq "$(LC_ALL=C comm -23 <(args_of ../seq/argv) <(args_of argv))" "" "-j=4 through srun: the engine's arguments"
steps_of argv "-j=4 through srun"
# Resumed without -e, the tournament goes through srun again and ends as the
# plain one resumed.
rm -f cmnd count.sh argv ../seq/count.sh ../seq/argv
(cd ../seq && plain -j=1)
allocated 4 -j=4
expect_eq "$(cat rc)" 0 "resumed through the saved launcher: status"
same ../seq . "resumed through the saved launcher"
expect_eq "$(args_of argv)" "$(args_of ../seq/argv)" "resumed: the engine's arguments"
steps_of argv "resumed through the saved launcher"
expect_eq "$(grep -c 'SLURM_STEP_ID=' argv)" "$(wc -l <../seq/argv)" "resumed: every run in a job step"
cluster_down
rm -f "$SCRATCH/count.sh"

# --- 2. a quit and a second signal leave no job step ----------------------------
cluster_up 2
command_file torneo.rob 8 2 $ROBOTS -- T
# The engine of the quit: the run of entry 0 (in run-1.d) waits until the
# three runs beside it have started, says so in ready, waits for the quit
# and ends at once; every other run takes a minute.
mkdir -p quit-bin
cat > quit-bin/crobots <<SH
#!/bin/sh
$(pass_compile_runs "$STANDINS/crobots")
if [ "\${PWD##*/}" = run-1.d ]; then
  i=0
  while [ "\$(wc -l < "\$ENGINE_ARGV_LOG")" -lt 3 ] && [ \$i -lt 600 ]; do sleep 0.05; i=\$((i + 1)); done
  : > ../../ready
  while [ ! -e ../cmnd ] && [ \$i -lt 1200 ]; do sleep 0.05; i=\$((i + 1)); done
  exec "$STANDINS/crobots" "\$@"
fi
ENGINE_DELAY_MS=60000 exec "$STANDINS/crobots" "\$@"
SH
chmod +x quit-bin/crobots
new_case quit
start=$SECONDS
PATH="$SCRATCH/quit-bin:$PATH" held 4 -j=4 -e="$LAUNCHER"
wait_for_path ready 30
"$QZL" quit torneo >/dev/null
wait_for_path rc 30
expect_eq "$(cat rc)" 0 "quit through srun: status"
expect_eq "$(steps_left)" "" "quit through srun: job steps left"
[ $((SECONDS - start)) -lt 50 ] || fail "quit through srun: the runs in flight were not stopped"
release_held
expect_exists torneo.sco "quit through srun: the results"

for j in 1 4; do
  new_case "abort$j"
  ENGINE_DELAY_MS=60000 held 4 -j=$j -e="$LAUNCHER"
  wait_lines argv "$j" 30
  # The steps are there before the signals come.
  deadline=$((SECONDS + 10))
  while [ "$(squeue -h -s -j "$(cat job)" -o %i | wc -l)" -lt "$j" ] && [ $SECONDS -lt $deadline ]; do sleep 0.05; done
  kill -INT "$(cat qzl.pid)"
  sleep 0.2
  kill -INT "$(cat qzl.pid)"
  wait_for_path rc 30
  expect_eq "$(cat rc)" 255 "-j=$j two signals through srun: status"
  expect_contains out.txt "Interruzione richiesta durante il salvataggio: torneo non salvato" "-j=$j two signals: message"
  expect_eq "$(steps_left)" "" "-j=$j two signals through srun: job steps left"
  release_held
done
cluster_down

# --- 3. a launcher that is not installed ------------------------------------------
cluster_up 3
new_case missing
allocated 4 -j=4 -e="qzl-no-launcher -n1 --exact --quiet"
expect_eq "$(cat rc)" 255 "missing launcher: status"
# The first robot's compile-only run is the first run that fails.
expect_contains out.txt "CMDLINE=qzl-no-launcher -n1 --exact --quiet crobots </dev/null >L 2>&1 -c r1.r " \
  "missing launcher: command line"
expect_contains out.txt "Programma interrotto" "missing launcher: message"
expect_eq "$(cat err.txt)" "qzl: lanciatore qzl-no-launcher non trovato nel PATH" "missing launcher: standard error"
cluster_down

finish
