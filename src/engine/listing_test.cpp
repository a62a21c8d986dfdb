// The compile-only listing as the 1.2 engine writes it (taken from its
// runs) and as it writes nothing but a warning.
#include "engine/listing.h"

#include <gtest/gtest.h>

namespace {
// One listing and the exact answer compile_refusal must give for it.
struct Case {
  // Printed when the row fails, since all rows share one expectation.
  const char* what;
  std::string listing;
  // Empty when the robot compiled; otherwise the error lines in listing order, each trimmed and
  // joined by one blank, or the whole text when no line starts with "Compiling ".
  std::optional<std::string> words;
};

TEST(CompileListing, TellsTheRobotsTheEngineRefuses) {
  // The near misses matter most: "** Errors are rare" lacks the blank after "Error", "** Robot
  // disqualified? never" is not the whole verdict line, and "**Warning** unsupported initializer"
  // does not end in an asterisk as "**poolsize**" does.
  const Case cases[] = {
      {"good robot with a warning",
       "Compiling rabbit.r            \n\n\nmain()\n{\n  go(1,2);\n}\n\nFunction: main\n"
       "Generated code:\n94573022683664 : const   1\n\n  code utilization:  21%   ( 213 / 1000)\n"
       "  ** Warning: 1 undeclared variables!\n\n",
       std::nullopt},
      {"unsupported initializer, a warning", "Compiling w.r    int x = 1;\n**Warning** unsupported initializer\n",
       std::nullopt},
      {"syntax error, then a missing function",
       "Compiling syn.r               \n\nmain()\n{\n  while(1) {\n    go(rand(1000),rand(1000))  \n  }\n  ^\n"
       "** Error line 1 ** syntax error\n  code utilization:   1%   (  13 / 1000)\n"
       "  ** Error: function 'go (2)' referenced, but not defined or intrinsic!\n  ** Robot disqualified!\n\n",
       "** Error line 1 ** syntax error ** Error: function 'go (2)' referenced, but not defined or intrinsic! "
       "** Robot disqualified!"},
      {"syntax error alone (not called disqualified)",
       "Compiling syn2.r              main()\n{\n  x = ;\n      ^\n** Error line 1 ** syntax error\n"
       "  code utilization:   0%   (   1 / 1000)\n  ** Warning: 1 undeclared variables!\n\n",
       "** Error line 1 ** syntax error"},
      {"too long", "Compiling jedi12.r  x\n  code utilization: 100%   (1000 / 1000)\n"
                   "  ** Error: instruction space exceeded!\n  ** Error: 'main()' not defined!\n  ** Robot disqualified!\n",
       "** Error: instruction space exceeded! ** Error: 'main()' not defined! ** Robot disqualified!"},
      {"an internal fault only", "Compiling p.r  main() {}\n\n\n**poolsize**\n\n  code utilization:   0%   (   1 / 1000)\n",
       "**poolsize**"},
      {"a comment that looks like an error is source",
       "Compiling c.r  /*\n ** Errors are rare\n ** Robot disqualified? never\n */\nmain() {}\n"
       "  code utilization:   0%   (   1 / 1000)\n",
       std::nullopt},
      {"file not found: the warning only", "crobots: robot 'x.r' not found, skipping ...\n",
       "crobots: robot 'x.r' not found, skipping ..."},
      {"nothing at all", "", "nessun elenco della compilazione"},
      {"blank lines only", "\n \n\t\n", "nessun elenco della compilazione"},
  };
  // The optionals are compared whole, so an empty string would not pass for nullopt.
  for (const Case& c : cases) EXPECT_EQ(compile_refusal(c.listing), c.words) << c.what;
}

TEST(CompileListing, KeepsTheWordsToOneBoundedLine) {
  std::string listing = "Compiling big.r  x\n";
  // Each line has 32 characters, so 200 of them joined by blanks make 6599, far past the limit of
  // 400.
  for (int i = 0; i < 200; ++i) listing += "** Error ** symbol pool exceeded\n";
  const std::optional<std::string> words = compile_refusal(listing);
  // Stops the test here when there are no words, as the lines below dereference them.
  ASSERT_TRUE(words);
  EXPECT_EQ(words->find('\n'), std::string::npos);
  // 400 characters kept plus the three dots of the cut.
  EXPECT_LE(words->size(), 403u);
  // Repeated errors are kept, one blank apart.
  EXPECT_TRUE(words->starts_with("** Error ** symbol pool exceeded ** Error"));
}
}  // namespace
