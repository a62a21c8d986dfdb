// The DOS command interpreter: redirections, path mapping, COPY, running
// programs without an execute bit, and exit statuses.
#include "engine_report.h"
#include "run.h"
#include "scratch.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tools_test;

namespace {

using Environment = std::vector<std::pair<std::string, std::string>>;

// GoogleTest builds a new fixture for each test, so every test has its own tree. Command lines run
// with work/ as the current directory, which is what relative names such as torneo or ..\robots
// resolve against.
class Interpreter : public ::testing::Test {
 protected:
  // work/ holds the engine as c.exe, copied without its execute bit as the
  // DOS build leaves it.
  void SetUp() override {
    write_file(dir / "robots/a.r", "main() { drive(0, 10); }\n");
    // The same text as robots/a.r, so a copy can be compared with robots/a.r whichever of the two
    // was its source.
    write_file(dir / "work/a.r", "main() { drive(0, 10); }\n");
    write_file(dir / "work/b.r", "main() { scan(0, 10); }\n");
    fs::create_directories(dir / "work/torneo");
    fs::copy_file(stand_ins_dir() / "crobots", dir / "work/c.exe");
    // The default option of fs::permissions replaces the whole mode, leaving 0640 with no execute
    // bit for anyone.
    fs::permissions(dir / "work/c.exe", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  }
  Outcome command(std::vector<std::string> words, Environment env = {}) {
    words.insert(words.begin(), {"command", "/c"});
    // Drive C: is the scratch root, so C:\work\c means work/c in the scratch tree.
    env.push_back({"DOS_DRIVE_C", dir.path().string()});
    return run({words, dir / "work", env});
  }
  Scratch dir;
};

// The scratch path as DOS would write it on a drive mapped to "/".
std::string dos_spelling(const fs::path& path) {
  // For example, /tmp/x/a.r becomes D:\tmp\x\a.r.
  std::string text = "D:" + path.string();
  std::replace(text.begin(), text.end(), '/', '\\');
  return text;
}

TEST_F(Interpreter, RunsTheEngineWithGluedRedirections) {
  struct Case {
    std::string line;
    int runs;
    std::size_t result_lines;  // in L after all runs: one score line a match
    std::string logged;        // the engine's directory and arguments
  };
  // Spacing around the redirections, drive paths and the .exe suffix vary, yet the engine must see
  // only its own words, with backslashes turned into slashes. The last case appends: two runs of
  // five matches leave ten score lines.
  const Case cases[] = {
      {"c<nul>L -l200000 -m05 a.r b.r", 1, 5, "work\t-l200000\t-m05\ta.r\tb.r"},
      {"c  < NUL  >  L -l200000 -m05 a.r b.r", 1, 5, "work\t-l200000\t-m05\ta.r\tb.r"},
      {"C:\\work\\c<nul>C:\\work\\L -m05 ..\\work\\a.r b.r", 1, 5, "work\t-m05\t../work/a.r\tb.r"},
      {"c.exe<nul>>L -m05 a.r b.r", 2, 10, "work\t-m05\ta.r\tb.r"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // L and the log start absent in each case, so the counts below belong to this case alone, and
    // the appending case also has to create L itself.
    fs::remove(dir / "work/L");
    const std::string log = (dir / "argv.log").string();
    fs::remove(log);
    for (int i = 0; i < c.runs; ++i) {
      Outcome out = command({c.line}, {{"ENGINE_ARGV_LOG", log}});
      EXPECT_EQ(out.exit_code, 0) << out.err;
      EXPECT_EQ(out.out, "");
    }
    std::string report = read_file(dir / "work/L");
    std::size_t wins_lines = 0;
    // The comparison adds 1 for a line that holds "wins=" and 0 otherwise.
    for (auto& line : split_lines(report)) wins_lines += line.find("wins=") != std::string::npos;
    EXPECT_EQ(wins_lines, c.result_lines) << report;
    auto logged = split_lines(read_file(log));
    EXPECT_EQ(logged.size(), static_cast<std::size_t>(c.runs));
    for (auto& line : logged) EXPECT_EQ(line, c.logged);
  }
  auto perms = fs::status(dir / "work/c.exe").permissions();
  EXPECT_EQ(perms & fs::perms::owner_exec, fs::perms::none) << "the program file must not be changed";
}

TEST_F(Interpreter, CopyBuiltInWithDosPaths) {
  struct Case {
    std::vector<std::string> words;  // after /c
    std::string copy;                // expected in work/
    bool quiet;
  };
  // The command comes either as one word holding the whole line or as separate words. A target
  // that is a directory keeps the source's name: torneo gives torneo/a.r.
  const Case cases[] = {
      {{"copy >nul ..\\robots\\a.r torneo"}, "torneo/a.r", true},
      {{"copy", "a.r", "split.r"}, "split.r", false},
      {{"COPY C:\\robots\\a.r C:\\work\\torneo\\drive.r"}, "torneo/drive.r", false},
      {{"copy " + dos_spelling(dir / "robots/a.r") + " torneo\\root.r>nul"}, "torneo/root.r", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words[0]);
    Outcome out = command(c.words);
    EXPECT_EQ(out.exit_code, 0) << out.out;
    EXPECT_EQ(read_file(dir / "work" / c.copy), read_file(dir / "robots/a.r"));
    if (c.quiet) {
      EXPECT_EQ(out.out, "");
    } else {
      EXPECT_NE(out.out.find("copied"), std::string::npos) << out.out;
    }
  }

  // The complaint about a missing source is expected on standard output, not on the error stream.
  Outcome missing = command({"copy ..\\robots\\none.r torneo"});
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_NE(missing.out.find("File not found"), std::string::npos) << missing.out;
}

TEST_F(Interpreter, LineEndsAtFirstCarriageReturnOrLineFeed) {
  for (const std::string end : {"\r", "\n", "\r\n"}) {
    // Removed before each ending, so that finding it afterwards proves this run made the copy.
    fs::remove(dir / "work/first.r");
    Outcome out = command({"copy a.r first.r" + end + "copy a.r second.r"});
    EXPECT_EQ(out.exit_code, 0);
    EXPECT_TRUE(fs::exists(dir / "work/first.r"));
    EXPECT_FALSE(fs::exists(dir / "work/second.r"));
  }
}

TEST_F(Interpreter, ExitStatusIsTheProgramsOrOwnFailure) {
  struct Case {
    std::string line;
    Environment env;
    int exit_code;
    std::string message;  // on stderr
  };
  // A program killed by a signal reports 128 plus the signal's number, so SIGKILL gives 137; a
  // program that cannot be found gives 1.
  const Case cases[] = {
      {"c >nul -m1 a.r", {}, 0, ""},
      {"crobots >nul -m1 a.r", {}, 0, ""},  // found on PATH
      {"c -m1 a.r", {{"ENGINE_MODE", "exit"}}, 3, ""},
      {"c -m1 a.r", {{"ENGINE_MODE", "signal"}}, 128 + 9, ""},
      {"nosuch a.r", {}, 1, "Bad command or file name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Outcome out = command({c.line}, c.env);
    EXPECT_EQ(out.exit_code, c.exit_code);
    // An empty message is found at position 0, so those cases test the status alone.
    EXPECT_NE(out.err.find(c.message), std::string::npos) << out.err;
  }
}

}  // namespace
