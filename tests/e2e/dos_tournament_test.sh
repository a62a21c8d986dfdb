#!/bin/bash
# Whole tournaments of the DOS build: the same standings as the Linux build,
# the engine copy made in the tournament directory and always removed.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/dos_lib.sh"

# The Linux build's results for five robots, as the reference.
mkdir linux && cd linux || exit 1
command_file torneo.rob 5 3 $(robots 5)
run_qzl -q
expect_eq "$RC" 0 "qzl reference run"
cp torneo.sco "$SCRATCH/reference.sco"
cd "$SCRATCH" && mkdir dos && cd dos || exit 1

# --- an engine of another length: unpatched copy, "-g " on every run ---
dos_unpatched
command_file torneo.rob 5 3 $(dos_robots 5)
ENGINE_ARGV_LOG="$SCRATCH/argv.log" run_quarzel
expect_eq "$RC" 0 "unpatched tournament status"
expect_eq "$(crlf_to_lf torneo.sco)" "$(cat "$SCRATCH/reference.sco")" "results equal the Linux build's"
grep -q $'\r$' torneo.sco || fail "results file has no CR LF line ends"
expect_absent torneo "tournament directory at the end"
expect_absent c.exe "engine copy in the start directory"
expect_eq "$(wc -l < "$SCRATCH/argv.log")" 5 "engine runs"
expect_eq "$(cut -f1-4 "$SCRATCH/argv.log" | sort -u)" $'torneo\t-l200000\t-m03\t-g' "every run: in the tournament directory, with -g"
expect_contains "$OUT" "In corso: Match 5 su 5" "progress line of the unpatched engine"
expect_contains "$OUT" "I risultati sono stati salvati nel file torneo.sco" "closing message"

# --- the expected engine: the copy is patched and gets no -g ---
rm -f "$SCRATCH/argv.log" torneo.sco
dos_patched
ENGINE_ARGV_LOG="$SCRATCH/argv.log" run_quarzel
expect_eq "$RC" 0 "patched tournament status"
expect_eq "$(crlf_to_lf torneo.sco)" "$(cat "$SCRATCH/reference.sco")" "patched results equal the Linux build's"
expect_eq "$(sort -u "$PATCH_LOG")" "MARK=Y" "every run started the patched copy"
expect_eq "$(grep -c $'\t-g' "$SCRATCH/argv.log")" 0 "no -g for the patched engine"
expect_eq "$(wc -l < "$SCRATCH/argv.log")" 5 "patched engine runs"
case "$OUT" in *"In corso"*) fail "progress line shown for the patched engine" ;; esac
expect_absent torneo "tournament directory at the end (patched)"

# --- 16-bit switch values: -w=65539 gives 3 points per win ---
cd "$SCRATCH/linux" && rm -f torneo.sco
run_qzl -q -w=7
cp torneo.sco "$SCRATCH/w7.sco"
cd "$SCRATCH/dos" && rm -f torneo.sco
run_quarzel -w=65543
expect_eq "$RC" 0 "-w=65543 status"
expect_eq "$(crlf_to_lf torneo.sco)" "$(cat "$SCRATCH/w7.sco")" "-w=65543 scores like -w=7"
rm -f torneo.sco
run_quarzel -w=65539
expect_eq "$(crlf_to_lf torneo.sco)" "$(cat "$SCRATCH/reference.sco")" "-w=65539 scores like the default 3"

# --- a robot given with a drive: copied from there, named by its base
# (DOS names know no case: ALFA.R is a robot) ---
mkdir -p "$SCRATCH/drive/ROBOTS"
make_robot "$SCRATCH/drive/ROBOTS/ALFA.R" "main() { int x; x = 1; } /* alfa */"
command_file drive.rob 4 1 'C:\ROBOTS\ALFA.R' 'robots\r1.r' 'robots\r2.r' 'robots\r3.r'
: > "$SCRATCH/argv.log"
DOS_DRIVE_C="$SCRATCH/drive" ENGINE_ARGV_LOG="$SCRATCH/argv.log" run_quarzel drive
expect_eq "$RC" 0 "drive robot status"
expect_eq "$(tr '\t' '\n' < "$SCRATCH/argv.log" | grep -c '^ALFA.R$')" 1 "ALFA.R on the engine line"
expect_contains drive.sco "ALFA.R" "ALFA.R in the standings"

# --- a command file with CR LF line ends; its C= line runs the counter ---
printf '#!/bin/sh\necho "[$*]" >> tally.log\n' > tally
{ printf '5\r\n3\r\n'; dos_robots 5 | sed 's/$/\r/'; printf 'T\r\nM=2\r\nC=tally crlf /a\r\n'; } > crlf.rob
run_quarzel crlf
expect_eq "$RC" 0 "CR LF command file status"
expect_eq "$(crlf_to_lf crlf.sco)" "$(sed 's/torneo.sco/crlf.sco/' "$SCRATCH/reference.sco")" "CR LF command file results"
expect_eq "$(sort -u tally.log)" "[crlf /a]" "counting program arguments"
expect_eq "$(wc -l < tally.log)" 3 "counting runs: two refreshes and the end"
expect_exists crlf.log "log of the CR LF command file"

# --- a second start while the directory exists deletes nothing in it ---
mkdir torneo
echo keep > torneo/keep.txt
echo mine > torneo/c.exe
run_quarzel
expect_eq "$RC" 255 "existing directory status"
expect_contains "$OUT" "E' in corso un'altro torneo nella directory torneo !" "existing directory message"
expect_eq "$(cat torneo/keep.txt)" keep "file in the existing directory"
expect_eq "$(cat torneo/c.exe)" mine "c.exe in the existing directory"
rm -rf torneo

# --- missing engine program or patch list ---
mv crobots.exe engine.keep
run_quarzel
expect_eq "$RC" 255 "missing crobots.exe status"
expect_eq "$(printf '%s' "$OUT" | tail -n 1)" "Il file CROBOTS.EXE deve essere nella directory corrente!" "missing crobots.exe message"
expect_exists torneo "directory left by a missing crobots.exe"
expect_eq "$(ls -A torneo)" "" "nothing in it"
expect_exists torneo.lck "its lock file beside it"
rm -rf torneo
mv engine.keep crobots.exe
mv patch.dat patch.keep
cp "$STANDINS/crobots" crobots.exe   # another length: the list is still needed
run_quarzel
expect_eq "$RC" 255 "missing patch.dat status"
expect_eq "$(printf '%s' "$OUT" | tail -n 1)" "Il file PATCH.DAT deve essere nella directory corrente!" "missing patch.dat message"
expect_exists torneo/c.exe "empty copy left by a missing patch.dat"
expect_eq "$(stat -c %s torneo/c.exe)" 0 "the copy left is empty"
rm -rf torneo
mv patch.keep patch.dat

# --- killed during a run: the next start goes on from the checkpoint ---
dos_unpatched
command_file torneo.rob 5 3 $(dos_robots 5)
make_gate "$STANDINS/crobots"
gate_release 1 2
cp "$GATE/bin/crobots" crobots.exe
"$QUARZEL" </dev/null >/dev/null 2>&1 &
pid=$!
gate_wait_run 3
kill -9 "$pid"
wait "$pid" 2>/dev/null
gate_release all
dos_unpatched
expect_exists torneo.dat "killed: checkpoint"
run_quarzel
expect_eq "$RC" 0 "killed: restart status"
expect_contains "$OUT" "qzl: torneo: directory lasciata da un'esecuzione interrotta, ripulita" "killed: left directory cleaned"
expect_eq "$(crlf_to_lf torneo.sco)" "$(cat "$SCRATCH/reference.sco")" "killed: results equal the Linux build's"
expect_absent torneo "killed: directory removed at the end"
expect_absent torneo.dat "killed: checkpoint removed at the end"

# --- a robot disqualified, then taken out of the command file ---
# The left directory holds copies of the robots and the engine copy; the
# lock file's record, not the command file, tells them from a stranger.
# The engine disqualifies it in its matches only, as when the robot changed
# after the compile-only runs that check every robot at the start.
dos_unpatched
printf '#!/bin/sh\ncase " $* " in *" -c "*) unset ENGINE_DISQUALIFY ;; esac\nexec "$STANDINS/crobots" "$@"\n' > crobots.exe
make_robot robots/jedi12.r
command_file torneo.rob 6 1 $(dos_robots 5) 'robots\jedi12.r'
ENGINE_DISQUALIFY=jedi12.r run_quarzel
expect_eq "$RC" 255 "disqualified: status"
expect_exists torneo/jedi12.r "disqualified: the copy left in the directory"
rm -f torneo.dat torneo.jnl
command_file torneo.rob 5 1 $(dos_robots 5)
run_quarzel
expect_eq "$RC" 0 "restarted without jedi12: status"
expect_contains "$OUT" "qzl: torneo: directory lasciata da un'esecuzione interrotta, ripulita" "restarted without jedi12: cleaned"
expect_absent torneo "restarted without jedi12: directory removed at the end"

finish
