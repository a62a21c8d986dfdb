// The engine's "compiler": just enough checking to tell good robots from bad.
#pragma once

#include <optional>
#include <string>

namespace engine {

struct Compiled {
  std::string source;
  std::optional<std::string> error;  // compiler-style message when it fails
  bool found = true;                 // the file could be read
  int line = 0;                      // the line of the error, when it has one
};

Compiled compile_robot(const std::string& file);

}  // namespace engine
