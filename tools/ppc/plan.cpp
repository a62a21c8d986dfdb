/*
 * Derives the output path from the argument's text, then checks the file system for the source. An
 * empty error means the run can go ahead.
 */
#include "plan.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace ppc {

Plan make_plan(std::string argument) {
  Plan plan;
  // DOS callers may hand over DIR\NAME.pr.
  std::replace(argument.begin(), argument.end(), '\\', '/');
  fs::path given(argument);
  std::string base = given.filename().string();
  // Cut at the first dot, so a.b.pr gives a.r.
  std::string stem = base.substr(0, base.find('.'));
  if (base.find(".pr") == std::string::npos || stem.empty()) {
    plan.error = "not a robot source name (NAME.pr): " + argument;
    return plan;
  }
  plan.link_dir = given.has_parent_path() ? given.parent_path().string() : ".";
  plan.output = (fs::path(plan.link_dir) / (stem + ".r")).string();

  std::error_code ec;
  fs::path real = fs::canonical(given, ec);
  if (ec || !fs::is_regular_file(real, ec)) {
    plan.error = "cannot open " + argument;
  } else if (fs::exists(plan.output, ec) && fs::equivalent(plan.output, real, ec)) {
    plan.error = "output would overwrite the source: " + plan.output;
    // The caller deletes the output after an error, and here that path leads to the source itself.
    plan.output.clear();
  } else {
    plan.source = real.string();
    plan.source_dir = real.parent_path().string();
  }
  return plan;
}

}  // namespace ppc
