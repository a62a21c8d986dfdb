# Helpers of the results page's tests: the page in headless Chromium, its
# text, and what its rows must say. Sourced after lib.sh; skips the test
# without chromium, pdftotext or tidy (scripts/install-deps.sh installs them).
for tool in chromium pdftotext tidy; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is not installed (scripts/install-deps.sh installs it): skipping" >&2
    exit 77
  fi
done

ARTIFACTS=${PAGE_ARTIFACTS:-$SCRATCH/artifacts}
mkdir -p "$ARTIFACTS"

# --- the browser --------------------------------------------------------------
# browser PAGE SWITCH...: headless Chromium on the page file PAGE; what it
# prints in $SCRATCH/captured/browser.out. A console message fails the check.
browser() {
  local page=$1 rc=0
  shift
  timeout 120 chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --no-first-run \
    --user-data-dir="$SCRATCH/chromium" --enable-logging=stderr --v=0 "$@" "file://$page" \
    >"$SCRATCH/captured/browser.out" 2>"$SCRATCH/captured/browser.err" || rc=$?
  [ "$rc" = 0 ] || fail "chromium on $page: status $rc"
  if grep -q ':CONSOLE' "$SCRATCH/captured/browser.err"; then
    fail "$page: the console says: $(grep ':CONSOLE' "$SCRATCH/captured/browser.err")"
  fi
}

# page_text PAGE: the page's text as the browser lays it out.
page_text() {
  rm -f "$SCRATCH/captured/page.pdf"
  browser "$1" --no-pdf-header-footer --print-to-pdf="$SCRATCH/captured/page.pdf"
  pdftotext -layout "$SCRATCH/captured/page.pdf" -
}

# page_dom PAGE: the document as the browser parsed it.
page_dom() {
  browser "$1" --dump-dom
  cat "$SCRATCH/captured/browser.out"
}

# screenshot PAGE NAME [HEIGHT]: the page in a window 1000 pixels wide,
# kept as $ARTIFACTS/NAME.png.
screenshot() {
  rm -f "$ARTIFACTS/$2.png"
  browser "$1" --window-size=1000,"${3:-1500}" --screenshot="$ARTIFACTS/$2.png"
  [ -s "$ARTIFACTS/$2.png" ] || fail "no screenshot $2.png"
}

# squeezed TEXT: TEXT with each run of blanks made one blank.
squeezed() { printf '%s\n' "$1" | tr -s ' '; }

# valid_html FILE WHAT: tidy finds neither an error nor a warning.
valid_html() {
  local out
  out=$(tidy -q -e "$1" 2>&1) || fail "$2: tidy: $out"
}

# --- pages and results files --------------------------------------------------
# expect_standings TEXT RESULTS WHAT: every row of the results file is a
# row of the page's text: position, name, played, wins, ties, losses,
# points and efficiency, as the results file writes them.
expect_standings() {
  local diff
  diff=$(awk -v text="$1" 'BEGIN { n = split(text, lines, "\n")
      for (i = 1; i <= n; i++) { split(lines[i], f, " "); if (f[1] ~ /^[0-9]+$/) row[f[1] " " f[2]] = lines[i] } }
    NR > 2 && NF >= 8 {
      split(row[$1 " " $2], f, " ")
      for (i = 1; i <= 8; i++) if (f[i] != $i) { print "row " $1 ": [" $0 "] on the page: [" row[$1 " " $2] "]"; break }
    }' "$2")
  [ -z "$diff" ] || fail "$3: $diff"
  [ "$(awk 'NR > 2 && NF >= 8' "$2" | wc -l)" -gt 0 ] || fail "$3: no rows in $2"
}

# interval_widths TEXT: the width of each row's interval, a line each.
interval_widths() {
  printf '%s\n' "$1" | awk '$1 ~ /^[0-9]+$/ && $10 == "–" { print $11 - $9 }'
}

# expect_separation TEXT WHAT: every robot but the last says how it stands
# against the next one, "separato al N %" (N from 95 to 99) or "non ancora
# separato"; the last says nothing. SEPARATED: how many are apart.
expect_separation() {
  local wrong
  wrong=$(printf '%s\n' "$1" | awk '$1 ~ /^[0-9]+$/ && $10 == "–" {
      n++; mark[n] = $12; for (k = 13; k <= NF; k++) mark[n] = mark[n] " " $k }
    END { for (i = 1; i < n; i++)
        if (mark[i] !~ /^separato al 9[5-9] %$/ && mark[i] != "non ancora separato") print "row " i ": " mark[i]
      if (n && mark[n] != "") print "last row: " mark[n] }')
  [ -z "$wrong" ] || fail "$2: separation marked wrong at $wrong"
  SEPARATED=$(printf '%s\n' "$1" | grep -c "separato al")
}

