// The results page: HTML5 with its style and an inline SVG chart, written
// whole like the results file.
#include "results/page.h"

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "model/settings.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/records.h"
#include "results/archive.h"
#include "results/archive_rows.h"
#include "results/round_sums.h"
#include "results/standings.h"

namespace {
// value with that many decimals, as the results file writes them.
std::string fixed(double value, int decimals) {
  // snprintf cuts a text that does not fit instead of writing past the buffer. The number of
  // decimals comes from the argument: 62.5 with 2 gives 62.50. The decimal mark is that of the C
  // locale in force, and the SVG coordinates made here need a point.
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string two(double value) { return fixed(value, 2); }


// What a page shows: the tournament's settings and progress, and the
// standings of its refresh.
struct Shown {
  // A reference, so a Shown must not outlive the state it was made from; page_html makes one for
  // the length of its call.
  const TournamentState& t;
  Standings standings;
  std::int32_t c;
};

// The robot's engine name, for HTML.
std::string name_of(const Shown& shown, int robot) {
  // Without a blank find gives npos and substr takes the whole string. The cut comes before the
  // escaping, so it works on the name as stored.
  const std::string& srob = shown.t.srob[robot];
  return html_escape(srob.substr(0, srob.find(' ')));
}

// The length of the UTF-8 sequence at s[i] that HTML text may hold, or 0.
std::size_t text_sequence(const std::string& s, std::size_t i) {
  // A plain char may be signed, and bytes from 0x80 up would then compare as negative numbers.
  const auto byte = [&s](std::size_t at) { return static_cast<unsigned char>(s[at]); };
  const unsigned char c = byte(i);
  // One-byte characters: of the controls only tab and newline pass, so a carriage return or a 0x7f
  // gives 0.
  if (c < 0x80) return (c < 0x20 && c != '\t' && c != '\n') || c == 0x7f ? 0 : 1;
  // The first byte tells the length. A stray continuation byte gives 0, and so do 0xc0 and 0xc1,
  // which could only begin a needlessly long form of an ASCII character.
  std::size_t length = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 ? 2 : 0;
  // The length test against s.size() has to come before the loop, which reads the bytes that
  // follow; a sequence cut off by the end of the text gives 0.
  if (length == 0 || c > 0xf4 || i + length > s.size()) return 0;
  // The mask keeps the payload bits of the first byte, and each later byte adds six. For e2 82 ac
  // the code goes from 0x2 to 0x82 to 0x20ac, the euro sign.
  unsigned long code = c & (0xff >> (length + 1));
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xc0) != 0x80) return 0;
    code = code << 6 | (byte(i + k) & 0x3f);
  }
  // The smallest code that needs each length, indexed by length. The bytes e0 80 af decode to
  // 0x2f, below 0x800, and are refused as a longer spelling of a slash. Surrogates and codes past
  // 0x10ffff are refused with them.
  const unsigned long least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < least[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
  // C1 controls and noncharacters are no text either.
  if (code <= 0x9f || (code >= 0xfdd0 && code <= 0xfdef) || (code & 0xfffe) == 0xfffe) return 0;
  return length;
}

// The class names and ids here have to match those the section functions write, such as unito for
// a row not yet apart from the next, or confronti and grafico for whole sections.
const char* const kStyle =
    "body{font-family:'DejaVu Sans',Verdana,sans-serif;margin:1.5em auto;max-width:80em;padding:0 1em;"
    "color:#1d232b;background:#fff;line-height:1.4}"
    "h1{font-size:1.6em;margin:0 0 .2em}h2{font-size:1.2em;margin:1.6em 0 .5em;border-bottom:1px solid #ccd3dc}"
    ".stato{font-size:1.05em;margin:.2em 0}"
    "dl{display:grid;grid-template-columns:max-content auto;gap:.15em 1em;margin:0}dt{font-weight:bold}dd{margin:0}"
    "table{border-collapse:collapse;font-variant-numeric:tabular-nums}"
    "th,td{padding:.25em .6em;border-bottom:1px solid #e2e6eb;text-align:right;white-space:nowrap}"
    "th{background:#eef2f6}td.nome,th.nome{text-align:left}"
    "tr.unito td{background:#fff7e0}"
    ".largo{overflow-x:auto}"
    // The head-to-head scrolls sideways under its names; the chart shrinks
    // to a narrow screen.
    "#confronti .nome{position:sticky;left:0;z-index:1;box-shadow:inset -1px 0 #ccd3dc}"
    "#grafico svg{max-width:100%;height:auto}"
    "td.diag{background:#f3f3f3;color:#888;text-align:center}"
    ".nota{color:#4a5461;font-size:.92em;max-width:50em}"
    "footer{margin-top:2em;border-top:1px solid #ccd3dc;padding-top:.6em}"
    "@media print{body{max-width:none;margin:0;font-size:9pt}.largo{overflow:visible}}"
    "svg text{font-family:'DejaVu Sans',Verdana,sans-serif;font-size:12px;fill:#1d232b}";

struct Progress {
  long long entries_done = 0, entries_total = 0, matches_done = 0, matches_total = 0;
};

// Gives the entries and matches played and expected. An nr of 0 stands for a finished tournament,
// where everything is done: 40 entries in the pace and a bias of 60 give 100 of 100.
Progress progress_of(const PageView& view, const Shown& shown) {
  const TournamentState& t = shown.t;
  Progress p;
  if (view.nr == 0) {
    p.entries_total = static_cast<long long>(view.pace.entries) + t.bias;
    p.entries_done = p.entries_total;
  } else {
    const EntryProgress entries = entry_progress(shown.c, t.bias, view.nr);
    p.entries_done = entries.played;
    p.entries_total = entries.total;
  }
  // Each robot of a match has it in its own played count, so the sum holds every match entry_width
  // times: with four robots to a match, a sum of 400 is 100 matches.
  long long played = 0;
  for (int r = 0; r < t.numrob; ++r) played += shown.standings.data[r][kPlayed];
  p.matches_done = played / entry_width(t);
  p.matches_total = p.entries_total * matches_per_combination(t);
  return p;
}

// The division cuts, so 199 of 200 shows 99 % and 100 % appears only when nothing is left. A total
// of 0 gives no text, which also avoids dividing by zero.
std::string percent(long long done, long long total) {
  return total > 0 ? " (" + std::to_string(done * 100 / total) + " %)" : "";
}

// A tournament in rounds: the round, and how far its ranking is settled.
std::string rounds_rows(const PageView& view, const Shown& shown) {
  const TournamentState& t = shown.t;
  // When no number of rounds bounds the tournament this is not above 0, and the row names the
  // limit in hours instead.
  const long long most = most_rounds(t);
  std::string html = "<dt>Giro</dt><dd>" + std::to_string(t.round) +
                     (most > 0 ? " di " + std::to_string(most) + " al massimo"
                               : ", per " + std::to_string(t.hour_limit) + (t.hour_limit == 1 ? " ora" : " ore") +
                                     " al massimo") +
                     "; il torneo si ferma alla fine del giro in cui ogni robot &egrave; separato dal successivo al " +
                     std::to_string(t.settle) + " %</dd>";
  // The row on the closest pair needs statistics that agree with the standings and at least two
  // robots; otherwise only the round's row is shown.
  if (!view.stats || !view.stats->matches_standings || t.numrob < 2) return html;
  // Neighbours are taken in the order of the standings given here. The error named at the end of
  // the row is the complement of settle: a settle of 95 gives 5 %.
  const double least = least_separation(*view.stats, standings_order(shown.standings));
  return html + "<dt>Coppia vicina meno separata</dt><dd>al " + reached_text(least) +
         " %; alla fine di questo giro ogni coppia vicina deve esserlo al " +
         needed_text(static_cast<int>(t.round), t.settle, most_rounds(t)) + " % (la parte del " +
         std::to_string(100 - t.settle) + " % di errore che tocca a questo giro)</dd>";
}

std::string progress_section(const PageView& view, const Shown& shown) {
  const TournamentState& t = shown.t;
  const Progress p = progress_of(view, shown);
  std::string mode = t.f2f ? "Face2Face: due robot per incontro" : "quattro robot per incontro";
  mode += ", " + std::to_string(matches_per_combination(t)) + " partite per incontro";
  if (runs_per_combination(t) > 1) mode += ", una esecuzione del motore per partita";
  std::string html = "<section id=\"avanzamento\"><h2>Avanzamento</h2><dl>";
  html += "<dt>Modalit&agrave;</dt><dd>" + mode + "</dd>";
  html += "<dt>Punti</dt><dd>" + std::to_string(t.win) + " per una vittoria, " + std::to_string(t.pari) + " per un pareggio</dd>";
  html += "<dt>Incontri giocati</dt><dd>" + std::to_string(p.entries_done) + " su " + std::to_string(p.entries_total) +
          percent(p.entries_done, p.entries_total) + "</dd>";
  html += "<dt>Partite giocate</dt><dd>" + std::to_string(p.matches_done) + " su " + std::to_string(p.matches_total) +
          percent(p.matches_done, p.matches_total) + "</dd>";
  if (in_rounds(t)) html += rounds_rows(view, shown);
  // The pace belongs to a session still playing, so the last page has no time row.
  if (!view.ended)
    html += "<dt>Tempo</dt><dd>" +
            html_escape(pace_text(view.pace.seconds, view.pace.runs_done, view.pace.runs_total, runs_per_combination(t), in_rounds(t))) +
            "</dd>";
  return html + "</dl></section>\n";
}

std::string status_line(const PageView& view) {
  // Tested before ended, because the last page of a completed tournament is an ended one too and
  // would otherwise be called stopped.
  if (view.nr == 0) return "Torneo concluso.";
  if (view.ended) return "Torneo fermato prima della fine.";
  return "Torneo in corso.";
}

// Why the page has no intervals and no head-to-head, or nothing.
std::string missing_archive(const PageView& view) {
  // Without an archive the statistics can still come from the round sums, and then nothing is
  // missing. An empty result means that view.stats is set and agrees with the standings; page_html
  // relies on this before it dereferences the pointer.
  if (view.archive.empty() && view.stats && view.stats->matches_standings) return {};
  if (view.archive.empty())
    return "Gli intervalli al 95 % e i confronti diretti richiedono l'archivio dei risultati "
           "(-a=FILE o la riga A=FILE nel file di comando).";
  const std::string name = html_escape(view.archive);
  if (!view.stats) return "L'archivio dei risultati " + name + " non si legge: intervalli e confronti diretti non mostrati.";
  if (!view.stats->matches_standings)
    return "L'archivio dei risultati " + name + " non corrisponde alla classifica (" +
           std::to_string(view.stats->archive_matches) + " partite dei robot nell'archivio, " +
           std::to_string(view.stats->standings_matches) + " nella classifica): intervalli e confronti diretti non mostrati.";
  return {};
}

// One line of the ranking. The value of above means something only when apart_known is set; the
// last robot has no next one, so its flag stays false.
struct Ranked {
  int robot;
  bool played;
  Interval interval;
  bool apart_known = false;
  double above = 0;  // the probability that it is really ahead of the next robot
};

// How sure the order of two robots must be to call them apart, in per cent.
constexpr int kApart = 95;

// Whether a robot is apart from the next one, and at what confidence: the
// probability in whole per cent, never 100.
bool apart(const Ranked& row) { return row.apart_known && row.above * 100 >= kApart; }
// The cast cuts and does not round: 0.968 gives 96. The cap turns a probability of 1 into 99, so
// that the page does not claim certainty.
int apart_percent(const Ranked& row) { return std::min(99, static_cast<int>(row.above * 100)); }

// Lists the robots by rank and compares each with the one below it. With null stats only the order
// and the played flags are filled, so the same rows serve a page without intervals.
std::vector<Ranked> ranked(const PageStats* stats, const Shown& shown) {
  std::vector<Ranked> rows;
  const auto order = ranking(shown.standings);
  for (int p = 0; p < shown.t.numrob; ++p) {
    Ranked row{order[p], shown.standings.data[order[p]][kPlayed] > 0, {}};
    if (stats && row.played) row.interval = interval(stats->robots[row.robot]);
    rows.push_back(row);
  }
  // Written as p + 1 < size, since size() - 1 would wrap to a huge number when there are no rows.
  for (std::size_t p = 0; p + 1 < rows.size(); ++p) {
    if (!rows[p].interval.known || !rows[p + 1].interval.known) continue;
    rows[p].apart_known = true;
    // The comparison works on the difference of the two robots, not on whether their intervals
    // overlap, because they may share matches and their results then depend on each other.
    rows[p].above = probability_above(difference(*stats, rows[p].robot, rows[p + 1].robot));
  }
  return rows;
}

// The results file's title, without its blank, colon and line end.
std::string standings_title(Count nr, const Shown& shown) {
  // The title is trimmed first and escaped last, so the trimming sees the plain characters. It
  // must hold something other than blanks: substr throws when find_first_not_of finds nothing.
  std::string title = title_line(nr, entry_progress(shown.c, shown.t.bias, nr));
  while (!title.empty() && (title.back() == '\n' || title.back() == ':')) title.pop_back();
  return html_escape(title.substr(title.find_first_not_of(' ')));
}

// Writes the table in ranking order. The intervals flag adds two columns, and the header, the rows
// of robots that have played and the blank rows all have to follow it alike.
std::string standings_section(const PageView& view, const std::vector<Ranked>& rows, bool intervals,
                              const Shown& shown) {
  const TournamentState& t = shown.t;
  std::string html = "<section id=\"classifica\"><h2>Classifica</h2><p>" + standings_title(view.nr, shown) + "</p>";
  html += "<div class=\"largo\"><table><thead><tr><th>Pos</th><th class=\"nome\">Robot</th><th>partite</th>"
          "<th>vinte</th><th>patte</th><th>perse</th><th>punti</th><th>eff.%</th>";
  if (intervals) html += "<th>intervallo al 95 %</th><th class=\"nome\">rispetto al successivo</th>";
  html += "</tr></thead><tbody>\n";
  for (std::size_t p = 0; p < rows.size(); ++p) {
    const Ranked& row = rows[p];
    const auto& d = shown.standings.data[row.robot];
    // Only a pair that was compared and found too close is highlighted. A row with nothing to
    // compare, such as the last, stays plain.
    const bool joined = row.apart_known && !apart(row);
    html += joined ? "<tr class=\"unito\">" : "<tr>";
    html += "<td>" + std::to_string(static_cast<long long>(p) + 1) + "</td><td class=\"nome\">" + name_of(shown, row.robot) + "</td>";
    if (!row.played) {
      // The blank cells have to fill every column after the name: six figures, and two more with
      // intervals.
      html += intervals ? "<td></td><td></td><td></td><td></td><td></td><td></td><td></td><td></td></tr>\n"
                        : "<td></td><td></td><td></td><td></td><td></td><td></td></tr>\n";
      continue;
    }
    // With 3 for a win and 1 for a tie, 10 wins and 4 ties make 34 points. Losses are not read
    // from the table but derived: 20 played less 10 and 4 leaves 6.
    const double points = static_cast<double>(t.win) * d[kWon] + static_cast<double>(t.pari) * d[kTied];
    html += "<td>" + std::to_string(d[kPlayed]) + "</td><td>" + std::to_string(d[kWon]) + "</td><td>" + std::to_string(d[kTied]) + "</td><td>" +
            std::to_string(static_cast<long long>(d[kPlayed]) - d[kWon] - d[kTied]) + "</td><td>" + fixed(points, 0) +
            "</td><td>" + two(static_cast<double>(efficiency(shown.standings, row.robot))) + "</td>";
    if (intervals) {
      html += "<td>" + (row.interval.known ? two(row.interval.low) + " &ndash; " + two(row.interval.high) : "&mdash;") +
              "</td><td class=\"nome\">";
      // When there was no comparison the cell stays empty but is still written, which keeps the
      // columns aligned.
      if (row.apart_known)
        html += apart(row) ? "separato al " + std::to_string(apart_percent(row)) + " %" : "non ancora separato";
      html += "</td>";
    }
    html += "</tr>\n";
  }
  return html + "</tbody></table></div></section>\n";
}

// Horizontal bars of efficiency on a scale of 0 to 100, the intervals as
// whiskers.
std::string chart_section(const std::vector<Ranked>& rows, bool intervals, const Shown& shown) {
  // The drawing's measures in SVG units. The width comes to 150 + 500 + 70 = 720, and ten robots
  // make a height of 10 + 240 + 26 = 276.
  const int label = 150, scale = 500, right = 70, row_height = 24, top = 10, axis = 26;
  const int width = label + scale + right;
  const int height = top + row_height * static_cast<int>(rows.size()) + axis;
  // Maps an efficiency to its horizontal place: 0 is at 150.0, where the bars begin, 50 at 400.0
  // and 100 at 650.0.
  const auto x = [&](double e) { return fixed(label + scale * e / 100.0, 1); };
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) + "\" height=\"" +
                    std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(width) + " " + std::to_string(height) +
                    "\" role=\"img\"><title>Efficienza" + std::string(intervals ? " con l'intervallo al 95 %" : "") +
                    " di ogni robot</title>\n";
  const int bottom = top + row_height * static_cast<int>(rows.size());
  // Grid lines at 0, 25, 50, 75 and 100. They are written before the bars, and as SVG paints in
  // document order they lie behind them.
  for (int tick = 0; tick <= 100; tick += 25) {
    svg += "<line x1=\"" + x(tick) + "\" y1=\"" + std::to_string(top) + "\" x2=\"" + x(tick) + "\" y2=\"" + std::to_string(bottom) +
           "\" stroke=\"#d5dbe2\"/><text x=\"" + x(tick) + "\" y=\"" + std::to_string(bottom + 17) +
           "\" text-anchor=\"middle\">" + std::to_string(tick) + " %</text>\n";
  }
  for (std::size_t p = 0; p < rows.size(); ++p) {
    const Ranked& row = rows[p];
    const int y = top + row_height * static_cast<int>(p);
    const std::string mid = std::to_string(y + row_height / 2);
    svg += "<text x=\"" + std::to_string(label - 8) + "\" y=\"" + std::to_string(y + row_height / 2 + 4) + "\" text-anchor=\"end\">" +
           std::to_string(static_cast<long long>(p) + 1) + ". " + name_of(shown, row.robot) + "</text>";
    // A robot that has not played keeps its row and label but gets no bar, so the positions match
    // those of the table.
    if (!row.played) {
      svg += "\n";
      continue;
    }
    const double e = static_cast<double>(efficiency(shown.standings, row.robot));
    // The width is a length and not a place, so the label's offset is left out: 60 % gives 300.0.
    svg += "<rect x=\"" + std::to_string(label) + "\" y=\"" + std::to_string(y + 5) + "\" width=\"" + fixed(scale * e / 100.0, 1) +
           "\" height=\"" + std::to_string(row_height - 10) + "\" fill=\"#3b6fb6\"/>";
    // Where the figure beside the bar begins: the bar's end, or the top of the interval when there
    // is one, so that the whisker does not run through the text. With 60 and an upper end of 65
    // the text starts at 150 + 325 + 6 = 481.0.
    double end = e;
    if (intervals && row.interval.known) {
      const std::string low = x(row.interval.low), high = x(row.interval.high);
      // One path of three strokes: the line from low to high at the row's middle, then an upright
      // cap at each end.
      svg += "<path d=\"M" + low + " " + mid + "H" + high + "M" + low + " " + std::to_string(y + 6) + "V" + std::to_string(y + row_height - 6) +
             "M" + high + " " + std::to_string(y + 6) + "V" + std::to_string(y + row_height - 6) +
             "\" stroke=\"#1d232b\" stroke-width=\"1.5\" fill=\"none\"/>";
      end = row.interval.high;
    }
    svg += "<text x=\"" + fixed(label + scale * end / 100.0 + 6, 1) + "\" y=\"" + std::to_string(y + row_height / 2 + 4) +
           "\">" + two(e) + "</text>\n";
  }
  svg += "</svg>";
  std::string html = "<section id=\"grafico\"><h2>Efficienza</h2><div class=\"largo\">" + svg + "</div>";
  if (intervals) html += "<p class=\"nota\">I baffi sono gli intervalli al 95 %.</p>";
  return html + "</section>\n";
}

// A pair that has not met gives an empty cell, which in the branch with a percentage also avoids
// dividing by zero. Face to face, the losses are what wins and ties leave of the matches.
std::string pair_cell(const Pair& pair, bool f2f) {
  if (f2f) {
    if (pair.matches == 0) return "<td></td>";
    return "<td>" + std::to_string(pair.wins) + " / " + std::to_string(pair.ties) + " / " + std::to_string(pair.matches - pair.wins - pair.ties) +
           "</td>";
  }
  if (pair.both == 0) return "<td></td>";
  // Adding half of the divisor rounds to the nearest whole: 2 of 3 gives (200 + 1) / 3 = 67 and
  // not 66.
  return "<td>" + std::to_string((pair.more * 100 + pair.both / 2) / pair.both) + " % (" + std::to_string(pair.more) + " su " +
         std::to_string(pair.both) + ")</td>";
}

// Needs statistics that agree with the standings. Rows and columns follow the ranking, while
// stats.pairs is indexed by robot, so both indices go through rows.
std::string head_to_head_section(const std::vector<Ranked>& rows, const PageStats& stats, const Shown& shown) {
  const bool f2f = shown.t.f2f;
  std::string html = "<section id=\"confronti\"><h2>Confronti diretti</h2><p class=\"nota\">";
  html += f2f ? "In ogni casella: vinte / patte / perse del robot della riga contro il robot della colonna "
                   "(le colonne sono numerate come le posizioni in classifica)."
                 : "In ogni casella: quante volte, nelle esecuzioni del motore in cui hanno giocato entrambi, "
                   "il robot della riga ha finito con pi&ugrave; punti del robot della colonna (le colonne sono "
                   "numerate come le posizioni in classifica).";
  html += "</p><div class=\"largo\"><table><thead><tr><th class=\"nome\">Robot</th>";
  // The columns carry only the position, with the name in the title attribute; this works because
  // html_escape also replaces quotes.
  for (std::size_t c = 0; c < rows.size(); ++c)
    html += "<th title=\"" + name_of(shown, rows[c].robot) + "\">" + std::to_string(static_cast<long long>(c) + 1) + "</th>";
  html += "</tr></thead><tbody>\n";
  for (std::size_t r = 0; r < rows.size(); ++r) {
    html += "<tr><th class=\"nome\">" + std::to_string(static_cast<long long>(r) + 1) + ". " + name_of(shown, rows[r].robot) + "</th>";
    for (std::size_t c = 0; c < rows.size(); ++c)
      html += r == c ? "<td class=\"diag\">&mdash;</td>" : pair_cell(stats.pairs[rows[r].robot][rows[c].robot], f2f);
    html += "</tr>\n";
  }
  return html + "</tbody></table></div></section>\n";
}

// This text is HTML already and goes into the page unescaped. It repeats the 95 % of kApart in
// words, so a change of that limit has to be made here as well.
const char* const kMethod =
    "Intervallo al 95 %: dove cadrebbe l'efficienza del robot se lo stesso torneo (gli stessi incontri, "
    "le stesse partite per incontro) si giocasse di nuovo. Conta solo il caso: la variazione tra le "
    "partite di ciascun incontro (vinte, patte e perse in tutte le esecuzioni del motore di "
    "quell'incontro), sommata sugli incontri; che il robot trovi avversari diversi in incontri diversi "
    "&egrave; del calendario, uguale a ogni ripetizione, e non aggiunge nulla. Un incontro di una sola "
    "partita non mostra una variazione propria: l&agrave; si prende ogni partita del robot come "
    "estratta dai suoi risultati di tutto il torneo (con una vittoria e una sconfitta in pi&ugrave;), e questo modello pesa anche accanto a ogni altro "
    "incontro, come una partita in pi&ugrave;. L'intervallo &egrave; l'efficienza pi&ugrave; o meno t volte la "
    "deviazione standard che ne risulta, con t il quantile al 97,5 % della t di Student (gradi di "
    "libert&agrave; di Satterthwaite), ristretto a 0&ndash;100; con il quadruplo delle partite si dimezza. "
    "&laquo;Separato al N %&raquo;: con probabilit&agrave; N % (almeno 95 %) l'efficienza attesa del robot "
    "&egrave; sopra quella del successivo in classifica, contando che i due giocano le stesse partite "
    "(la vittoria dell'uno &egrave; la sconfitta dell'altro); altrimenti &laquo;non ancora separato&raquo;: "
    "l'ordine dei due pu&ograve; ancora essere dovuto al caso.";
}  // namespace

// Makes any bytes fit for HTML text and for quoted attributes. What is not valid text becomes a
// replacement character byte by byte: a euro sign cut after its second byte gives two of them, and
// reading goes on at the next byte.
std::string html_escape(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = text_sequence(text, i);
    if (length == 0) {
      out += "&#xFFFD;";
      ++i;
      continue;
    }
    // The characters replaced here are single bytes. A longer sequence starts at 0xc2 or above,
    // matches no case and is copied whole.
    switch (text[i]) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out.append(text, i, length);
    }
    i += length;
  }
  return out;
}

std::string page_html(const PageView& view, const TournamentState& t, std::int32_t c, const ScoreTable& data) {
  // Standings is built once from the score table passed in, so every section of the page shows the
  // same figures.
  const Shown shown{t, Standings{data, t.numrob, {t.win, t.pari}, t.srob}, c};
  const std::string name = html_escape(t.dirstring);
  const std::string missing = missing_archive(view);
  // The one switch for intervals, head-to-head and the note on the method. It is also true for a
  // tournament in rounds whose figures come from the round sums, and it guarantees that view.stats
  // can be dereferenced below.
  const bool from_archive = missing.empty();
  // Statistics that do not agree with the standings are withheld here, so the ranking shows no
  // interval drawn from them.
  const std::vector<Ranked> rows = ranked(from_archive ? view.stats : nullptr, shown);
  // The policy in the head lets the page use inline styles and load nothing else, so a script or
  // an outside image added to it would be blocked by the browser.
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"it\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'\">\n"
      "<title>Torneo " + name + ": risultati</title>\n<style>" + kStyle + "</style>\n</head>\n<body>\n";
  html += "<header><h1>Torneo " + name + "</h1><p class=\"stato\">" + status_line(view) + "</p></header>\n";
  html += "<main>\n" + progress_section(view, shown);
  html += standings_section(view, rows, from_archive, shown);
  if (!from_archive) html += "<p class=\"nota\">" + missing + "</p>\n";
  html += chart_section(rows, from_archive, shown);
  if (from_archive) html += head_to_head_section(rows, *view.stats, shown);
  html += "</main>\n<footer>";
  if (from_archive) html += "<p class=\"nota\">" + std::string(kMethod) + "</p>";
  html += "<p>Ultimo aggiornamento: " + html_escape(view.updated) + " &middot; " + html_escape(t.versio) + " (" +
          build::program + ")</p></footer>\n</body>\n</html>\n";
  return html;
}

namespace {
// The local time for the footer, or a dash when it cannot be had. When strftime returns 0 the
// buffer's content is unspecified, so it must not be used.
std::string now_text() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  char text[64];
  if (now == static_cast<std::time_t>(-1) || !platform::local_time(now, local) ||
      std::strftime(text, sizeof text, "%d/%m/%Y %H:%M:%S", &local) == 0)
    return "-";
  return text;
}

// The least time between two pages of a running tournament; refreshes that come sooner are held
// back as due.
constexpr auto kPageInterval = std::chrono::seconds(1);
}  // namespace

std::optional<Failure> check_page_file(const std::string& path) {
  // An empty path means that no page is wanted and passes. The failure's cause is read from errno
  // directly after the check.
  if (path.empty() || platform::writable(path)) return std::nullopt;
  return Failure{"Errore nella scrittura della pagina dei risultati\n", path + ": " + std::strerror(errno)};
}

// Reads errno, so it has to be called straight after put has returned false.
Failure ResultsPage::failed() const {
  return {"Errore nella scrittura della pagina dei risultati\n", path_ + ": " + std::strerror(errno)};
}

// Begins a page from a fresh tally. What was already read of the archive is counted first, and
// archived then adds the new rows, so the page covers both.
void ResultsPage::start(std::string path, std::string archive, std::optional<ArchiveRead> read, bool every_set,
                        Int limrob) {
  path_ = std::move(path);
  archive_ = std::move(archive);
  tally_ = ArchiveTally{};
  // A tournament in rounds counts every round the archive holds.
  tally_.every_set = every_set;
  tally_.limrob = limrob;
  // Only the scan is moved out of read, so its terms can still be used in the same call. Without a
  // page there is nothing to count for.
  if (read && !path_.empty()) continue_tally(tally_, std::move(read->scan), read->terms);
  // With no page written and none due, the first refresh writes at once, whatever the interval.
  written_ = false;
  due_.reset();
}

void ResultsPage::archived(std::string_view rows) {
  // Rows count only when there is both a page to show them and an archive they belong to.
  if (!path_.empty() && !archive_.empty() && !rows.empty()) feed_tally(tally_, rows);
}

// What the archive (or in rounds without one, the runs counted) gives the
// page with the score table data; none when the archive cannot be read.
std::optional<PageStats> ResultsPage::stats_now(const TournamentState& t, const ScoreTable& data,
                                                const RoundSums& rounds) const {
  const Standings standings{data, t.numrob, {t.win, t.pari}, t.srob};
  // In rounds the runs counted give the same figures.
  if (archive_.empty()) {
    if (in_rounds(t)) return round_stats(rounds, entry_width(t), standings);
    return std::nullopt;
  }
  // A tally that could not be read gives no statistics, and missing_archive turns that into the
  // note on the page.
  if (!tally_.readable) return std::nullopt;
  return tally_stats(tally_, standings);
}

// False with errno set when the page cannot be written.
bool ResultsPage::put(const TournamentState& t, const PageMoment& moment, bool ended, const PageStats* stats,
                      const SessionPace& pace) {
  // The view borrows stats by pointer for this one call. When the write fails the function returns
  // before written_, at_ and due_ are touched.
  PageView view;
  view.nr = moment.nr;
  view.ended = ended;
  view.pace = pace;
  view.updated = now_text();
  view.archive = archive_;
  view.stats = stats;
  // Made again at the next refresh: only the end's page must be on the disk.
  if (!write_output(path_, page_html(view, t, moment.c, moment.data),
                    ended ? platform::Sync::disk : platform::Sync::lazy))
    return false;
  written_ = true;
  // The interval to the next page runs from the end of this write. The page just written is also
  // newer than a waiting one, which is dropped.
  at_ = now_();
  due_.reset();
  return true;
}

std::optional<Failure> ResultsPage::refresh(const TournamentState& t, const PageMoment& moment, bool ended,
                                            const RoundSums& rounds, const SessionPace& pace) {
  if (path_.empty()) return std::nullopt;
  // The runs a tournament in rounds counts without an archive are not kept
  // as a refresh saw them: its pages are never left due.
  const bool deferrable = !(in_rounds(t) && archive_.empty());
  // Taken before the decision to wait, since the tally goes on growing with later runs and a page
  // written afterwards must show the figures of its own moment.
  std::optional<PageStats> stats = stats_now(t, moment.data, rounds);
  // With a page written at 10.0 s, a refresh at 10.4 s waits, one at 10.7 s takes its place, and
  // from 11.0 s write_due may write it. The last page of all does not wait.
  if (!ended && deferrable && written_ && now_() - at_ < kPageInterval) {
    due_ = Due{moment, std::move(stats)};
    return std::nullopt;
  }
  if (!put(t, moment, ended, stats ? &*stats : nullptr, pace)) return failed();
  return std::nullopt;
}

// Gives -1 when no page waits, 0 when one can be written now, and otherwise the milliseconds still
// to wait.
int ResultsPage::due_ms() const {
  if (!due_) return -1;
  // Rounded up, as 0.3 ms cut to 0 would let the page out before its interval is over. A time
  // already past gives 0 and not a negative number, which would read as nothing waiting.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(at_ + kPageInterval - now_());
  return static_cast<int>(std::max<long long>(0, left.count()));
}

std::optional<Failure> ResultsPage::write_due(const TournamentState& t, const SessionPace& pace) {
  // Leaves both when nothing waits (-1) and when it is too early, so past this line due_ holds a
  // value.
  if (due_ms() != 0) return std::nullopt;
  // Moved into a local first, because put resets due_ when it succeeds, while its arguments still
  // refer to the moment and its statistics.
  const Due due = std::move(*due_);
  // The standings are those of the held moment, but the pace and the time of update are of now. It
  // is never an ended page, since refresh writes those at once.
  if (!put(t, due.moment, false, due.stats ? &*due.stats : nullptr, pace)) return failed();
  return std::nullopt;
}
