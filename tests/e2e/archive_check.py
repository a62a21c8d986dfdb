"""Reads a results archive with Python's csv module, as its users do.

archive_check.py standings ARCHIVE WIN TIE NAME...
    The final results file that the archive's rows alone make for the robots
    NAME... (engine names in the tournament's order), ranked as the program
    ranks them: efficiencies in single precision, one rounding per
    operation, and the same exchange pass.
archive_check.py log ARCHIVE LOG
    Checks that the rows' log places, in row order, cover the log after its
    header without a gap, each holding a report that names the row's robots
    with the row's wins and ties in its last score block. A start that kept
    the log for the archive's rows put its own header in between, after a
    line that says so: the places skip it.
archive_check.py next-row ARCHIVE SAVEFILE
    Prints the row that the tournament of SAVEFILE writes for the first run
    after its save (no wins, no ties), as a run killed before its next
    checkpoint leaves it; the robots' fingerprints come from ARCHIVE.
archive_check.py sets ARCHIVE
    Checks the file (the header row, every row whole with its CR LF, no
    torn end) and prints, for each combination, how many complete sets of
    runs the archive holds for it: "NAMES COUNT", sorted.
archive_check.py all ARCHIVE LOG WIN TIE NAME...
    log, standings and sets in one start, for the tests that check a
    restart after each of many kills: each one's output under a line
    "== log", "== standings", "== sets", or "== NAME failed" and why.
"""
import contextlib
import csv
import io
import re
import struct
import sys
from collections import defaultdict

HEADER = ("time,mode,matches_per_run,matches_per_combination,entry,run,"
          "robot_1,source_1,wins_1,ties_1,robot_2,source_2,wins_2,ties_2,"
          "robot_3,source_3,wins_3,ties_3,robot_4,source_4,wins_4,ties_4,log_offset,log_length").split(",")


def rows(path):
    with open(path, newline="", encoding="latin-1") as f:
        reader = csv.reader(f)
        if next(reader) != HEADER:
            sys.exit(f"{path}: not headed by the header row")
        for row in reader:
            if len(row) != len(HEADER):
                sys.exit(f"{path}: a row of {len(row)} fields")
            yield dict(zip(HEADER, row))


def groups(row):
    for i in range(1, 5):
        if row[f"robot_{i}"]:
            yield row[f"robot_{i}"], row[f"source_{i}"], int(row[f"wins_{i}"]), int(row[f"ties_{i}"])


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def standings(path, win, tie, names):
    played, won, tied = defaultdict(int), defaultdict(int), defaultdict(int)
    for row in rows(path):
        for robot, _, wins, ties in groups(row):
            played[robot] += int(row["matches_per_run"])
            won[robot] += wins
            tied[robot] += ties
    eff = []
    for name in names:
        if played[name] == 0:
            eff.append(-1.0)
        elif win == 0:
            eff.append(0.0)
        else:
            eff.append(f32(f32(f32(f32(f32(tie * tied[name]) / win) + won[name]) * 100) / played[name]))
    order = list(range(len(names)))
    for a in range(len(names)):
        for b in range(a, len(names)):
            if eff[order[b]] > eff[order[a]]:
                order[a], order[b] = order[b], order[a]
    out = [" Risultati finali:", "Pos -   Robot - partite - vinte - patte - perse -    punti -   eff.%"]
    for pos, i in enumerate(order, 1):
        r = names[i]
        p, w, t = played[r], won[r], tied[r]
        if p == 0:
            out.append("%2d%14s" % (pos, r + " "))
        else:
            out.append("%2d%14s %5d   %6d   %5d   %5d   %8.0f    %6.2f"
                       % (pos, r + " ", p, w, t, p - w - t, win * w + tie * t, eff[i]))
    for r in played:
        if r not in names:
            out.append("not a robot of the tournament: " + r)
    print("\n".join(out))


def sets(path):
    data = open(path, "rb").read()
    if not data.endswith(b"\r\n"):
        sys.exit(f"{path}: does not end with a whole row")
    complete = defaultdict(int)
    open_sets = {}
    for row in rows(path):
        robots = tuple(sorted((name, source) for name, source, _, _ in groups(row)))
        runs = int(row["matches_per_combination"]) // int(row["matches_per_run"])
        entry, run = row["entry"], int(row["run"])
        if run == 1:
            open_sets[robots] = (entry, 1)
        elif open_sets.get(robots) == (entry, run - 1):
            open_sets[robots] = (entry, run)
        else:
            open_sets.pop(robots, None)
            continue
        if run == runs:
            complete[" ".join(name for name, _ in robots)] += 1
            del open_sets[robots]
    for key in sorted(complete):
        print(key, complete[key])


HEADER_AT = re.compile(rb"\n?(Log continuato:[^\n]*\n)?Torneo gestito da [^\n]*\nNumero incontri=\d+")
SCORE = re.compile(rb"(\S+): wins=(\d+) ties=(\d+)")


def after_header(log, at, first):
    match = HEADER_AT.match(log, at)
    if match is None or (first and match.group(1)):
        return None
    return match.end()


def check_scores(n, row, report):
    block = report.rsplit(b"Cumulative score:", 1)
    if len(block) < 2:
        return
    scores = {m.group(1).decode("latin-1"): (int(m.group(2)), int(m.group(3))) for m in SCORE.finditer(block[1])}
    for robot, _, wins, ties in groups(row):
        if robot in scores and scores[robot] != (wins, ties):
            sys.exit(f"row {n}: {robot} has {wins} {ties}, its report {scores[robot]}")


def log_places(path, log_path):
    log = open(log_path, "rb").read()
    at = after_header(log, 0, True)
    if at is None:
        sys.exit(f"{log_path}: no header")
    for n, row in enumerate(rows(path), 1):
        offset, length = int(row["log_offset"]), int(row["log_length"])
        if offset != at and after_header(log, at, False) == offset:
            at = offset
        if offset != at:
            sys.exit(f"row {n}: report at {offset}, the log has it at {at}")
        report = log[offset:offset + length]
        for robot, _, _, _ in groups(row):
            if robot.encode("latin-1") not in report:
                sys.exit(f"row {n}: {robot} not in its report")
        check_scores(n, row, report)
        at = offset + length
    if at != len(log) and after_header(log, at, False) != len(log):
        sys.exit(f"the rows cover the log up to {at} of {len(log)} bytes")


def next_row(path, save_path):
    lines = open(save_path, encoding="latin-1").read().split("\n")
    width = 2 if lines[0] == "1" else 4
    count = int(lines[1])
    robots = [name.rsplit("/", 1)[-1] for name in lines[3:3 + count]]
    left = int(lines[3 + count])
    first = [int(lines[4 + count + p]) for p in range(width)]
    done = int(lines[4 + count + left * width + 3 * count])
    sources = {}
    last = None
    for row in rows(path):
        last = row
        for robot, source, _, _ in groups(row):
            sources[robot] = source
    fields = [last["time"], last["mode"], last["matches_per_run"], last["matches_per_combination"], str(done + 1), "1"]
    for p in range(4):
        fields += ['"%s"' % robots[first[p]], sources[robots[first[p]]], "0", "0"] if p < width else ["", "", "", ""]
    sys.stdout.write(",".join(fields + ["", ""]) + "\r\n")


def all_checks(path, log_path, win, tie, names):
    checks = (("log", lambda: log_places(path, log_path)),
              ("standings", lambda: standings(path, win, tie, names)),
              ("sets", lambda: sets(path)))
    for name, check in checks:
        out = io.StringIO()
        try:
            with contextlib.redirect_stdout(out):
                check()
            print("== " + name)
        except SystemExit as stop:
            print(f"== {name} failed")
            out = io.StringIO(str(stop.code) + "\n")
        sys.stdout.write(out.getvalue())


if __name__ == "__main__":
    if sys.argv[1] == "all":
        all_checks(sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5]), sys.argv[6:])
    elif sys.argv[1] == "next-row":
        next_row(sys.argv[2], sys.argv[3])
    elif sys.argv[1] == "standings":
        standings(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), sys.argv[5:])
    elif sys.argv[1] == "log":
        log_places(sys.argv[2], sys.argv[3])
    else:
        sets(sys.argv[2])
