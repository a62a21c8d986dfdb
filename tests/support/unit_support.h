// Shared helpers of the unit tests: a fresh global state per test, streams
// over literal text, argument vectors and the capture of a fatal exit.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/fatal.h"
#include "core/places.h"
#include "platform/exit.h"
#include "platform/explain.h"
#include "qzl/state.h"
#include "results/held_outputs.h"
#include "run/checkpoint.h"
#include "run/controls.h"
#include "run/engine.h"
#include "run/time_row.h"
#include "setup/cmdline.h"
#include "setup/savefile.h"
#include "setup/startup.h"

// The record the unit tests play with, as main holds the program's: each
// test starts from a fresh one.
inline TournamentState ts;

namespace unit {

// The outputs the unit tests hold, as main holds the program's: each test
// starts from fresh ones.
inline std::optional<HeldOutputs> held_now;
inline HeldOutputs& held() {
  if (!held_now) held_now.emplace();
  return *held_now;
}

// The state the process starts with: the tournament's and each module's.
inline void reset_state() {
  ts = TournamentState{};
  on_abort(nullptr);
  held_now.emplace();
  release_places();
  platform::forget_lines_at_exit();
}

// Every test starts in the directory the process started in: one that a
// test leaves elsewhere (perhaps in a scratch directory since removed) is
// left behind when it ends, whatever its fixture does.
class BackToStartDir : public ::testing::EmptyTestEventListener {
 public:
  BackToStartDir() : start_(std::filesystem::current_path()) {}
  void OnTestEnd(const ::testing::TestInfo&) override {
    std::error_code ignored;
    std::filesystem::current_path(start_, ignored);
  }

 private:
  std::filesystem::path start_;
};
inline const bool back_to_start_dir = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new BackToStartDir);
  return true;
}();

// Every test starts from the state the process starts with.
class StateTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_state(); }
  void TearDown() override { reset_state(); }
};

// A read-only stream over a text (binary bytes allowed).
class MemFile {
 public:
  explicit MemFile(std::string text) : text_(std::move(text)) {
    if (text_.empty()) {
      fp_ = std::tmpfile();
    } else {
      fp_ = ::fmemopen(text_.data(), text_.size(), "r");
    }
  }
  ~MemFile() {
    if (fp_) std::fclose(fp_);
  }
  MemFile(const MemFile&) = delete;
  MemFile& operator=(const MemFile&) = delete;
  std::FILE* get() const { return fp_; }

 private:
  std::string text_;
  std::FILE* fp_ = nullptr;
};

// argv for the argument parsers; argv[0] is the program's name.
class Argv {
 public:
  explicit Argv(std::vector<std::string> args) : args_(std::move(args)) {
    args_.insert(args_.begin(), "qzl");
    for (auto& a : args_) ptrs_.push_back(a.data());
    ptrs_.push_back(nullptr);
  }
  int argc() const { return static_cast<int>(args_.size()); }
  char** argv() { return ptrs_.data(); }

 private:
  std::vector<std::string> args_;
  std::vector<char*> ptrs_;
};

// How a fatal path ended: its status and what it printed on each stream.
struct Exit {
  bool exited = false;
  int status = 0;
  std::string out;
  std::string err;
};

inline Exit run_to_exit(const std::function<void()>& body) {
  Exit result;
  std::fflush(stdout);
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  try {
    body();
  } catch (const platform::ProcessExit& e) {
    result.exited = true;
    result.status = e.status;
  }
  result.out = ::testing::internal::GetCapturedStdout();
  result.err = ::testing::internal::GetCapturedStderr();
  return result;
}

// A scratch directory removed at the end of the test.
class ScratchDir {
 public:
  ScratchDir() {
    char pattern[] = "/tmp/qzl-unit-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    path_ = made ? made : "";
  }
  ~ScratchDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name, const std::string& content) const {
    const std::string full = path_ + "/" + name;
    std::FILE* fp = std::fopen(full.c_str(), "wb");
    if (fp) {
      std::fwrite(content.data(), 1, content.size(), fp);
      std::fclose(fp);
    }
    return full;
  }

 private:
  std::string path_;
};

// The current directory for the scope of the object, as a user who starts
// the program there has it; the one before comes back at the end.
class InDir {
 public:
  explicit InDir(const std::string& dir) : before_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~InDir() {
    std::error_code ignored;
    std::filesystem::current_path(before_, ignored);
  }
  InDir(const InDir&) = delete;
  InDir& operator=(const InDir&) = delete;

 private:
  std::filesystem::path before_;
};

}  // namespace unit
