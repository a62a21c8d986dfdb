// Words and bounded lines read from a stream.
#include "text/words.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "unit_support.h"

namespace {

std::vector<std::string> all_words(const std::string& text, std::size_t max = std::string::npos) {
  unit::MemFile f(text);
  std::vector<std::string> out;
  // The loop ends on the return value and not on an empty word, so empty words that were read are
  // collected too.
  for (std::string w; read_word(f.get(), w, max);) out.push_back(w);
  return out;
}

std::vector<std::string> all_lines(const std::string& text) {
  unit::MemFile f(text);
  std::vector<std::string> out;
  for (std::string l; read_line(f.get(), l);) out.push_back(l);
  return out;
}

using Strings = std::vector<std::string>;

TEST(ReadWord, SplitsAtWhiteSpace) {
  EXPECT_EQ(all_words("  uno\tdue\r\ntre  \n"), (Strings{"uno", "due", "tre"}));
  EXPECT_EQ(all_words("uno"), (Strings{"uno"}));
  EXPECT_EQ(all_words(""), Strings{});
  EXPECT_EQ(all_words(" \n\t\r\n "), Strings{});
}

TEST(ReadWord, HugeWordIsCutAndStaysOneWord) {
  const std::string huge(100000, 'a');
  // Of the 100000 characters 79 are kept and 99921 dropped; the next read must find b and not the
  // rest of the long word.
  EXPECT_EQ(all_words(huge + " b\n", 79), (Strings{std::string(79, 'a'), "b"}));
  EXPECT_EQ(all_words(huge, 127), (Strings{std::string(127, 'a')}));
  // A word of just max characters loses nothing.
  EXPECT_EQ(all_words(std::string(79, 'c') + " d", 79), (Strings{std::string(79, 'c'), "d"}));
  // With max 0 every character is dropped, yet both words are still reported: true means a word
  // was there, not that text was kept.
  EXPECT_EQ(all_words("abc def", 0), (Strings{"", ""}));
}

TEST(ReadWord, LeavesTheLineEndToTheNextRead) {
  unit::MemFile f("beta.r\nM=5\n");
  std::string word, line;
  ASSERT_TRUE(read_word(f.get(), word));
  EXPECT_EQ(word, "beta.r");
  // The word's delimiter was put back, so the first line read is only the rest of that line. A
  // caller has to take it before the next full line.
  ASSERT_TRUE(read_line(f.get(), line));
  EXPECT_EQ(line, "\n");
  ASSERT_TRUE(read_line(f.get(), line));
  EXPECT_EQ(line, "M=5\n");
  EXPECT_FALSE(read_line(f.get(), line));
}

TEST(ReadLine, AtMost79CharactersPerRead) {
  const std::string a79(79, 'a');
  EXPECT_EQ(all_lines("uno\ndue\r\n"), (Strings{"uno\n", "due\r\n"}));
  EXPECT_EQ(all_lines("fine"), (Strings{"fine"}));
  EXPECT_EQ(all_lines(""), Strings{});
  EXPECT_EQ(all_lines("\n\n"), (Strings{"\n", "\n"}));
  // 78 letters and the line feed make 79 characters, so one read holds the whole line.
  EXPECT_EQ(all_lines(std::string(78, 'a') + "\nX"), (Strings{std::string(78, 'a') + "\n", "X"}));
  // Here the letters alone fill the read, and the line feed comes back as a line of its own.
  EXPECT_EQ(all_lines(a79 + "\nX"), (Strings{a79, "\n", "X"}));
  // 200 letters split as 79 + 79 + 42, the line feed going with the last piece.
  EXPECT_EQ(all_lines(std::string(200, 'a') + "\n"),
            (Strings{a79, a79, std::string(42, 'a') + "\n"}));
}

TEST(ParseNumber, WholeWordOnly) {
  const struct {
    const char* word;
    std::optional<long long> value;
  } cases[] = {
      {"12", 12}, {"-3", -3}, {"+4", 4}, {"0", 0}, {"007", 7},
      {"2147483648", 2147483648LL}, {"999999999999999999", 999999999999999999LL},
      {"", std::nullopt}, {"-", std::nullopt}, {"+", std::nullopt}, {"1x", std::nullopt},
      {"x1", std::nullopt}, {"1.5", std::nullopt}, {"--1", std::nullopt},
      {"1000000000000000000", std::nullopt},
  };
  // The longest number taken has 18 digits; the 19 digits of the last case are refused although
  // long long could hold them. 2147483648 shows that values beyond 32 bits pass.
  for (const auto& c : cases) EXPECT_EQ(parse_number(c.word), c.value) << "'" << c.word << "'";
}

}  // namespace
