// The match log: a header, then every engine report byte for byte.
#include "results/match_log.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/fatal.h"
#include "core/places.h"
#include "platform/explain.h"
#include "platform/files.h"
#include "platform/reading.h"
#include "platform/robots.h"
#include "platform/screen.h"

namespace {
constexpr std::size_t kCopyBlock = 1 << 18;
constexpr std::size_t kPage = 4096;

// The copy block starts on a page boundary: the kernel fills such a block
// several times faster than one that starts a few bytes into a page.
char* copy_block() {
  static std::vector<char> storage(kCopyBlock + kPage);
  const std::size_t skip = (kPage - reinterpret_cast<std::uintptr_t>(storage.data()) % kPage) % kPage;
  return storage.data() + skip;
}
}  // namespace

LogCopy append_report(int fd, std::FILE* log, long long* bytes) {
  static char* const buf = copy_block();
  const long long size = platform::reading_size(fd);
  if (size < 0) return LogCopy::read_failed;
  for (long long at = 0; at < size;) {
    const std::size_t n = static_cast<std::size_t>(std::min<long long>(kCopyBlock, size - at));
    if (!platform::read_at(fd, buf, n, at)) return LogCopy::read_failed;
    if (std::fwrite(buf, 1, n, log) != n) return LogCopy::write_failed;
    at += static_cast<long long>(n);
  }
  if (bytes) *bytes = size;
  return std::fflush(log) == 0 ? LogCopy::ok : LogCopy::write_failed;
}

namespace {
[[noreturn]] void cannot_create() {
  const int error = errno;
  fatal("\n\nNon riesco a creare il file di log.\n", log_file_name() + ": " + std::strerror(error));
}

// A resumed tournament continues its log only if the log is still there.
void check_continued_log() {
  if (platform::readable(log_file_name())) return;
  if (ts.quiet) fatal("File di log non trovato\n", log_file_name() + ": " + std::strerror(ENOENT));
  console::print("\nIl file %s non e' stato trovato\n Digitare S per continuare senza il log degli incontri\n",
                log_file_name().c_str());
  console::refresh();
  int answer = console::read_char();
  if (answer == 'S' || answer == 's') {
    ts.log = LogMode::none;
    return;
  }
  fatal("");
}
}  // namespace

namespace {
// A continued log holds what the save file saw, and perhaps the reports of
// runs after it, which are played again.
void match_saved_length() {
  auto cut = [](long long size) { return platform::cut_file(ts.flog, size); };
  if (!cut_to_saved("di log " + log_file_name(), log_file_name(), platform::file_size(ts.flog), ts.saved_log_bytes, cut,
                    "quei resoconti"))
    cannot_create();
}
}  // namespace

bool cut_to_saved(const std::string& shown, const std::string& name, long long size, long long saved,
                  const std::function<bool(long long)>& cut, const char* again) {
  if (saved < 0 || size < 0 || size == saved) return true;
  if (size < saved)
    fatal("\nIl file " + shown + " e' piu' corto del salvataggio\n",
          name + ": " + std::to_string(size) + " byte, il salvataggio ne conta " + std::to_string(saved));
  if (!cut(saved)) return false;
  platform::explain("%s: tolti %lld byte scritti dopo il salvataggio (%s si rigiocano)", name.c_str(), size - saved,
                    again);
  return true;
}

namespace {
// Whether the log holds the archive's last report where its row says, by
// the row's robots; then the bytes after it are reports of runs played again.
bool holds_last_report(const ArchivedReports& archived, long long size) {
  const LogPlace& place = archived.last;
  if (place.offset < 0 || place.length <= 0 || place.offset + place.length > size) return false;
  platform::FilePtr fp(platform::open_file(log_file_name(), "rbo"));
  std::string report(static_cast<std::size_t>(place.length), '\0');
  if (!fp || std::fseek(fp.get(), static_cast<long>(place.offset), SEEK_SET) != 0 ||
      std::fread(report.data(), 1, report.size(), fp.get()) != report.size())
    return false;
  for (const std::string& robot : archived.robots)
    if (report.find(robot) == std::string::npos) return false;
  return true;
}

bool ends_with_line_end(long long size) {
  platform::FilePtr fp(platform::open_file(log_file_name(), "rbo"));
  return fp && std::fseek(fp.get(), static_cast<long>(size - 1), SEEK_SET) == 0 && std::fgetc(fp.get()) == '\n';
}

// A new tournament whose archive rows point into the log keeps it: the
// rows' places stay true, and its own reports follow a line that says so.
void continue_for_archive(const ArchivedReports& archived) {
  const std::string name = log_file_name();
  const long long size = platform::file_size(ts.flog);
  if (size <= 0) return;
  long long end = size;
  if (holds_last_report(archived, size)) end = archived.last.offset + archived.last.length;
  if (end < size) {
    if (!platform::cut_file(ts.flog, end)) cannot_create();
    platform::explain("%s: tolti %lld byte dopo l'ultimo resoconto dell'archivio %s (quei resoconti si rigiocano)",
                      name.c_str(), size - end, ts.archive.c_str());
  }
  if (!ends_with_line_end(end)) std::fputc('\n', ts.flog);
  std::fprintf(ts.flog, "Log continuato: le righe dell'archivio %s indicano i resoconti qui sopra\n",
               ts.archive.c_str());
}
}  // namespace

void setup_log(long long total, const ArchivedReports& archived) {
  if (ts.log == LogMode::continued) check_continued_log();
  if (ts.log == LogMode::none) return;
  const bool keep = ts.log == LogMode::fresh && archived.rows && platform::readable(log_file_name());
  ts.flog = platform::open_file(log_file_name(), ts.log == LogMode::continued || keep ? "abo" : "wbo");
  if (!ts.flog) cannot_create();
  // The counting program and a resume read it: no one else may have written it.
  if (const std::string why = platform::distrust(ts.flog); !why.empty())
    fatal("\n\nNon riesco a creare il file di log.\n", log_file_name() + ": " + why);
  if (ts.log == LogMode::continued) match_saved_length();
  if (ts.log != LogMode::fresh) return;
  if (keep) continue_for_archive(archived);
  std::fprintf(ts.flog, "Torneo gestito da %s di Orzalmi\n", ts.versio.c_str());
  std::fprintf(ts.flog, "Numero incontri=%lld", total);
  if (std::fflush(ts.flog) != 0) cannot_create();
}

void prepare_counter() {
  if (ts.log == LogMode::none) ts.extcount.clear();
  while (!ts.extcount.empty() && (ts.extcount.back() == '\n' || ts.extcount.back() == '\r')) ts.extcount.pop_back();
}

void close_log() {
  if (ts.log != LogMode::none && ts.flog) {
    std::fclose(ts.flog);
    ts.flog = nullptr;
  }
}
