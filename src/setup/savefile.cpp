// The save file: one value per line, fields 1 to 13.
#include "setup/savefile.h"

#include <cstdio>
#include <string>

#include "core/fatal.h"
#include "platform/files.h"
#include "platform/screen.h"
#include "setup/cmdline.h"
#include "setup/options.h"
#include "text/words.h"

void start_resume(std::FILE* fp) {
  ts.mtest = 0;
  ts.rtest = 0;
  ts.rep = 1;
  ts.log = LogMode::none;
  std::string word;
  if (!read_word(fp, word)) errore(1);
  auto type = parse_number(word);
  if (!type) errore(1);
  if (*type != ts.f2f) fatal("Il torneo in corso e' di tipo diverso!\n");
}

namespace {
// Every combination of the saved robots: no saved schedule can be longer.
long long full_schedule(long long n) {
  return ts.f2f ? n * (n - 1) / 2 : n * (n - 1) * (n - 2) * (n - 3) / 24;
}

long long saved_number(std::FILE* fp, long long low, long long high) {
  std::string word;
  if (!read_word(fp, word)) errore(1);
  auto value = parse_number(word);
  if (!value || *value < low || *value > high) errore(1);
  return *value;
}
}  // namespace

Count read_saved_rest(std::FILE* fp) {
  const long long k = saved_number(fp, 0, full_schedule(ts.numrob));
  const int width = entry_width();
  if (ts.in.size() < static_cast<std::size_t>(k * width)) ts.in.resize(k * width, 0);
  for (long long e = 0; e < k; ++e) {
    signed char* entry = &ts.in[e * width];
    for (int p = 0; p < width; ++p) {
      entry[p] = static_cast<signed char>(saved_number(fp, 0, ts.numrob - 1));
      for (int q = 0; q < p; ++q)
        if (entry[q] == entry[p]) errore(1);
    }
  }
  for (int r = 0; r < ts.numrob; ++r)
    for (auto& counter : ts.data[r]) counter = static_cast<std::int32_t>(saved_number(fp, INT32_MIN, INT32_MAX));
  // Every value is written with its line end: a last counter without one
  // was cut short, and its digits cannot be trusted.
  const int after = std::getc(fp);
  if (after == EOF) errore(1);
  std::ungetc(after, fp);
  std::string word;
  if (!read_word(fp, word)) return static_cast<Count>(k);
  auto done = parse_number(word);
  if (!done || *done < 0 || *done > INT32_MAX) errore(1);
  ts.bias = static_cast<std::int32_t>(*done);
  for (std::string line; read_option_line(fp, line);) apply_saved_option(line);
  return static_cast<Count>(k);
}

namespace {
[[noreturn]] void save_failed() { fatal("Errore nel salvataggio!\n"); }

void write_fields(std::FILE* fp, Count k) {
  std::fprintf(fp, "%d\n", ts.f2f);
  std::fprintf(fp, "%d\n", ts.numrob);
  std::fprintf(fp, "%d\n", ts.rep == 1 ? ts.numinc : ts.rep);
  for (int i = 0; i < ts.numrob; ++i) std::fprintf(fp, "%s\n", ts.rob[i].c_str());
  const long long first = static_cast<long long>(ts.c) + 1;
  std::fprintf(fp, "%u\n", static_cast<unsigned>(static_cast<Count>(k - ts.c - 1)));
  const int width = entry_width();
  for (long long e = first; e < static_cast<long long>(k); ++e)
    for (int p = 0; p < width; ++p) std::fprintf(fp, "%d\n", ts.in[e * width + p]);
  for (int r = 0; r < ts.numrob; ++r)
    for (auto counter : ts.data[r]) std::fprintf(fp, "%ld\n", static_cast<long>(counter));
  std::fprintf(fp, "%d\n", ts.c + ts.bias + 1);
  if (ts.matches != 100) std::fprintf(fp, "M=%d\n", ts.matches);
  if (ts.rep != 1) std::fprintf(fp, "X\n");
  if (ts.log != LogMode::none) std::fprintf(fp, "T\n");
  if (!ts.extcount.empty()) std::fprintf(fp, "C=%s\n", ts.extcount.c_str());
  if (ts.isfileout) std::fprintf(fp, "D=%s\n", ts.fileout.c_str());
  // The engine launcher, for the resume; older readers pass over E lines.
  std::fputs(launcher_lines().c_str(), fp);
}
}  // namespace

void save(Count k) {
  // A new file beside the old one, renamed over it only once it is on disk:
  // a failed save never costs the previous one.
  const std::string path = std::string(build::parent) + ts.dirstring + ".dat";
  const std::string fresh = path + ".new";
  std::FILE* fp = platform::open_file(fresh, "wt");
  if (!fp) save_failed();
  write_fields(fp, k);
  bool written = platform::commit_file(fp);
  written = std::fclose(fp) == 0 && written;
  if (!written || !platform::replace_file(fresh, path)) {
    platform::remove_file(fresh);
    save_failed();
  }
  if (!ts.quiet) {
    const std::string saved = "\n\n Situazione salvata nel file  " + ts.dirstring + ".dat\n";
    console::say(saved.c_str());
  }
}
