// The robot preprocessor: output naming, macros, includes found beside the
// real source behind a link, and clean failures.
#include "run.h"
#include "scratch.h"

#include <gtest/gtest.h>

using namespace tools_test;

namespace {

// The links separate the directory a source is named in from the one it really lies in, and the
// tests need both: output belongs beside the link, while includes may lie on either side.
class Preprocessor : public ::testing::Test {
 protected:
  // A tournament directory whose sources are links into a robot library.
  void SetUp() override {
    // FAST is not defined, so only the #else branch may survive. GCC by default predefines linux
    // as 1 on Linux, which would turn the declaration into "int 1;".
    write_file(dir / "library/alpha.pr",
               "#define SPEED 50\n"
               "int linux;\n"
               "#ifdef FAST\nfast();\n#else\nmain() { drive(0, SPEED); }\n#endif\n");
    // tactics.h lies beside the real source and local.h beside the link, so gamma.pr works only if
    // both directories are searched.
    write_file(dir / "library/deep/gamma.pr",
               "#include \"tactics.h\"\n#include \"local.h\"\nmain() { dodge(); }\n");
    write_file(dir / "library/deep/tactics.h", "dodge() { drive(180, 100); }\n");
    write_file(dir / "torneo/local.h", "int arena_size;\n");
    write_file(dir / "library/broken.pr", "#error robot not finished\n");
    write_file(dir / "library/lost.pr", "#include \"nowhere.h\"\n");
    // A relative target is resolved from the link's own directory, torneo. Only the file name is
    // kept for the link, so deep/gamma.pr appears as torneo/gamma.pr.
    for (const char* name : {"alpha.pr", "deep/gamma.pr", "broken.pr", "lost.pr"})
      fs::create_symlink(fs::path("../library") / name, dir / "torneo" / fs::path(name).filename());
    fs::create_symlink("../library/alpha.pr", dir / "torneo/x.prova.r");
  }
  Outcome ppc(std::vector<std::string> args) {
    args.insert(args.begin(), "ppc");
    return run({args, dir.path()});
  }
  Scratch dir;
};

TEST_F(Preprocessor, WritesStemDotRBesideTheArgument) {
  struct Case {
    std::string argument, output, present, absent;
  };
  // x.prova.r must become x.r, so the name is cut at its first dot, not its last. An absent text
  // of "#" bars line markers as well as directives.
  const Case cases[] = {
      {"torneo/alpha.pr", "torneo/alpha.r", "drive(0, 50)", "#define"},
      {"torneo/alpha.pr", "torneo/alpha.r", "int linux;", "fast"},
      {"torneo/gamma.pr", "torneo/gamma.r", "dodge() { drive(180, 100); }", "#include"},
      {"torneo/gamma.pr", "torneo/gamma.r", "int arena_size;", "#"},
      {"torneo\\gamma.pr", "torneo/gamma.r", "main() { dodge(); }", "#"},
      {"torneo/x.prova.r", "torneo/x.r", "drive(0, 50)", "SPEED"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    // Several cases share an output, so it is removed first; otherwise a file from the case before
    // could satisfy the checks.
    fs::remove(dir / c.output);
    Outcome out = ppc({c.argument});
    EXPECT_EQ(out.exit_code, 0) << out.err;
    std::string text = read_file(dir / c.output);
    EXPECT_NE(text.find(c.present), std::string::npos) << text;
    EXPECT_EQ(text.find(c.absent), std::string::npos) << text;
  }
  EXPECT_TRUE(fs::is_symlink(dir / "torneo/alpha.pr")) << "the source link must stay as it was";
}

TEST_F(Preprocessor, FailureExplainsAndLeavesNoOutput) {
  struct Case {
    std::vector<std::string> args;
    std::string output;  // must not exist afterwards ("" for none)
  };
  const Case cases[] = {
      {{"torneo/broken.pr"}, "torneo/broken.r"},
      {{"torneo/lost.pr"}, "torneo/lost.r"},
      {{"torneo/absent.pr"}, "torneo/absent.r"},
      {{}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "(no argument)" : c.args[0]);
    // With an old output in place, merely writing nothing is not enough: a failed run has to
    // remove the file too.
    if (!c.output.empty()) write_file(dir / c.output, "stale output of an earlier run\n");
    Outcome out = ppc(c.args);
    EXPECT_NE(out.exit_code, 0);
    EXPECT_NE(out.err, "");
    if (!c.output.empty()) {
      EXPECT_FALSE(fs::exists(dir / c.output));
    }
  }
  for (auto& entry : fs::directory_iterator(dir / "torneo"))
    EXPECT_EQ(entry.path().filename().string().find(".ppc-"), std::string::npos) << entry.path();
}

}  // namespace
