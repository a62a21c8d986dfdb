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

#include "core/fatal.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/records.h"
#include "results/archive.h"
#include "results/archive_rows.h"
#include "results/report.h"
#include "results/round_sums.h"
#include "results/standings.h"

namespace {
// value with that many decimals, as the results file writes them.
std::string fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string two(double value) { return fixed(value, 2); }


// The robot's engine name, for HTML.
std::string name_of(int robot) { return html_escape(engine_name(robot)); }

// The length of the UTF-8 sequence at s[i] that HTML text may hold, or 0.
std::size_t text_sequence(const std::string& s, std::size_t i) {
  const auto byte = [&s](std::size_t at) { return static_cast<unsigned char>(s[at]); };
  const unsigned char c = byte(i);
  if (c < 0x80) return (c < 0x20 && c != '\t' && c != '\n') || c == 0x7f ? 0 : 1;
  std::size_t length = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 ? 2 : 0;
  if (length == 0 || c > 0xf4 || i + length > s.size()) return 0;
  unsigned long code = c & (0xff >> (length + 1));
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xc0) != 0x80) return 0;
    code = code << 6 | (byte(i + k) & 0x3f);
  }
  const unsigned long least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < least[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
  // C1 controls and noncharacters are no text either.
  if (code <= 0x9f || (code >= 0xfdd0 && code <= 0xfdef) || (code & 0xfffe) == 0xfffe) return 0;
  return length;
}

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

Progress progress_of(const PageView& view) {
  Progress p;
  if (view.nr == 0) {
    p.entries_total = static_cast<long long>(view.pace.entries) + ts.bias;
    p.entries_done = p.entries_total;
  } else {
    const EntryProgress entries = entry_progress(view.nr);
    p.entries_done = entries.played;
    p.entries_total = entries.total;
  }
  long long played = 0;
  for (int r = 0; r < ts.numrob; ++r) played += ts.data[r][kPlayed];
  p.matches_done = played / entry_width();
  p.matches_total = p.entries_total * ts.numinc * ts.rep;
  return p;
}

std::string percent(long long done, long long total) {
  return total > 0 ? " (" + std::to_string(done * 100 / total) + " %)" : "";
}

// A tournament in rounds: the round, and how far its ranking is settled.
std::string rounds_rows(const PageView& view) {
  const long long most = most_rounds();
  std::string html = "<dt>Giro</dt><dd>" + std::to_string(ts.round) +
                     (most > 0 ? " di " + std::to_string(most) + " al massimo"
                               : ", per " + std::to_string(ts.hour_limit) + (ts.hour_limit == 1 ? " ora" : " ore") +
                                     " al massimo") +
                     "; il torneo si ferma alla fine del giro in cui ogni robot &egrave; separato dal successivo al " +
                     std::to_string(ts.settle) + " %</dd>";
  if (!view.stats || !view.stats->matches_standings || ts.numrob < 2) return html;
  const double least = least_separation(*view.stats, standings_order());
  return html + "<dt>Coppia vicina meno separata</dt><dd>al " + reached_text(least) +
         " %; alla fine di questo giro ogni coppia vicina deve esserlo al " + needed_text(static_cast<int>(ts.round)) +
         " % (la parte del " + std::to_string(100 - ts.settle) + " % di errore che tocca a questo giro)</dd>";
}

std::string progress_section(const PageView& view) {
  const Progress p = progress_of(view);
  std::string mode = ts.f2f ? "Face2Face: due robot per incontro" : "quattro robot per incontro";
  mode += ", " + std::to_string(static_cast<long long>(ts.numinc) * ts.rep) + " partite per incontro";
  if (ts.rep > 1) mode += ", una esecuzione del motore per partita";
  std::string html = "<section id=\"avanzamento\"><h2>Avanzamento</h2><dl>";
  html += "<dt>Modalit&agrave;</dt><dd>" + mode + "</dd>";
  html += "<dt>Punti</dt><dd>" + std::to_string(ts.win) + " per una vittoria, " + std::to_string(ts.pari) + " per un pareggio</dd>";
  html += "<dt>Incontri giocati</dt><dd>" + std::to_string(p.entries_done) + " su " + std::to_string(p.entries_total) +
          percent(p.entries_done, p.entries_total) + "</dd>";
  html += "<dt>Partite giocate</dt><dd>" + std::to_string(p.matches_done) + " su " + std::to_string(p.matches_total) +
          percent(p.matches_done, p.matches_total) + "</dd>";
  if (in_rounds()) html += rounds_rows(view);
  if (!view.ended)
    html += "<dt>Tempo</dt><dd>" +
            html_escape(pace_text(view.pace.seconds, view.pace.runs_done, view.pace.runs_total, ts.rep)) + "</dd>";
  return html + "</dl></section>\n";
}

std::string status_line(const PageView& view) {
  if (view.nr == 0) return "Torneo concluso.";
  if (view.ended) return "Torneo fermato prima della fine.";
  return "Torneo in corso.";
}

// Why the page has no intervals and no head-to-head, or nothing.
std::string missing_archive(const PageView& view) {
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
int apart_percent(const Ranked& row) { return std::min(99, static_cast<int>(row.above * 100)); }

std::vector<Ranked> ranked(const PageStats* stats) {
  std::vector<Ranked> rows;
  const auto order = ranking();
  for (int p = 0; p < ts.numrob; ++p) {
    Ranked row{order[p], ts.data[order[p]][kPlayed] > 0, {}};
    if (stats && row.played) row.interval = interval(stats->robots[row.robot]);
    rows.push_back(row);
  }
  for (std::size_t p = 0; p + 1 < rows.size(); ++p) {
    if (!rows[p].interval.known || !rows[p + 1].interval.known) continue;
    rows[p].apart_known = true;
    rows[p].above = probability_above(difference(*stats, rows[p].robot, rows[p + 1].robot));
  }
  return rows;
}

// The results file's title, without its blank, colon and line end.
std::string standings_title(Count nr) {
  std::string title = title_line(nr);
  while (!title.empty() && (title.back() == '\n' || title.back() == ':')) title.pop_back();
  return html_escape(title.substr(title.find_first_not_of(' ')));
}

std::string standings_section(const PageView& view, const std::vector<Ranked>& rows, bool intervals) {
  std::string html = "<section id=\"classifica\"><h2>Classifica</h2><p>" + standings_title(view.nr) + "</p>";
  html += "<div class=\"largo\"><table><thead><tr><th>Pos</th><th class=\"nome\">Robot</th><th>partite</th>"
          "<th>vinte</th><th>patte</th><th>perse</th><th>punti</th><th>eff.%</th>";
  if (intervals) html += "<th>intervallo al 95 %</th><th class=\"nome\">rispetto al successivo</th>";
  html += "</tr></thead><tbody>\n";
  for (std::size_t p = 0; p < rows.size(); ++p) {
    const Ranked& row = rows[p];
    const auto& d = ts.data[row.robot];
    const bool joined = row.apart_known && !apart(row);
    html += joined ? "<tr class=\"unito\">" : "<tr>";
    html += "<td>" + std::to_string(static_cast<long long>(p) + 1) + "</td><td class=\"nome\">" + name_of(row.robot) + "</td>";
    if (!row.played) {
      html += intervals ? "<td></td><td></td><td></td><td></td><td></td><td></td><td></td><td></td></tr>\n"
                        : "<td></td><td></td><td></td><td></td><td></td><td></td></tr>\n";
      continue;
    }
    const double points = static_cast<double>(ts.win) * d[kWon] + static_cast<double>(ts.pari) * d[kTied];
    html += "<td>" + std::to_string(d[kPlayed]) + "</td><td>" + std::to_string(d[kWon]) + "</td><td>" + std::to_string(d[kTied]) + "</td><td>" +
            std::to_string(static_cast<long long>(d[kPlayed]) - d[kWon] - d[kTied]) + "</td><td>" + fixed(points, 0) +
            "</td><td>" + two(static_cast<double>(efficiency(row.robot))) + "</td>";
    if (intervals) {
      html += "<td>" + (row.interval.known ? two(row.interval.low) + " &ndash; " + two(row.interval.high) : "&mdash;") +
              "</td><td class=\"nome\">";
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
std::string chart_section(const std::vector<Ranked>& rows, bool intervals) {
  const int label = 150, scale = 500, right = 70, row_height = 24, top = 10, axis = 26;
  const int width = label + scale + right;
  const int height = top + row_height * static_cast<int>(rows.size()) + axis;
  const auto x = [&](double e) { return fixed(label + scale * e / 100.0, 1); };
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) + "\" height=\"" +
                    std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(width) + " " + std::to_string(height) +
                    "\" role=\"img\"><title>Efficienza" + std::string(intervals ? " con l'intervallo al 95 %" : "") +
                    " di ogni robot</title>\n";
  const int bottom = top + row_height * static_cast<int>(rows.size());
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
           std::to_string(static_cast<long long>(p) + 1) + ". " + name_of(row.robot) + "</text>";
    if (!row.played) {
      svg += "\n";
      continue;
    }
    const double e = static_cast<double>(efficiency(row.robot));
    svg += "<rect x=\"" + std::to_string(label) + "\" y=\"" + std::to_string(y + 5) + "\" width=\"" + fixed(scale * e / 100.0, 1) +
           "\" height=\"" + std::to_string(row_height - 10) + "\" fill=\"#3b6fb6\"/>";
    double end = e;
    if (intervals && row.interval.known) {
      const std::string low = x(row.interval.low), high = x(row.interval.high);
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

std::string pair_cell(const Pair& pair) {
  if (ts.f2f) {
    if (pair.matches == 0) return "<td></td>";
    return "<td>" + std::to_string(pair.wins) + " / " + std::to_string(pair.ties) + " / " + std::to_string(pair.matches - pair.wins - pair.ties) +
           "</td>";
  }
  if (pair.both == 0) return "<td></td>";
  return "<td>" + std::to_string((pair.more * 100 + pair.both / 2) / pair.both) + " % (" + std::to_string(pair.more) + " su " +
         std::to_string(pair.both) + ")</td>";
}

std::string head_to_head_section(const std::vector<Ranked>& rows, const PageStats& stats) {
  std::string html = "<section id=\"confronti\"><h2>Confronti diretti</h2><p class=\"nota\">";
  html += ts.f2f ? "In ogni casella: vinte / patte / perse del robot della riga contro il robot della colonna "
                   "(le colonne sono numerate come le posizioni in classifica)."
                 : "In ogni casella: quante volte, nelle esecuzioni del motore in cui hanno giocato entrambi, "
                   "il robot della riga ha finito con pi&ugrave; punti del robot della colonna (le colonne sono "
                   "numerate come le posizioni in classifica).";
  html += "</p><div class=\"largo\"><table><thead><tr><th class=\"nome\">Robot</th>";
  for (std::size_t c = 0; c < rows.size(); ++c)
    html += "<th title=\"" + name_of(rows[c].robot) + "\">" + std::to_string(static_cast<long long>(c) + 1) + "</th>";
  html += "</tr></thead><tbody>\n";
  for (std::size_t r = 0; r < rows.size(); ++r) {
    html += "<tr><th class=\"nome\">" + std::to_string(static_cast<long long>(r) + 1) + ". " + name_of(rows[r].robot) + "</th>";
    for (std::size_t c = 0; c < rows.size(); ++c)
      html += r == c ? "<td class=\"diag\">&mdash;</td>" : pair_cell(stats.pairs[rows[r].robot][rows[c].robot]);
    html += "</tr>\n";
  }
  return html + "</tbody></table></div></section>\n";
}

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

std::string html_escape(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = text_sequence(text, i);
    if (length == 0) {
      out += "&#xFFFD;";
      ++i;
      continue;
    }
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

std::string page_html(const PageView& view) {
  const std::string name = html_escape(ts.dirstring);
  const std::string missing = missing_archive(view);
  const bool from_archive = missing.empty();
  const std::vector<Ranked> rows = ranked(from_archive ? view.stats : nullptr);
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"it\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'\">\n"
      "<title>Torneo " + name + ": risultati</title>\n<style>" + kStyle + "</style>\n</head>\n<body>\n";
  html += "<header><h1>Torneo " + name + "</h1><p class=\"stato\">" + status_line(view) + "</p></header>\n";
  html += "<main>\n" + progress_section(view);
  html += standings_section(view, rows, from_archive);
  if (!from_archive) html += "<p class=\"nota\">" + missing + "</p>\n";
  html += chart_section(rows, from_archive);
  if (from_archive) html += head_to_head_section(rows, *view.stats);
  html += "</main>\n<footer>";
  if (from_archive) html += "<p class=\"nota\">" + std::string(kMethod) + "</p>";
  html += "<p>Ultimo aggiornamento: " + html_escape(view.updated) + " &middot; " + html_escape(ts.versio) + " (" +
          build::program + ")</p></footer>\n</body>\n</html>\n";
  return html;
}

namespace {
ArchiveTally tally;

std::string now_text() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  char text[64];
  if (now == static_cast<std::time_t>(-1) || !platform::local_time(now, local) ||
      std::strftime(text, sizeof text, "%d/%m/%Y %H:%M:%S", &local) == 0)
    return "-";
  return text;
}

// The fingerprints of the robots' sources, which this tournament's rows
// carry; none when one cannot be read.
std::vector<std::string> robot_sources() {
  std::vector<std::string> sources;
  for (int r = 0; r < ts.numrob; ++r) {
    auto source = source_fingerprint(r);
    if (!source) return {};
    sources.push_back(std::move(*source));
  }
  return sources;
}

[[noreturn]] void page_failed() {
  fatal("Errore nella scrittura della pagina dei risultati\n", ts.pagefile + ": " + std::strerror(errno));
}
}  // namespace

namespace {
using Clock = std::chrono::steady_clock;
constexpr auto kPageInterval = std::chrono::seconds(1);

// A refresh whose page is left due: what the page shows of it, the
// standings and the archive's rows as they were then, since the next
// entry may have counted some already when it is written.
struct DuePage {
  Count nr = 0;
  std::int32_t c = 0;
  decltype(ts.data) data{};
  long long archive_bytes = -1;
};

// The last page written, and the page due.
struct PageClock {
  bool written = false;
  Clock::time_point at;
  std::optional<DuePage> due;
};
PageClock page_clock;

// False with errno set when the page cannot be written.
bool put_page(Count nr, bool ended, long long archive_bytes = -1) {
  PageView view;
  view.nr = nr;
  view.ended = ended;
  view.pace = session_pace();
  view.updated = now_text();
  view.archive = ts.archive;
  PageStats stats;
  // In rounds the runs counted give the same figures.
  if (in_rounds() && ts.archive.empty()) {
    stats = round_stats();
    view.stats = &stats;
  }
  if (!ts.archive.empty()) {
    // A tournament in rounds counts every round the archive holds.
    tally.every_set = in_rounds();
    if (std::optional<ArchiveRead> read = take_archive_read()) continue_tally(tally, std::move(read->scan), read->terms);
    if (tally.sources.empty()) tally.sources = robot_sources();
    if (!tally.sources.empty()) read_archive(tally, ts.archive, archive_bytes);
    if (tally.readable) {
      stats = tally_stats(tally);
      view.stats = &stats;
    }
  }
  // Made again at the next refresh: only the end's page must be on the disk.
  if (!write_output(ts.pagefile, page_html(view), ended ? platform::Sync::disk : platform::Sync::lazy)) return false;
  page_clock = {true, Clock::now(), std::nullopt};
  return true;
}
}  // namespace

void write_page(Count nr, bool ended) {
  if (ts.pagefile.empty()) return;
  // The runs a tournament in rounds counts without an archive are not kept
  // as a refresh saw them: its pages are never left due.
  const bool deferrable = !(in_rounds() && ts.archive.empty());
  if (!ended && deferrable && page_clock.written && Clock::now() - page_clock.at < kPageInterval) {
    page_clock.due = DuePage{nr, ts.c, ts.data, ts.farchive >= 0 ? platform::records_size(ts.farchive) : -1};
    return;
  }
  if (!put_page(nr, ended)) page_failed();
}

int page_due_ms() {
  if (!page_clock.due) return -1;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(page_clock.at + kPageInterval - Clock::now());
  return static_cast<int>(std::max<long long>(0, left.count()));
}

void write_due_page() {
  if (page_due_ms() != 0) return;
  DuePage due = *page_clock.due;
  std::swap(ts.c, due.c);
  std::swap(ts.data, due.data);
  const bool written = put_page(due.nr, false, due.archive_bytes);
  const int error = errno;
  // The tournament's own state back before anything, a stop that keeps
  // what was played included.
  std::swap(ts.c, due.c);
  std::swap(ts.data, due.data);
  errno = error;
  if (!written) page_failed();
}

void check_page_file() {
  if (!ts.pagefile.empty() && !platform::writable(ts.pagefile)) page_failed();
}
