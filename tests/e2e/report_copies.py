"""Counts the reports of a log that are byte for byte copies of an earlier
report of the same combination (the same robots, in any order): prints the
number of reports and the number of copies. A match that ran to the cycle
limit with no survivor hit reads the same from any seed, so such a report
is no copy."""
import re
import sys

text = open(sys.argv[1], encoding="latin-1").read().replace("\r\n", "\n")
# A report starts at its first match (or at the banner before it) and runs
# to the next one.
starts = [m.start() for m in re.finditer(r"(?m)^(Match play starting\.\n\n)?Match +1:", text)]
reports = [text[a:b] for a, b in zip(starts, starts[1:] + [len(text)])]
seen = set()
copies = 0
for report in reports:
    body = report.strip()
    names = tuple(sorted(set(re.findall(r"\(\d\)\s*(\S+?):\s*wins=", body))))
    if re.search(r"cycles = 200010:", body) and not re.search(r"damage=% *[1-9]", body):
        continue
    if (names, body) in seen:
        copies += 1
    seen.add((names, body))
print(len(reports), copies)
