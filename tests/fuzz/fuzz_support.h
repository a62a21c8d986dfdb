// Shared pieces of the fuzz targets: a fresh state per input and a private
// scratch directory for the readers that take a file name.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/exit.h"
#include "qzl/state.h"

// The tournament record the fuzz targets play with.
inline TournamentState ts;

namespace fuzz {
// The state as the program starts, with the match table allocated.
inline void reset_state() {
  ts = TournamentState{};
  ts.in.assign(build::table_bytes, 0);
}

// A scratch directory made once per process; the target runs inside it.
// Its name lives in a plain array, so that the exit handler can still use it.
inline char scratch_name[] = "/tmp/qzl-fuzz.XXXXXX";

// The files the targets write there, removed with it at exit.
inline void remove_scratch() {
  const std::string dir = scratch_name;
  for (const char* name : {"L", "log", "cmnd"}) ::unlink((dir + "/" + name).c_str());
  ::rmdir(dir.c_str());
}

inline const char* scratch_dir() {
  static const bool made = [] {
    if (!::mkdtemp(scratch_name)) std::abort();
    std::atexit(remove_scratch);
    return true;
  }();
  (void)made;
  return scratch_name;
}

inline void enter_scratch() {
  if (::chdir(scratch_dir()) != 0) std::abort();
}

// Runs one input inside the scratch directory and gives the fuzzer back its
// own current directory, where its corpus paths are relative.
class InScratch {
 public:
  InScratch() {
    if (!::getcwd(home_, sizeof home_)) std::abort();
    enter_scratch();
  }
  ~InScratch() {
    if (::chdir(home_) != 0) std::abort();
  }
  InScratch(const InScratch&) = delete;
  InScratch& operator=(const InScratch&) = delete;

 private:
  char home_[4096];
};

inline void write_file(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::FILE* fp = std::fopen(path.c_str(), "wb");
  if (!fp) std::abort();
  if (size && std::fwrite(data, 1, size, fp) != size) std::abort();
  std::fclose(fp);
}

// Runs a reader; a fatal path must end with the program's failure status
// (or with `also`, where the reader has an exit of its own).
template <typename F>
void expect_done_or_fatal(F&& reader, int also = -1) {
  try {
    reader();
  } catch (const platform::ProcessExit& e) {
    if (e.status != -1 && e.status != also) std::abort();
  }
}
}  // namespace fuzz
