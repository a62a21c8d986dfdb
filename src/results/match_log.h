// The match log and the outside counting program.
#pragma once
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/failure.h"
#include "qzl/state.h"

// Where a run's report went in the log; -1 without a log.
struct LogPlace {
  long long offset = -1, length = -1;
};

// What an archive tells of the log: whether it holds rows, whose reports
// may lie in it, and the place of its last row's report with that row's
// robots (engine names).
struct ArchivedReports {
  bool rows = false;
  LogPlace last;
  std::vector<std::string> robots;
};

enum class LogCopy { ok, read_failed, write_failed };

// What the log is opened by: its name, how the tournament keeps it, the
// header's words, the save file's length of it and what the archive tells.
struct LogOpening {
  std::string name;               // the log's file
  LogMode mode = LogMode::none;
  bool quiet = false;             // no screen: a missing continued log stops
  std::string version;            // the header's program and version
  long long total = 0;            // the header's match count
  long long saved_bytes = -1;     // L= of a save file (-1: not recorded)
  std::string archive;            // the archive's name, for the line that continues the log
  ArchivedReports archived;
};

// The open log of one tournament: a header, then every engine report byte
// for byte.
class MatchLog {
 public:
  MatchLog() = default;
  ~MatchLog() { close(); }
  MatchLog(const MatchLog&) = delete;
  MatchLog& operator=(const MatchLog&) = delete;

  // Checks, opens and heads the log. A new tournament whose archive holds
  // rows keeps the log their reports lie in: it cuts it back to the end of
  // the last row's report when that is where the log has it (what follows
  // are reports of runs played again) and appends its own header. Gives
  // the mode the tournament goes on with: none when a continued log is
  // gone and the user goes on without it.
  Found<LogMode> open(const LogOpening& how);
  // Holds the log name already open, as open leaves it.
  void hold(std::string name, std::FILE* fp) {
    close();
    name_ = std::move(name);
    fp_ = fp;
  }
  // Lets go of the log without closing it.
  std::FILE* release() {
    std::FILE* fp = fp_;
    fp_ = nullptr;
    return fp;
  }
  bool is_open() const { return fp_ != nullptr; }
  // The log's file, as it was opened.
  const std::string& name() const { return name_; }
  // Appends every byte of the report at fd and flushes the log; bytes
  // (when given) takes the count copied.
  LogCopy append(int fd, long long* bytes = nullptr);
  // The log's length, -1 without a log.
  long long size() const;
  // The log on the disk; false with errno set (true without a log).
  bool sync() const;
  // The log on the disk before a save file records its length. One that
  // cannot be synced (the disk is failing) costs the save file nothing, as
  // the resume refuses a log shorter than it records: it is said once, when
  // the program ends, off the screen.
  void sync_for_save();
  void close();

 private:
  std::optional<Failure> continue_for_archive(const LogOpening& how);
  std::FILE* fp_ = nullptr;
  std::string name_;
  bool unsynced_told_ = false;  // that the log could not be put on the disk
  std::vector<char> block_;  // the copy block, aligned to a page inside
};

// Appends every byte of the report at fd to log and flushes it, through
// block (grown to the copy block); bytes (when given) takes the count copied.
LogCopy append_report(int fd, std::FILE* log, std::vector<char>& block, long long* bytes = nullptr);
// The counting command without its line end, as the user wrote it; none
// without a log (it runs only with one).
std::string counter_command(std::string command, LogMode log);
// A file continued on resume holds what its save file saw (saved bytes; -1
// when it does not say) and perhaps what runs after the save wrote, which
// are played again: that is cut away (cut, which gives why it cannot), so
// that each is in it once. One shorter than saved cannot go on; shown
// names it in that message, again names what is played again.
std::optional<Failure> cut_to_saved(const std::string& shown, const std::string& name, long long size,
                                    long long saved, const std::function<std::optional<Failure>(long long)>& cut,
                                    const char* again);
