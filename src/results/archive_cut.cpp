#include "results/archive_cut.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <string_view>

#include "platform/files.h"
#include "platform/records.h"
#include "text/csv.h"

namespace {
// Beside the archive while a cut is under way: the length to cut back to on
// its first line, then the rows that follow it again.
std::string journal_name(const std::string& path) { return path + ".cut"; }

bool apply(int fd, long long saved, std::string_view kept) {
  return platform::cut_records(fd, saved) && (kept.empty() || platform::append_record(fd, kept)) &&
         platform::sync_records(fd);
}

bool put(std::FILE* fp, std::string_view bytes) { return std::fwrite(bytes.data(), 1, bytes.size(), fp) == bytes.size(); }

// Written aside and renamed into place: the file is whole or missing.
bool write_journal(const std::string& path, long long saved, const std::string& kept) {
  const std::string name = journal_name(path), aside = name + ".new";
  platform::FilePtr fp(platform::open_file(aside, "wbn"));
  if (!fp) return false;
  // Another user's file at the name would become the file the cut is finished from.
  if (!platform::distrust(fp.get()).empty()) {
    errno = EPERM;
    return false;
  }
  bool ok = put(fp.get(), std::to_string(saved) + "\n") && put(fp.get(), kept) && platform::commit_file(fp.get());
  ok = std::fclose(fp.release()) == 0 && ok;
  if (ok && platform::replace_file(aside, name)) return true;
  const int error = errno;
  platform::remove_file(aside);
  errno = error;
  return false;
}

bool read_all(const std::string& name, std::string& content, std::string& refusal) {
  platform::FilePtr fp(platform::open_file(name, "rbn"));
  if (!fp) return false;
  refusal = platform::distrust(fp.get());
  if (!refusal.empty()) return false;
  char block[1 << 16];
  for (std::size_t n; (n = std::fread(block, 1, sizeof block, fp.get())) > 0;) content.append(block, n);
  return !std::ferror(fp.get());
}
}  // namespace

bool finish_cut(const std::string& path, int fd, std::string& refusal) {
  const std::string name = journal_name(path);
  if (!platform::readable(name)) {
    // What a cut killed before its rename left: no step of it was taken.
    if (platform::readable(name + ".new")) platform::remove_file(name + ".new");
    return true;
  }
  std::string content;
  if (!read_all(name, content, refusal)) {
    if (!refusal.empty()) refusal = name + ": " + refusal;
    return false;
  }
  const std::size_t line_end = content.find('\n');
  long long saved = -1;
  if (line_end != std::string::npos) std::from_chars(content.data(), content.data() + line_end, saved);
  if (saved < 0) {
    errno = EINVAL;
    return false;
  }
  return apply(fd, saved, std::string_view(content).substr(line_end + 1)) && platform::remove_file(name);
}

long long cut_own_rows(const std::string& path, int fd, long long saved,
                       const std::function<bool(const std::vector<std::string>&)>& own) {
  std::string content;
  if (!platform::read_records(fd, content)) return -1;
  if (saved < 0 || static_cast<std::size_t>(saved) >= content.size()) return 0;
  std::string kept;
  std::vector<std::string> fields;
  std::size_t at = static_cast<std::size_t>(saved);
  for (std::size_t start = at; csv::next_record(content, at, fields); start = at)
    if (!own(fields)) kept.append(content, start, at - start);
  kept.append(content, at);  // a torn last row, which the start removes later
  const long long taken = static_cast<long long>(content.size() - saved - kept.size());
  if (taken == 0) return 0;
  // Only this tournament's rows: one cut, safe at any instant.
  if (kept.empty()) return platform::cut_records(fd, saved) ? taken : -1;
  std::string refusal;
  return write_journal(path, saved, kept) && finish_cut(path, fd, refusal) ? taken : -1;
}
