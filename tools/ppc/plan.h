// Where ppc reads from and writes to, worked out from its one argument.
#pragma once

#include <string>

namespace ppc {

struct Plan {
  std::string output;       // DIR/STEM.r, STEM being the base name cut at its first '.'
  std::string source;       // the real file behind the argument (links resolved)
  std::string source_dir;   // its directory: quoted includes are found there
  std::string link_dir;     // the argument's own directory, searched next
  std::string error;        // why the run cannot go ahead; output may still be known
};

Plan make_plan(std::string argument);

}  // namespace ppc
