// The match log: a header, then every engine report byte for byte.
#include "results/match_log.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/explain.h"
#include "platform/files.h"
#include "platform/reading.h"
#include "platform/records.h"
#include "platform/screen.h"

namespace {
constexpr std::size_t kCopyBlock = 1 << 18;
constexpr std::size_t kPage = 4096;

// The copy block starts on a page boundary: the kernel fills such a block
// several times faster than one that starts a few bytes into a page.
char* copy_block(std::vector<char>& storage) {
  if (storage.size() < kCopyBlock + kPage) storage.resize(kCopyBlock + kPage);
  const std::size_t skip = (kPage - reinterpret_cast<std::uintptr_t>(storage.data()) % kPage) % kPage;
  return storage.data() + skip;
}
}  // namespace

LogCopy append_report(int fd, std::FILE* log, std::vector<char>& block, long long* bytes) {
  char* const buf = copy_block(block);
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
// Why the log cannot be made, with errno's cause.
Failure cannot_create(const std::string& name) {
  const int error = errno;
  return {"\n\nNon riesco a creare il file di log.\n", name + ": " + std::strerror(error)};
}

// A resumed tournament continues its log only if the log is still there;
// else the user may go on without it.
Found<LogMode> check_continued_log(const LogOpening& how) {
  if (platform::readable(how.name)) return LogMode::continued;
  if (how.quiet) return Failure{"File di log non trovato\n", how.name + ": " + std::strerror(ENOENT)};
  console::print("\nIl file %s non e' stato trovato\n Digitare S per continuare senza il log degli incontri\n",
                 how.name.c_str());
  console::refresh();
  int answer = console::read_char();
  if (answer == 'S' || answer == 's') return LogMode::none;
  return Failure{"", ""};
}
}  // namespace

std::optional<Failure> cut_to_saved(const std::string& shown, const std::string& name, long long size,
                                    long long saved, const std::function<std::optional<Failure>(long long)>& cut,
                                    const char* again) {
  if (saved < 0 || size < 0 || size == saved) return std::nullopt;
  if (size < saved)
    return Failure{"\nIl file " + shown + " e' piu' corto del salvataggio\n",
                   name + ": " + std::to_string(size) + " byte, il salvataggio ne conta " + std::to_string(saved)};
  if (std::optional<Failure> failed = cut(saved)) return failed;
  platform::explain("%s: tolti %lld byte scritti dopo il salvataggio (%s si rigiocano)", name.c_str(), size - saved,
                    again);
  return std::nullopt;
}

namespace {
// Whether the log holds the archive's last report where its row says, by
// the row's robots; then the bytes after it are reports of runs played again.
bool holds_last_report(const std::string& name, const ArchivedReports& archived, long long size) {
  const LogPlace& place = archived.last;
  if (place.offset < 0 || place.length <= 0 || place.offset + place.length > size) return false;
  platform::FilePtr fp(platform::open_file(name, "rbo"));
  std::string report(static_cast<std::size_t>(place.length), '\0');
  if (!fp || std::fseek(fp.get(), static_cast<long>(place.offset), SEEK_SET) != 0 ||
      std::fread(report.data(), 1, report.size(), fp.get()) != report.size())
    return false;
  for (const std::string& robot : archived.robots)
    if (report.find(robot) == std::string::npos) return false;
  return true;
}

bool ends_with_line_end(const std::string& name, long long size) {
  platform::FilePtr fp(platform::open_file(name, "rbo"));
  return fp && std::fseek(fp.get(), static_cast<long>(size - 1), SEEK_SET) == 0 && std::fgetc(fp.get()) == '\n';
}
}  // namespace

// A new tournament whose archive rows point into the log keeps it: the
// rows' places stay true, and its own reports follow a line that says so.
std::optional<Failure> MatchLog::continue_for_archive(const LogOpening& how) {
  const long long size = platform::file_size(fp_);
  if (size <= 0) return std::nullopt;
  long long end = size;
  if (holds_last_report(how.name, how.archived, size)) end = how.archived.last.offset + how.archived.last.length;
  if (end < size) {
    if (!platform::cut_file(fp_, end)) return cannot_create(how.name);
    platform::explain("%s: tolti %lld byte dopo l'ultimo resoconto dell'archivio %s (quei resoconti si rigiocano)",
                      how.name.c_str(), size - end, how.archive.c_str());
  }
  if (!ends_with_line_end(how.name, end)) std::fputc('\n', fp_);
  std::fprintf(fp_, "Log continuato: le righe dell'archivio %s indicano i resoconti qui sopra\n", how.archive.c_str());
  return std::nullopt;
}

Found<LogMode> MatchLog::open(const LogOpening& how) {
  LogMode mode = how.mode;
  if (mode == LogMode::continued) {
    Found<LogMode> checked = check_continued_log(how);
    if (!checked) return checked;
    mode = *checked;
  }
  if (mode == LogMode::none) return mode;
  name_ = how.name;
  const bool keep = mode == LogMode::fresh && how.archived.rows && platform::readable(how.name);
  fp_ = platform::open_file(how.name, mode == LogMode::continued || keep ? "abo" : "wbo");
  if (!fp_) return cannot_create(how.name);
  // The counting program and a resume read it: no one else may have written it.
  if (const std::string why = platform::distrust(fp_); !why.empty())
    return Failure{"\n\nNon riesco a creare il file di log.\n", how.name + ": " + why};
  if (mode == LogMode::continued) {
    // A continued log holds what the save file saw, and perhaps the
    // reports of runs after it, which are played again.
    const auto cut = [this, &how](long long size) -> std::optional<Failure> {
      if (platform::cut_file(fp_, size)) return std::nullopt;
      return cannot_create(how.name);
    };
    if (auto failed = cut_to_saved("di log " + how.name, how.name, platform::file_size(fp_), how.saved_bytes, cut,
                                   "quei resoconti"))
      return *failed;
    return mode;
  }
  if (keep)
    if (auto failed = continue_for_archive(how)) return *failed;
  std::fprintf(fp_, "Torneo gestito da %s di Orzalmi\n", how.version.c_str());
  std::fprintf(fp_, "Numero incontri=%lld", how.total);
  if (std::fflush(fp_) != 0) return cannot_create(how.name);
  return mode;
}

LogCopy MatchLog::append(int fd, long long* bytes) { return append_report(fd, fp_, block_, bytes); }

long long MatchLog::size() const { return fp_ ? platform::file_size(fp_) : -1; }

bool MatchLog::sync() const { return !fp_ || platform::sync_records(fileno(fp_)); }

void MatchLog::sync_for_save() {
  if (!fp_ || sync() || unsynced_told_) return;
  unsynced_told_ = true;
  platform::explain_at_exit("%s: non scritto sul disco: %s", name_.c_str(), std::strerror(errno));
}

void MatchLog::close() {
  if (!fp_) return;
  std::fclose(fp_);
  fp_ = nullptr;
}

std::string counter_command(std::string command, LogMode log) {
  if (log == LogMode::none) command.clear();
  while (!command.empty() && (command.back() == '\n' || command.back() == '\r')) command.pop_back();
  return command;
}
