#include "compile_only.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

#include "robot_check.h"

namespace engine {

namespace {

std::string base_name(const std::string& file) { return file.substr(file.rfind('/') + 1); }

// The listing of one robot, laid out as the real engine's: the name, the
// source as the compiler read it, its errors and the verdict.
void list_robot(const std::string& file, const std::vector<std::string>& disqualified) {
  const Compiled result = compile_robot(file);
  if (!result.found) {
    std::fprintf(stderr, "crobots: robot '%s' not found, skipping ...\n", file.c_str());
    return;
  }
  const std::string name = base_name(file);
  std::printf("Compiling %-20s", name.c_str());
  std::fputs(result.source.c_str(), stdout);
  if (result.error && result.line == 0) {
    std::printf("  code utilization:   0%%   (   1 / 1000)\n  ** Error: 'main()' not defined!\n"
                "  ** Robot disqualified!\n\n");
    return;
  }
  if (result.error) std::printf("\n^\n** Error line %d ** syntax error\n", result.line);
  std::printf("  code utilization:   1%%   (  13 / 1000)\n");
  if (std::find(disqualified.begin(), disqualified.end(), name) != disqualified.end())
    std::printf("  ** Error: instruction space exceeded!\n  ** Robot disqualified!\n\n");
  else
    std::printf("\n");
}

// ENGINE_COMPILE_ROOM: a directory where every compile-only run notes, under
// a lock, "start NAME" and "end NAME" in the file log, in the order they
// happen, so that a test reads how many ran at once. With
// ENGINE_COMPILE_MEET=N a run waits (30 s at most) until N runs have
// started: runs that are not let run at once never all meet.
class Room {
 public:
  explicit Room(const std::string& name) : name_(name) {
    const char* dir = std::getenv("ENGINE_COMPILE_ROOM");
    if (!dir) return;
    path_ = std::string(dir) + "/log";
    note("start");
    const char* meet = std::getenv("ENGINE_COMPILE_MEET");
    const long wanted = meet ? std::atol(meet) : 0;
    for (int i = 0; i < 3000 && started() < wanted; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ~Room() {
    if (!path_.empty()) note("end");
  }

 private:
  void note(const char* what) {
    int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    ::flock(fd, LOCK_EX);
    const std::string line = std::string(what) + " " + name_ + "\n";
    if (::write(fd, line.data(), line.size()) < 0) std::perror("crobots: ENGINE_COMPILE_ROOM");
    ::close(fd);
  }
  long started() const {
    std::FILE* fp = std::fopen(path_.c_str(), "r");
    if (!fp) return 0;
    long n = 0;
    char line[512];
    while (std::fgets(line, sizeof line, fp))
      if (std::string(line).starts_with("start ")) ++n;
    std::fclose(fp);
    return n;
  }
  std::string name_;
  std::string path_;
};

}  // namespace

int compile_only(const std::vector<std::string>& files, const std::vector<std::string>& disqualified) {
  const char* mode = std::getenv("ENGINE_COMPILE_MODE");
  const std::string how = mode ? mode : "";
  if (how == "exit") return 3;
  if (how == "signal") ::kill(::getpid(), SIGKILL);
  if (how == "hang")
    for (;;) ::pause();
  Room room(files.empty() ? std::string() : base_name(files.front()));
  for (const auto& file : files) list_robot(file, disqualified);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace engine
