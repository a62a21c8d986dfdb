// Standings ranked by efficiency, with ties left in the order the exchange
// pass produces.
#include "results/standings.h"

#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/screen.h"

float efficiency(int robot) {
  const auto& d = ts.data[robot];
  if (d[kPlayed] == 0) return -1.0f;
  // With no points for a win the percentage has no base: it counts as 0.
  if (ts.win == 0) return 0.0f;
  float e = static_cast<float>(ts.pari) * static_cast<float>(d[kTied]) / static_cast<float>(ts.win);
  e += static_cast<float>(d[kWon]);
  return e * 100.0f / static_cast<float>(d[kPlayed]);
}

std::array<int, kMaxRobots> ranking() {
  std::array<float, kMaxRobots> media{};
  std::array<int, kMaxRobots> classifica{};
  const int n = ts.numrob;
  for (int i = 0; i < n; ++i) {
    media[i] = efficiency(i);
    classifica[i] = i;
  }
  for (int p = 0; p < n; ++p)
    for (int q = p; q < n; ++q)
      if (media[classifica[q]] > media[classifica[p]]) std::swap(classifica[p], classifica[q]);
  return classifica;
}

EntryProgress entry_progress(Count nr) {
  EntryProgress p;
  p.played = static_cast<long long>(ts.c) + ts.bias + 1;
  p.total = static_cast<long long>(nr) + ts.bias;
  p.percent = p.total ? static_cast<int>(p.played * 100 / p.total) : 0;
  return p;
}

std::string title_line(Count nr) {
  if (nr == 0) return " Risultati finali:\n";
  const EntryProgress p = entry_progress(nr);
  char title[128];
  std::snprintf(title, sizeof title, " Risultati dopo %lld incontri su %lld (%d %%):\n", p.played, p.total, p.percent);
  return title;
}

namespace {

// One row of the standings, line end included.
std::string row(int position, int robot) {
  const auto& d = ts.data[robot];
  char text[256];
  if (d[kPlayed] == 0) {
    std::snprintf(text, sizeof text, "%2d%14s\n", position, ts.srob[robot].c_str());
  } else {
    const double points = static_cast<double>(ts.win) * d[kWon] + static_cast<double>(ts.pari) * d[kTied];
    std::snprintf(text, sizeof text, "%2d%14s %5ld   %6ld   %5ld   %5ld   %8.0f    %6.2f\n", position,
                  ts.srob[robot].c_str(), static_cast<long>(d[kPlayed]), static_cast<long>(d[kWon]),
                  static_cast<long>(d[kTied]), static_cast<long>(d[kPlayed] - d[kWon] - d[kTied]), points,
                  static_cast<double>(efficiency(robot)));
  }
  return text;
}

const char* const kColumns = "Pos -   Robot - partite - vinte - patte - perse -    punti -   eff.%\n";
}  // namespace

std::vector<std::string> standings_lines(int maxrow, Count nr) {
  std::vector<std::string> lines;
  lines.push_back(title_line(nr));
  lines.push_back(kColumns);
  const auto order = ranking();
  for (int p = 0; p < ts.numrob && p < maxrow; ++p) lines.push_back(row(p + 1, order[p]));
  return lines;
}

void stampa(std::FILE* fp, int maxrow, Count nr) {
  for (const auto& line : standings_lines(maxrow, nr)) std::fputs(line.c_str(), fp);
}

void stampaw(Count nr) { console::show_standings(standings_lines(build::screen_rows, nr)); }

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

