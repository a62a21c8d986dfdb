#!/bin/bash
# Robots in the tournament directory: preprocessed robots, names the engine
# sees, and robot paths with characters a shell would act on.
. "$(dirname "$0")/lib.sh"

SNAPSHOTS="$SCRATCH/captured/snapshots"

# A counting program that, at every standings update during the run, notes
# the entries of the tournament directory and the text of its robot files.
SNAP="$SCRATCH/captured/snap.sh"
cat > "$SNAP" <<EOF
#!/bin/sh
[ -d torneo ] || exit 0
{ echo '--'
  find torneo -mindepth 1 \\( -type l -printf '%P -> %l\\n' \\) -o -printf '%P\\n' | LC_ALL=C sort
  for f in torneo/*.r; do [ -f "\$f" ] && [ ! -L "\$f" ] && { echo "== \$f"; cat "\$f"; }; done
} >> '$SNAPSHOTS'
EOF
chmod +x "$SNAP"

# tournament WHAT ARGS...: quiet_tournament, with the directory noted anew
# at every standings update.
tournament() {
  rm -f "$SNAPSHOTS"
  quiet_tournament "$@"
}

# first_snapshot: the directory as the counter saw it at the first update.
first_snapshot() { awk '/^--$/ { n++; next } n == 1' "$SNAPSHOTS" 2>/dev/null; }

# engine_names: every robot name handed to the engine, once each, sorted.
engine_names() { cut -f4- "$ARGV_LOG" | tr '\t' '\n' | LC_ALL=C sort -u; }

# --- a robot for the preprocessor -------------------------------------------------
# Its include is found beside the real source, not beside the link.
in_case "pr"
robots 3 >/dev/null
mkdir -p robots/inc/parts
printf '#define SPEED 77\n' > robots/inc/parts/body.h
printf '#define SPEED 11\n' > body.h   # beside the start directory: not the one meant
printf '#include "parts/body.h"\nmain() { while (1) { drive(0, SPEED); } }\n' > robots/inc/g.pr
command_file torneo.rob 4 1 robots/r1.r robots/inc/g.pr robots/r2.r robots/r3.r -- T "C=$SNAP" M=1
before=$(tree_listing)
tournament ".pr robot"
expect_eq "$(first_snapshot | grep -v '^==' | grep -v '^ *main\|^ *$' | grep -v drive)" \
  $'L\ng.r\nr1.r -> ../robots/r1.r\nr2.r -> ../robots/r2.r\nr3.r -> ../robots/r3.r' \
  ".pr robot: directory during the run (link replaced by the .r)"
expect_contains "$(first_snapshot)" "drive(0, 77)" ".pr robot: include resolved beside the real source"
expect_eq "$(engine_names)" $'g.r\nr1.r\nr2.r\nr3.r' ".pr robot: engine names"
expect_contains torneo.sco " g.r " ".pr robot: standings name"
expect_tree "$(printf '%s\n' "$before" torneo.log torneo.sco | LC_ALL=C sort)" ".pr robot: sources untouched, nothing else left"

# A '.pr' inside a base name sends a ".r" robot through the preprocessor too.
in_case "x-prova"
robots 3 >/dev/null
make_robot robots/x.prova.r 'main() { drive(90, 40); }'
command_file torneo.rob 4 1 robots/x.prova.r robots/r1.r robots/r2.r robots/r3.r -- T "C=$SNAP" M=1
tournament "x.prova.r"
expect_eq "$(first_snapshot | grep -v '^==\|drive')" \
  $'L\nr1.r -> ../robots/r1.r\nr2.r -> ../robots/r2.r\nr3.r -> ../robots/r3.r\nx.r' \
  "x.prova.r: preprocessed into x.r"
expect_eq "$(engine_names)" $'r1.r\nr2.r\nr3.r\nx.r' "x.prova.r: engine names"
expect_contains torneo.sco " x.r " "x.prova.r: standings name"
expect_exists robots/x.prova.r "x.prova.r: source kept"
expect_absent robots/x.r "x.prova.r: nothing written beside the source"

# --- characters a shell would act on ------------------------------------------------
# The names reach the link and the engine verbatim, and nothing they spell
# is ever run.
in_case "metachars"
# shellcheck disable=SC2016
# (each a file a shell would make; the engine holds names of 13 characters)
names=('a;b.r' '$x.r' 'q`id`.r' 'sp"q.r' 'z;>pwned;.r' '$(>pwned2).r' "o'k.r" 'p|q&r>s<t.r')
paths=()
for n in "${names[@]}"; do
  make_robot "robots/$n" "main() { drive(1, 2); } /* $RANDOM */"
  paths+=("robots/$n")
done
command_file torneo.rob "${#names[@]}" 1 "${paths[@]}" -- T "C=$SNAP" M=1
tournament "shell characters"
expected_links=$(for n in "${names[@]}"; do echo "$n -> ../robots/$n"; done; echo L)
expect_eq "$(first_snapshot | grep -v '^==\|drive')" "$(printf '%s\n' "$expected_links" | LC_ALL=C sort)" \
  "shell characters: links named verbatim"
expect_eq "$(engine_names)" "$(printf '%s\n' "${names[@]}" | LC_ALL=C sort)" "shell characters: engine names verbatim"
expect_eq "$(cut -f4- "$ARGV_LOG" | wc -l)" 70 "shell characters: every combination played"
for n in "${names[@]}"; do
  # (a name wider than its column follows the position directly)
  grep -qF "$n " torneo.sco || fail "shell characters: $n missing from the standings"
done
expect_eq "$(find "$SCRATCH" -name 'pwned*' | wc -l)" 0 "shell characters: no command ran"
expect_eq "$(tree_listing | grep -v '^robots/')" $'torneo.log\ntorneo.rob\ntorneo.sco' "shell characters: nothing else left"
expect_eq "$(ls robots | wc -l)" "${#names[@]}" "shell characters: sources kept"

# --- a backslash in a path works as a shell reads it: 'a\b.r' is 'ab.r' ----------
in_case "backslash"
robots 3 >/dev/null
make_robot robots/ab.r 'main() { drive(5, 5); }'
command_file torneo.rob 4 1 'robots/a\b.r' robots/r1.r robots/r2.r robots/r3.r -- T "C=$SNAP" M=1
before=$(tree_listing)
tournament "backslash"
expect_eq "$(first_snapshot | grep -v '^==\|drive')" \
  $'L\nab.r -> ../robots/ab.r\nr1.r -> ../robots/r1.r\nr2.r -> ../robots/r2.r\nr3.r -> ../robots/r3.r' \
  "backslash: link"
expect_eq "$(engine_names)" $'ab.r\nr1.r\nr2.r\nr3.r' "backslash: engine name"
expect_tree "$(printf '%s\n' "$before" torneo.log torneo.sco | LC_ALL=C sort)" "backslash: link deleted at the end, source kept"
# Wherever the shuffle puts it, the report's name for it is the engine's:
# the fourth robot's name is checked, so try every place.
for t in 2 4 6 8 10 12 14 16; do
  with_fixed_time $t "$QZL" -q >/dev/null 2>&1 || fail "backslash robot, schedule seed $t: status $?"
done
grep -q '^ *[0-9]*  *ab\.r ' torneo.sco || fail "backslash: the standings name it ab.r"

# Without the file the backslash path fails its existence check.
in_case "backslash-missing"
robots 3 >/dev/null
make_robot 'robots/a\b.r'
command_file torneo.rob 4 1 robots/r1.r 'robots/a\b.r' robots/r2.r robots/r3.r
run_qzl_split -q
expect_eq "$RC" 255 "backslash without ab.r: status"
expect_file_eq "$STDOUT_FILE" $'\nErrore nella compilazione di un robot\n' "backslash without ab.r: message"
expect_eq "$(tree_listing | grep '^torneo/')" $'torneo/\ntorneo/r1.r -> ../robots/r1.r' "backslash without ab.r: links before it"

# --- the engine holds names of 13 characters ---------------------------------------
# 13 play in both modes (a preprocessed one counts by its ".r" name); 14 are
# refused before any engine run, in any position, the robot named.
in_case "name-limit"
robots 3 >/dev/null
make_robot robots/abcdefghijk.r 'main() { drive(1, 1); }'
printf 'main() { drive(2, 2); }\n' > robots/bcdefghijkl.pr
for mode in "" -f; do
  command_file torneo.rob 4 1 robots/abcdefghijk.r robots/bcdefghijkl.pr robots/r1.r robots/r2.r -- T M=1
  tournament "13-character names $mode" $mode
  expect_eq "$(engine_names)" $'abcdefghijk.r\nbcdefghijkl.r\nr1.r\nr2.r' "13-character names $mode: engine names"
done
make_robot robots/abcdefghijkl.r 'main() { drive(3, 3); }'
printf 'main() { drive(4, 4); }\n' > robots/abcdefghijkl.pr
for long in robots/abcdefghijkl.r robots/abcdefghijkl.pr; do
  for at in 1 4; do
    list=(robots/r1.r robots/r2.r robots/r3.r)
    list=("${list[@]:0:$((at - 1))}" "$long" "${list[@]:$((at - 1))}")
    command_file torneo.rob 4 1 "${list[@]}"
    rm -f "$ARGV_LOG"
    ENGINE_ARGV_LOG="$ARGV_LOG" run_qzl_split -q
    what="14-character name $long at $at"
    expect_eq "$RC" 255 "$what: status"
    expect_file_eq "$STDOUT_FILE" $'\nErrore nella compilazione di un robot\n' "$what: message"
    held=$(basename "${long%.pr}" .r).r
    expect_eq "$(cat "$STDERR_FILE")" "qzl: $long: il motore non tiene il nome $held (14 caratteri, al massimo 13)" "$what: cause"
    expect_absent "$ARGV_LOG" "$what: no engine run"
    expect_absent torneo "$what: no directory made"
  done
done

finish
