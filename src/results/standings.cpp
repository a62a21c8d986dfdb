// Standings ranked by efficiency, with ties left in the order the exchange
// pass produces.
#include "results/standings.h"

#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/screen.h"

Standings standings_of(const TournamentState& t) { return {t.data, t.numrob, {t.win, t.pari}, t.srob}; }

float efficiency(const Standings& s, int robot) {
  const auto& d = s.data[robot];
  if (d[kPlayed] == 0) return -1.0f;
  // With no points for a win the percentage has no base: it counts as 0.
  if (s.scoring.win == 0) return 0.0f;
  float e = static_cast<float>(s.scoring.pari) * static_cast<float>(d[kTied]) / static_cast<float>(s.scoring.win);
  e += static_cast<float>(d[kWon]);
  return e * 100.0f / static_cast<float>(d[kPlayed]);
}

std::array<int, kMaxRobots> ranking(const Standings& s) {
  std::array<float, kMaxRobots> media{};
  std::array<int, kMaxRobots> classifica{};
  const int n = s.robots;
  for (int i = 0; i < n; ++i) {
    media[i] = efficiency(s, i);
    classifica[i] = i;
  }
  for (int p = 0; p < n; ++p)
    for (int q = p; q < n; ++q)
      if (media[classifica[q]] > media[classifica[p]]) std::swap(classifica[p], classifica[q]);
  return classifica;
}

EntryProgress entry_progress(std::int32_t c, std::int32_t bias, Count nr) {
  EntryProgress p;
  p.played = static_cast<long long>(c) + bias + 1;
  p.total = static_cast<long long>(nr) + bias;
  p.percent = p.total ? static_cast<int>(p.played * 100 / p.total) : 0;
  return p;
}

std::string title_line(Count nr, const EntryProgress& p) {
  if (nr == 0) return " Risultati finali:\n";
  char title[128];
  std::snprintf(title, sizeof title, " Risultati dopo %lld incontri su %lld (%d %%):\n", p.played, p.total, p.percent);
  return title;
}

namespace {

// One row of the standings, line end included.
std::string row(const Standings& s, int position, int robot) {
  const auto& d = s.data[robot];
  char text[256];
  if (d[kPlayed] == 0) {
    std::snprintf(text, sizeof text, "%2d%14s\n", position, s.names[robot].c_str());
  } else {
    const double points =
        static_cast<double>(s.scoring.win) * d[kWon] + static_cast<double>(s.scoring.pari) * d[kTied];
    std::snprintf(text, sizeof text, "%2d%14s %5ld   %6ld   %5ld   %5ld   %8.0f    %6.2f\n", position,
                  s.names[robot].c_str(), static_cast<long>(d[kPlayed]), static_cast<long>(d[kWon]),
                  static_cast<long>(d[kTied]), static_cast<long>(d[kPlayed] - d[kWon] - d[kTied]), points,
                  static_cast<double>(efficiency(s, robot)));
  }
  return text;
}

const char* const kColumns = "Pos -   Robot - partite - vinte - patte - perse -    punti -   eff.%\n";
}  // namespace

std::vector<std::string> standings_lines(const Standings& s, int maxrow, const std::string& title) {
  std::vector<std::string> lines;
  lines.push_back(title);
  lines.push_back(kColumns);
  const auto order = ranking(s);
  for (int p = 0; p < s.robots && p < maxrow; ++p) lines.push_back(row(s, p + 1, order[p]));
  return lines;
}

void stampa(std::FILE* fp, const Standings& s, int maxrow, const std::string& title) {
  for (const auto& line : standings_lines(s, maxrow, title)) std::fputs(line.c_str(), fp);
}

void stampaw(const Standings& s, const std::string& title) {
  console::show_standings(standings_lines(s, build::screen_rows, title));
}

bool write_output(const std::string& path, const std::string& text, platform::Sync sync) {
  // A regular file is replaced whole (put_file, as write_whole), so that a
  // crash never leaves it cut short and the next write reuses the name.
  // Anything else is written in place: a device, a pipe, and the user's
  // own link, whose target is the file the user asked for.
  if (platform::replaceable(path)) return platform::put_file(path, text, sync);
  std::FILE* fp = platform::open_file(path, "wto");
  if (!fp) return false;
  std::fputs(text.c_str(), fp);
  const bool ok = std::ferror(fp) == 0;
  return std::fclose(fp) == 0 && ok;
}

