// The engine's command of a run, built once as its words.
#include <cstdio>
#include <sstream>

#include "engine/engine.h"
#include "platform/robots.h"

namespace engine {
std::string count_field(build::Int matches, bool face2face) {
  char field[16];
  std::snprintf(field, sizeof field, face2face ? "%04d" : "%02d", static_cast<int>(matches));
  return field;
}

std::vector<std::string> in_order(std::span<const std::string> names, const signed char* order, int width) {
  std::vector<std::string> robots;
  for (int p = 0; p < width; ++p) robots.push_back(names[order[p]]);
  return robots;
}

Command match_command(const MatchLine& line, const std::vector<std::string>& robots) {
  Command cmd;
  cmd.launcher = line.launcher;
  cmd.switches = {kCycleLimit, "-m" + count_field(line.matches, line.face2face)};
  std::istringstream extra(line.extra);
  for (std::string word; extra >> word;) cmd.switches.push_back(word);
  cmd.robots = robots;
  cmd.text = shown(cmd);
  return cmd;
}

Command compile_command(const std::vector<std::string>& launcher, const std::string& robot) {
  Command cmd;
  cmd.launcher = launcher;
  cmd.switches = {kCompileOnly};
  cmd.robots = {robot};
  cmd.compile_only = true;
  cmd.text = shown(cmd);
  return cmd;
}

std::vector<std::string> argv_of(const Command& cmd) {
  std::vector<std::string> argv = cmd.launcher;
  argv.push_back(kProgram);
  argv.insert(argv.end(), cmd.switches.begin(), cmd.switches.end());
  for (const auto& robot : cmd.robots) argv.push_back(platform::robot_file(robot));
  return argv;
}

// Every word but the robots' is followed by a blank; a robot's engine name
// carries its own.
std::string shown(const Command& cmd) {
  std::string text;
  for (const auto& word : cmd.launcher) text += word + " ";
  text += kProgram + shown_streams(cmd.compile_only) + " ";
  for (const auto& word : cmd.switches) text += word + " ";
  for (const auto& robot : cmd.robots) text += robot;
  return text;
}
}  // namespace engine
