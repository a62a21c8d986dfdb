// What the help and the option table name: the switches (-x) and the
// command-file options (X), for the tests of the help of either build.
#pragma once
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "options/help.h"
#include "options/option_table.h"

namespace unit {

inline std::string file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The three help pages, one after the other.
inline std::string help_pages() {
  return help_page(HelpPage::switches) + help_page(HelpPage::more) + help_page(HelpPage::command_file);
}

// The switches and options that the lines of text begin with.
inline std::set<std::string> help_items(const std::string& text) {
  std::set<std::string> items;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const std::string bare = line.starts_with('"') ? line.substr(1) : line;
    if (bare.size() >= 2 && bare[0] == '-' && std::islower(static_cast<unsigned char>(bare[1])))
      items.insert(bare.substr(0, 2));
    else if (bare.size() >= 2 && std::isupper(static_cast<unsigned char>(bare[0])) &&
             (bare[1] == '=' || bare[1] == ' '))
      items.insert(bare.substr(0, 1));
  }
  return items;
}

// Every switch and command-file letter that this build acts on.
inline std::set<std::string> table_items() {
  std::set<std::string> items;
  for (const Option& option : option_table()) {
    if (!in_this_build(option)) continue;
    if (option.switch_letter) items.insert(std::string("-") + option.switch_letter);
    if (option.command_letter) items.insert(std::string(1, option.command_letter));
  }
  return items;
}

}  // namespace unit
