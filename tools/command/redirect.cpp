/*
 * Replaces stdin and stdout at descriptor level, so the change also reaches programs started
 * later. Input goes first: if it cannot be opened, the output file is neither created nor emptied.
 */
#include "redirect.h"

#include "dos_path.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace dos {

namespace {

bool redirect(int target_fd, const std::string& name, int flags) {
  std::string path = is_null_device(name) ? "/dev/null" : to_host_path(name);
  int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) return false;
  bool ok = ::dup2(fd, target_fd) >= 0;
  ::close(fd);
  return ok;
}

}  // namespace

bool apply_redirections(const CommandLine& line) {
  if (line.input && !redirect(STDIN_FILENO, *line.input, O_RDONLY)) {
    std::fprintf(stderr, "File not found - %s\n", line.input->c_str());
    return false;
  }
  // Without append an existing file is emptied here, before the command has even been looked up.
  int out_flags = O_WRONLY | O_CREAT | (line.append ? O_APPEND : O_TRUNC);
  if (line.output && !redirect(STDOUT_FILENO, *line.output, out_flags)) {
    std::fprintf(stderr, "Cannot create %s\n", line.output->c_str());
    return false;
  }
  return true;
}

}  // namespace dos
