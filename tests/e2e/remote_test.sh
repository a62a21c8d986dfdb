#!/bin/bash
# The remote command sender: "qzl save|quit|agg [name]" writes the file cmnd
# for a running tournament, reports what it did and ends.
. "$(dirname "$0")/lib.sh"

# expect_sender_output WHAT TAIL [CAUSE]: standard output is the banner
# (five line ends, the title, three credit lines of free wording, three
# empty lines) followed by TAIL, byte for byte; the error output is empty,
# or the one line CAUSE.
expect_sender_output() {
  local what=$1 tail=$2 cause=${3:-} credits
  credits=$(sed -n '7,9p' "$STDOUT_FILE")
  if [ "$(printf '%s\n' "$credits" | grep -c .)" != 3 ]; then
    fail "$what: three credit lines expected after the title"
    cat "$STDOUT_FILE" >&2
    return
  fi
  expect_file_eq "$STDOUT_FILE" $'\n\n\n\n\nCROBOTS QUARZEL v1.5\n'"$credits"$'\n\n\n\n'"$tail" "$what: output"
  if [ -n "$cause" ]; then
    expect_file_eq "$STDERR_FILE" "$cause"$'\n' "$what: cause"
  elif [ -s "$STDERR_FILE" ]; then
    fail "$what: unexpected error output: $(cat "$STDERR_FILE")"
  fi
}

# --- sent commands ------------------------------------------------------------
# Each row: arguments | directory to make first | file written | its content.
# No tournament plays there, and standard error says so.
while IFS='|' read -r args mkdirs file content; do
  in_case "sent"
  [ -n "$mkdirs" ] && mkdir -p "$mkdirs"
  # shellcheck disable=SC2086
  run_qzl_split $args
  word=${content%$'\\n'}
  # shellcheck disable=SC2086
  set -- $args
  where="questa directory"
  [ $# -ge 2 ] && where=${2%/}
  expect_eq "$RC" 0 "qzl $args: status"
  expect_sender_output "qzl $args" "Inviato comando $word"$'\n' "qzl: nessun torneo in corso in $where"
  expect_file_eq "$file" "$word"$'\n' "qzl $args: command file"
  expected_tree=$( { [ -n "$mkdirs" ] && { d=$mkdirs; while [ "$d" != . ]; do echo "$d/"; d=$(dirname "$d"); done; }; echo "$file"; } | LC_ALL=C sort)
  expect_tree "$expected_tree" "qzl $args: only the command file is written"
done <<'EOF'
save||cmnd|save\n
quit||cmnd|quit\n
save torneo|torneo|torneo/cmnd|save\n
quit tornei/x|tornei/x|tornei/x/cmnd|quit\n
agg torneo/|torneo|torneo/cmnd|aggiorna\n
agg torneo|torneo|torneo/cmnd|aggiorna\n
save torneo altro -q|torneo|torneo/cmnd|save\n
EOF

# An absolute tournament name.
in_case "absolute"
mkdir gara
run_qzl_split quit "$CASE_DIR/gara"
expect_eq "$RC" 0 "absolute name: status"
expect_file_eq gara/cmnd $'quit\n' "absolute name: command file"

# A second command replaces the first.
in_case "replace"
mkdir torneo
printf 'quit\nvecchio contenuto piu lungo\n' > torneo/cmnd
run_qzl_split agg torneo
expect_eq "$RC" 0 "replacing a command: status"
expect_file_eq torneo/cmnd $'aggiorna\n' "replacing a command: new content only"
expect_tree $'torneo/\ntorneo/cmnd' "replacing a command: nothing else written"

# --- failures -----------------------------------------------------------------
in_case "agg-without-name"
run_qzl_split agg
expect_eq "$RC" 255 "agg without a name: status"
expect_sender_output "agg without a name" $'Errore\nSpecificare il nome del torneo\n'
expect_tree "" "agg without a name: nothing written"

in_case "missing-dir"
run_qzl_split save nodir
expect_eq "$RC" 255 "missing directory: status"
expect_sender_output "missing directory" $'Errore\nFile nodir/cmnd non creato\n' \
  "qzl: nessun torneo di nome nodir qui (nodir non esiste)"
expect_tree "" "missing directory: nothing written"

# No switch is parsed: '-q' is the tournament name, and the banner is printed.
in_case "switch-as-name"
run_qzl_split quit -q
expect_eq "$RC" 255 "switch as a name: status"
expect_sender_output "switch as a name" $'Errore\nFile -q/cmnd non creato\n' \
  "qzl: nessun torneo di nome -q qui (-q non esiste)"
expect_tree "" "switch as a name: nothing written"

# A file where the directory should be.
in_case "file-as-dir"
printf 'x\n' > torneo
run_qzl_split save torneo/
expect_eq "$RC" 255 "file as the directory: status"
expect_sender_output "file as the directory" $'Errore\nFile torneo/cmnd non creato\n' \
  "qzl: nessun torneo di nome torneo qui (torneo non e' una directory)"
expect_tree "torneo" "file as the directory: nothing written"

# --- a very long name: written when the directory exists, refused otherwise --
part=$(printf 'd%.0s' $(seq 1 99))
long="$part/$part/$part"                 # 299 characters
for exists in yes no; do
  in_case "long-$exists"
  [ $exists = yes ] && mkdir -p "$long"
  run_qzl_split save "$long"
  case "$RC" in
    0)
      expect_sender_output "long name ($exists)" $'Inviato comando save\n' "qzl: nessun torneo in corso in $long"
      expect_file_eq "$long/cmnd" $'save\n' "long name ($exists): command file"
      ;;
    255)
      expect_sender_output "long name ($exists)" "Errore"$'\n'"File $long/cmnd non creato"$'\n' \
        "qzl: nessun torneo di nome $long qui ($long non esiste)"
      [ -e "$long/cmnd" ] && fail "long name ($exists): refused but written"
      ;;
    *) fail "long name ($exists): status $RC" ;;
  esac
  [ $exists = no ] && expect_eq "$RC" 255 "long name without its directory: status"
done
# A single component longer than any file name the system allows.
in_case "long-component"
name=$(printf 'n%.0s' $(seq 1 300))
run_qzl_split quit "$name"
expect_eq "$RC" 255 "over-long component: status"
expect_sender_output "over-long component" "Errore"$'\n'"File $name/cmnd non creato"$'\n' \
  "qzl: $name/cmnd: File name too long"
expect_tree "" "over-long component: nothing written"

# --- a command sent before a start is not for it -----------------------------------
# A tournament plays here (held at its second run) when a command without
# a name is sent: a later start in the same directory leaves it for that
# tournament, which saves; the later one plays on to its end.
in_case pending
command_file torneo.rob 5 2 $(robots 5)
qzl_held_at 2 -q
first=$BG_PID
run_qzl_split save
expect_eq "$RC" 0 "pending command: sent"
expect_eq "$(cat "$STDERR_FILE")" "" "pending command: a tournament plays here"
"$QZL" -q -d=altro </dev/null >"$SCRATCH/out2" 2>"$SCRATCH/err2"
expect_eq "$?" 0 "pending command: the later start"
expect_exists altro.sco "pending command: the later start plays to its end"
expect_absent altro.dat "pending command: the later start is not saved"
expect_eq "$(cat cmnd 2>/dev/null)" save "pending command: left for the tournament it was sent to"
BG_PID=$first
gate_release all
bg_wait
expect_eq "$RC" 0 "pending command: the first tournament"
expect_exists torneo.dat "pending command: the first tournament is saved"

# With no tournament playing, the next start removes it, as always, and plays.
run_qzl_split -q
expect_eq "$RC" 0 "stale command: resumed"
expect_absent cmnd "stale command: removed by the next start"
expect_absent torneo.dat "stale command: the resumed tournament plays to its end"

finish
