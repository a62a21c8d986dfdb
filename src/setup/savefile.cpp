// The save file: one value per line, fields 1 to 13.
#include "setup/savefile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/fatal.h"
#include "core/places.h"
#include "platform/explain.h"
#include "platform/files.h"
#include "platform/records.h"
#include "platform/screen.h"
#include "setup/cmdline.h"
#include "setup/options.h"
#include "setup/startup.h"
#include "text/words.h"

void start_resume(std::FILE* fp) {
  ts.mtest = 0;
  ts.rtest = 0;
  ts.rep = 1;
  ts.log = LogMode::none;
  ts.archive.clear();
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

Played played_now() {
  Played p;
  p.done = static_cast<Count>(ts.c + 1);
  p.data = ts.data;
  if (ts.flog) p.log_bytes = platform::file_size(ts.flog);
  if (ts.farchive >= 0) p.archive_bytes = platform::records_size(ts.farchive);
  return p;
}

namespace {
void write_fields(std::FILE* fp, Count k, const Played& p) {
  std::fprintf(fp, "%d\n", ts.f2f);
  std::fprintf(fp, "%d\n", ts.numrob);
  std::fprintf(fp, "%d\n", ts.rep == 1 ? ts.numinc : ts.rep);
  for (int i = 0; i < ts.numrob; ++i) std::fprintf(fp, "%s\n", ts.rob[i].c_str());
  std::fprintf(fp, "%u\n", static_cast<unsigned>(static_cast<Count>(k - p.done)));
  const int width = entry_width();
  for (long long e = p.done; e < static_cast<long long>(k); ++e)
    for (int q = 0; q < width; ++q) std::fprintf(fp, "%d\n", ts.in[e * width + q]);
  for (int r = 0; r < ts.numrob; ++r)
    for (auto counter : p.data[r]) std::fprintf(fp, "%ld\n", static_cast<long>(counter));
  std::fprintf(fp, "%ld\n", static_cast<long>(p.done) + ts.bias);
  if (ts.matches != 100) std::fprintf(fp, "M=%d\n", ts.matches);
  if (ts.rep != 1) std::fprintf(fp, "X\n");
  if (ts.log != LogMode::none) std::fprintf(fp, "T\n");
  if (!ts.extcount.empty()) std::fprintf(fp, "C=%s\n", ts.extcount.c_str());
  if (ts.isfileout) std::fprintf(fp, "D=%s\n", ts.fileout.c_str());
  // Lines the format's older readers pass over: the checkpoint interval,
  // the log's length, the results page, the engine launcher.
  if (checkpoint_interval() != 1) std::fprintf(fp, "K=%d\n", static_cast<int>(checkpoint_interval()));
  if (p.log_bytes >= 0) std::fprintf(fp, "L=%lld\n", p.log_bytes);
  if (!ts.pagefile.empty()) std::fprintf(fp, "G=%s\n", ts.pagefile.c_str());
  std::fputs(launcher_lines().c_str(), fp);
  if (ts.farchive >= 0) std::fprintf(fp, "R=%s\n", ts.archive.c_str());
  if (p.archive_bytes >= 0) std::fprintf(fp, "A=%lld\n", p.archive_bytes);
}
}  // namespace

std::string write_save_file(Count k, const Played& played) {
  // A new file beside the old one, renamed over it only once it is on disk:
  // a failed save never costs the previous one.
  const std::string path = save_file_name();
  // The archive is on the disk up to the length the save file records.
  if (ts.farchive >= 0 && !platform::sync_records(ts.farchive)) return ts.archive + ": " + std::strerror(errno);
  // So is the log, whose L= bytes were handed to the system when they were
  // counted: after a power cut the resume finds them. A log that cannot be
  // synced (the disk is failing) costs the save file nothing, as the resume
  // refuses a log shorter than L= and keeps the save file. Said once, when
  // the program ends, off the screen.
  static bool told = false;
  if (played.log_bytes >= 0 && ts.flog && !platform::sync_records(fileno(ts.flog)) && !told) {
    told = true;
    platform::explain_at_exit("%s: non scritto sul disco: %s", log_file_name().c_str(), std::strerror(errno));
  }
  std::string failed;
  if (platform::write_whole(path, [&](std::FILE* fp) { write_fields(fp, k, played); }, &failed)) return {};
  return failed + ": " + std::strerror(errno);
}

void save_played(Count k, const Played& played) {
  leave_tournament_dir();
  if (const std::string cause = write_save_file(k, played); !cause.empty()) fatal("Errore nel salvataggio!\n", cause);
  enter_tournament_dir();
}

void save(Count k) {
  save_played(k, played_now());
  if (!ts.quiet) {
    const std::string saved = "\n\n Situazione salvata nel file  " + ts.dirstring + ".dat\n";
    console::say(saved.c_str());
  }
}
