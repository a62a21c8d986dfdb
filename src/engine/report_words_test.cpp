// The last words of an engine report, read from its end.
#include "engine/report_words.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "unit_support.h"

namespace {

using Words = std::vector<std::string>;

class ReportTailTest : public unit::StateTest {
 protected:
  unit::ScratchDir dir;

  // The words read_report_tail gives for a report with this text.
  Words tail_of(const std::string& text, std::size_t wanted, bool* ok = nullptr) {
    const std::string path = dir.file("L", text);
    int fd = ::open(path.c_str(), O_RDONLY);
    EXPECT_GE(fd, 0);
    ReportTail tail;
    bool read = read_report_tail(fd, wanted, tail);
    ::close(fd);
    if (ok) *ok = read;
    EXPECT_TRUE(read || ok);
    return tail.words;
  }
};

const char* const kBlock =
    "1: alfa.r wins=2 ties=1\n2: beta.r wins=0 ties=3\n3: gamma.r wins=4 ties=0\n4: delta.r wins=1 ties=1\n";

Words block_words() {
  return {"1:", "alfa.r",  "wins=2", "ties=1", "2:", "beta.r",  "wins=0", "ties=3",
          "3:", "gamma.r", "wins=4", "ties=0", "4:", "delta.r", "wins=1", "ties=1"};
}

TEST_F(ReportTailTest, ResultBlockBehindThousandsOfWords) {
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "match " + std::to_string(i) + (i % 7 ? " " : "\n");
  EXPECT_GT(text.size(), 65536u * 2);
  EXPECT_EQ(tail_of(text + kBlock, 16), block_words());
  EXPECT_EQ(tail_of(kBlock, 16), block_words());
}

TEST_F(ReportTailTest, WhiteSpaceAtTheEndIsNoWord) {
  std::string block = kBlock;
  block.pop_back();
  EXPECT_EQ(tail_of(block, 16), block_words());
  EXPECT_EQ(tail_of(std::string(kBlock) + "\n\n \t \r\n", 16), block_words());
}

TEST_F(ReportTailTest, FewerWordsThanWanted) {
  EXPECT_EQ(tail_of("uno due\ttre", 16), (Words{"uno", "due", "tre"}));
  EXPECT_EQ(tail_of("  uno  ", 16), (Words{"uno"}));
  EXPECT_EQ(tail_of("", 16), Words{});
  EXPECT_EQ(tail_of(" \n\n\t ", 16), Words{});
  EXPECT_EQ(tail_of("uno due tre", 2), (Words{"due", "tre"}));
}

TEST_F(ReportTailTest, LongWordsKeepTheirFirst79Characters) {
  const std::string head(79, 'h');
  const std::string word = head + std::string(300, 't');
  EXPECT_EQ(tail_of("x " + word + " fine\n", 3), (Words{"x", head, "fine"}));
  // At the very start of the file, and as the last word.
  EXPECT_EQ(tail_of(word + " fine", 2), (Words{head, "fine"}));
  EXPECT_EQ(tail_of("x " + word, 2), (Words{"x", head}));
  EXPECT_EQ(tail_of(std::string(79, 'e'), 1), (Words{std::string(79, 'e')}));
  EXPECT_EQ(tail_of(std::string(80, 'e'), 1), (Words{std::string(79, 'e')}));
}

TEST_F(ReportTailTest, WordAcrossReadBlocks) {
  // A word of 100 000 characters spans two blocks of the backward read, and
  // one of 10 characters lies across the boundary of the last block.
  const std::string big = "b" + std::string(99999, 'i');
  EXPECT_EQ(tail_of("primo " + big + " ultimo\n", 3), (Words{"primo", big.substr(0, 79), "ultimo"}));
  for (std::size_t cut = 1; cut < 10; cut += 4) {
    const std::string tail = " " + std::string(65536 - cut - 1, 'z');  // the last block starts inside "attraverso"
    const std::string text = std::string(1000, ' ') + "prima attraverso" + tail;
    Words got = tail_of(text, 3);
    ASSERT_EQ(got.size(), 3u) << cut;
    EXPECT_EQ(got[0], "prima") << cut;
    EXPECT_EQ(got[1], "attraverso") << cut;
  }
}

TEST_F(ReportTailTest, ReadErrorIsReported) {
  ReportTail tail;
  EXPECT_FALSE(read_report_tail(-1, 16, tail));
}

}  // namespace
