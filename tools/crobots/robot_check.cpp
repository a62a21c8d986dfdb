/*
 * Reads a robot's source whole and turns it down when it cannot be read, holds only white space or
 * has a brace without a partner. The checks run in that order, and an unset error means success;
 * the source is kept even when a later check fails.
 */
#include "robot_check.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace engine {

namespace {

// Line of the first brace without a partner, or 0 when all pair up.
// Braces inside comments and literals do not count.
int unbalanced_brace_line(const std::string& text) {
  enum class State { code, line_comment, block_comment, string, character } state = State::code;
  // Lines of the braces still open, innermost last.
  std::vector<int> open_lines;
  int line = 1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    char next = i + 1 < text.size() ? text[i + 1] : '\0';
    if (c == '\n') ++line;
    switch (state) {
      case State::code:
        if (c == '/' && next == '/') state = State::line_comment, ++i;
        else if (c == '/' && next == '*') state = State::block_comment, ++i;
        else if (c == '"') state = State::string;
        else if (c == '\'') state = State::character;
        else if (c == '{') open_lines.push_back(line);
        else if (c == '}') {
          if (open_lines.empty()) return line;
          open_lines.pop_back();
        }
        break;
      case State::line_comment:
        if (c == '\n') state = State::code;
        break;
      case State::block_comment:
        if (c == '*' && next == '/') state = State::code, ++i;
        break;
      case State::string:
      case State::character:
        // An escaped quote must not end the literal, so it is skipped. An escaped newline is not,
        // because the line count above has to see it.
        if (c == '\\' && next != '\n') ++i;
        else if (c == (state == State::string ? '"' : '\'') || c == '\n') state = State::code;
        break;
    }
  }
  return open_lines.empty() ? 0 : open_lines.back();
}

}  // namespace

Compiled compile_robot(const std::string& file) {
  Compiled result;
  std::error_code ec;
  std::ifstream in(file, std::ios::binary);
  // The type check turns down directories, which some platforms let a stream open.
  if (!std::filesystem::is_regular_file(file, ec) || !in) {
    result.error = file + ": cannot open file";
    result.found = false;
    return result;
  }
  std::ostringstream text;
  text << in.rdbuf();
  result.source = text.str();
  if (result.source.find_first_not_of(" \t\r\n\f\v") == std::string::npos) {
    result.error = file + ": line 1: empty program";
  } else if (int line = unbalanced_brace_line(result.source)) {
    result.line = line;
    result.error = file + ": line " + std::to_string(line) + ": unbalanced braces";
  }
  return result;
}

}  // namespace engine
