#!/usr/bin/env bash
# A single-node Slurm cluster in a scratch directory, for the tests that
# start engine runs as job steps. Nothing outside DIR is written: the
# configuration is reached through SLURM_CONF, munge's key, socket and files
# through its options, and Slurm finds the socket through AuthInfo. The
# daemons run in the foreground, as children of this script, with
# ProctrackType=proctrack/linuxproc and TaskPlugin=task/none, so that no
# cgroup set-up is needed. Debian's slurm-wlm and munge are installed when
# missing and the script runs as root.
#
#   scripts/slurm-cluster.sh start DIR      starts munged, slurmctld and slurmd
#                                           and waits until the node takes jobs
#   scripts/slurm-cluster.sh stop DIR       stops the daemons that start started
#   scripts/slurm-cluster.sh run DIR CMD... start, CMD with SLURM_CONF set, stop;
#                                           the status is CMD's
#
# After start, `export SLURM_CONF=DIR/slurm.conf` points salloc, srun and
# squeue at the cluster. Its one node has SLURM_CPUS (default 8) CPUs,
# however many the machine has.
set -euo pipefail

usage() {
  echo "usage: $0 start DIR | stop DIR | run DIR COMMAND..." >&2
  exit 2
}

[ $# -ge 2 ] || usage
action=$1
dir=$2
shift 2

# install_missing: Debian's packages, when a daemon is missing.
install_missing() {
  command -v slurmctld >/dev/null && command -v slurmd >/dev/null && command -v munged >/dev/null &&
    command -v srun >/dev/null && return 0
  if [ "$(id -u)" != 0 ]; then
    echo "$0: slurm-wlm and munge are not installed (as root this script installs them)" >&2
    exit 1
  fi
  apt-get update >/dev/null
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends slurm-wlm munge >/dev/null
}

# free_port: a TCP port nothing listens on, from a range above the usual
# ones, so that a cluster of the machine's own keeps its ports.
free_port() {
  local port hex
  for _ in $(seq 1 200); do
    port=$((20000 + RANDOM % 20000))
    hex=$(printf ':%04X ' "$port")
    grep -qi -- "$hex" /proc/net/tcp /proc/net/tcp6 2>/dev/null && continue
    case " ${taken:-} " in *" $port "*) continue ;; esac
    taken="${taken:-} $port"
    echo "$port"
    return 0
  done
  echo "$0: no free port found" >&2
  return 1
}

# started NAME: the process DIR/NAME.pid names is still the one started
# here (its command line names DIR), so that stop never touches another.
started() {
  local pid
  pid=$(cat "$dir/$1.pid" 2>/dev/null) || return 1
  [ -n "$pid" ] && [ -r "/proc/$pid/cmdline" ] || return 1
  tr '\0' ' ' <"/proc/$pid/cmdline" | grep -qF -- "$dir/" || return 1
  echo "$pid"
}

stop() {
  local name pid deadline
  for name in slurmd slurmctld munged; do
    pid=$(started "$name") || continue
    kill -TERM "$pid" 2>/dev/null || continue
    # slurmd first, then the controller, then munge, each gone before the
    # next. A daemon whose start ended is reaped by init, maybe later: as a
    # zombie it has no command line, and counts as gone.
    deadline=$((SECONDS + 10))
    while started "$name" >/dev/null && [ $SECONDS -lt $deadline ]; do sleep 0.02; done
    if started "$name" >/dev/null; then
      echo "$0: $name ($pid) did not stop; killed" >&2
      kill -KILL "$pid" 2>/dev/null || true
    fi
  done
  rm -f "$dir"/*.pid
}

# wait_ready: the node answers and is idle, within 30 seconds.
wait_ready() {
  local deadline=$((SECONDS + 30)) state name
  while [ $SECONDS -lt $deadline ]; do
    for name in munged slurmctld slurmd; do
      if ! started "$name" >/dev/null; then
        echo "$0: $name ended at start; its log:" >&2
        tail -n 20 "$dir/$name.out" >&2 2>/dev/null || true
        return 1
      fi
    done
    state=$(SLURM_CONF="$dir/slurm.conf" sinfo -h -n qzl1 -o %T 2>/dev/null || true)
    [ "$state" = idle ] && return 0
    sleep 0.1
  done
  echo "$0: the node did not become idle (state: ${state:-none})" >&2
  tail -n 20 "$dir/slurmctld.log" "$dir/slurmd.log" >&2 2>/dev/null || true
  return 1
}

start() {
  install_missing
  mkdir -p "$dir"
  dir=$(cd "$dir" && pwd)
  if started munged >/dev/null || started slurmctld >/dev/null || started slurmd >/dev/null; then
    echo "$0: a cluster of $dir is running already" >&2
    exit 1
  fi
  # munge refuses a key, socket or log in a directory that others can
  # write, and a socket that others cannot reach; --force lets it run in a
  # private scratch directory, where only this user needs the socket.
  chmod 0711 "$dir"
  rm -rf "$dir/munge" "$dir/state" "$dir/spool" "$dir/munge.key"
  mkdir -m 0755 "$dir/munge"
  mkdir -m 0700 "$dir/state" "$dir/spool"
  mungekey --create --keyfile="$dir/munge.key" --force
  local user ctld_port slurmd_port
  user=$(id -un)
  ctld_port=$(free_port)
  slurmd_port=$(free_port)
  cat >"$dir/slurm.conf" <<CONF
ClusterName=qzl
SlurmctldHost=localhost
SlurmctldPort=$ctld_port
SlurmdPort=$slurmd_port
SlurmUser=$user
SlurmdUser=$user
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$dir/munge/munge.socket
StateSaveLocation=$dir/state
SlurmdSpoolDir=$dir/spool
SlurmctldPidFile=$dir/state/slurmctld.pid
SlurmdPidFile=$dir/spool/slurmd.pid
SlurmctldLogFile=$dir/slurmctld.log
SlurmdLogFile=$dir/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
MailProg=/bin/true
MpiDefault=none
SchedulerType=sched/builtin
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
ReturnToService=2
KillWait=5
SlurmdParameters=config_overrides
NodeName=qzl1 NodeHostname=localhost NodeAddr=127.0.0.1 CPUs=${SLURM_CPUS:-8} State=UNKNOWN
PartitionName=qzl Nodes=qzl1 Default=YES MaxTime=INFINITE State=UP
CONF
  export SLURM_CONF="$dir/slurm.conf"
  munged --foreground --force --key-file="$dir/munge.key" --socket="$dir/munge/munge.socket" \
    --pid-file="$dir/munge/munged.pid" --log-file="$dir/munged.log" --seed-file="$dir/munge/munged.seed" \
    </dev/null >"$dir/munged.out" 2>&1 &
  echo $! >"$dir/munged.pid"
  local i
  for i in $(seq 1 100); do
    [ -S "$dir/munge/munge.socket" ] && break
    sleep 0.05
  done
  slurmctld -D -i -f "$dir/slurm.conf" </dev/null >"$dir/slurmctld.out" 2>&1 &
  echo $! >"$dir/slurmctld.pid"
  slurmd -D -N qzl1 -f "$dir/slurm.conf" </dev/null >"$dir/slurmd.out" 2>&1 &
  echo $! >"$dir/slurmd.pid"
  if ! wait_ready; then
    stop
    exit 1
  fi
}

case $action in
  start) start ;;
  stop)
    dir=$(cd "$dir" 2>/dev/null && pwd) || exit 0
    stop
    ;;
  run)
    [ $# -ge 1 ] || usage
    start
    status=0
    SLURM_CONF="$dir/slurm.conf" "$@" || status=$?
    stop
    exit "$status"
    ;;
  *) usage ;;
esac
