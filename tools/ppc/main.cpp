// ppc DIR/NAME.pr: runs a robot source through the C preprocessor into
// DIR/STEM.r. Output goes to a temporary file first, so a failed run never
// leaves a half-written robot behind.
#include "plan.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

int fail(const std::string& message) {
  std::fprintf(stderr, "ppc: %s\n", message.c_str());
  return 1;
}

// Exit status of cpp, or -1 when it could not be started or died.
int run_cpp(const ppc::Plan& plan, const std::string& output) {
  // -undef keeps names such as `linux` or `unix` usable in robots;
  // -P drops the line markers the engine's compiler would not understand.
  std::vector<std::string> words = {"cpp", "-P", "-undef", "-x", "c",
                                    "-I", plan.source_dir, "-I", plan.link_dir,
                                    plan.source, "-o", output};
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  pid_t pid;
  int error = posix_spawnp(&pid, "cpp", nullptr, nullptr, argv.data(), environ);
  if (error != 0) {
    std::fprintf(stderr, "ppc: cannot start cpp: %s\n", std::strerror(error));
    return -1;
  }
  int status;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return fail("usage: ppc DIR/NAME.pr");
  const ppc::Plan plan = ppc::make_plan(argv[1]);
  if (!plan.error.empty()) {
    // Like a compiler's -o, a failed run leaves no (stale) output behind.
    if (!plan.output.empty()) std::remove(plan.output.c_str());
    return fail(plan.error);
  }

  std::string temporary = plan.output + ".ppc-XXXXXX";
  int fd = mkstemp(temporary.data());
  if (fd < 0) return fail("cannot create " + plan.output + ": " + std::strerror(errno));
  mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);  // mkstemp's 0600 would be surprising for a robot file
  close(fd);

  if (run_cpp(plan, temporary) != 0) {
    std::remove(temporary.c_str());
    std::remove(plan.output.c_str());
    return fail("preprocessing " + std::string(argv[1]) + " failed");
  }
  if (std::rename(temporary.c_str(), plan.output.c_str()) != 0) {
    std::remove(temporary.c_str());
    return fail("cannot write " + plan.output + ": " + std::strerror(errno));
  }
  return 0;
}
