// The help pages from the option table.
#include "options/help.h"

#include <algorithm>
#include <vector>

#include "text/texts.h"

namespace {
// The row's text for this build.
const char* wording(const HelpLine& line) { return build::dos && line.dos_text ? line.dos_text : line.text; }
}  // namespace

std::string help_page(HelpPage page) {
  std::vector<const HelpLine*> lines;
  for (const Option& option : option_table()) {
    if (!in_this_build(option)) continue;
    // One option can put both its lines on the same page: the run limit's take places 5 and 6 of
    // HelpPage::more.
    for (const HelpLine* line : {&option.switch_help, &option.command_help})
      if (line->place > 0 && line->page == page) lines.push_back(line);
  }
  // Rows stand in save-file order, so M=n (place 3) is collected before L=n (place 1). Places must
  // differ within a page, since std::sort leaves the order of equal ones unspecified.
  std::sort(lines.begin(), lines.end(), [](const HelpLine* a, const HelpLine* b) { return a->place < b->place; });
  const int number = static_cast<int>(page);
  std::string text = help_heading(number);
  for (const HelpLine* line : lines) text += wording(*line);
  return text + help_footing(number);
}
