// Ending the process. The executables link the real exit; the tests link one
// that throws, so that readers can be driven with bad input.
#pragma once

namespace platform {
[[noreturn]] void quit_process(int status);

// What the test build throws instead of ending the process.
struct ProcessExit {
  int status;
};
}  // namespace platform
