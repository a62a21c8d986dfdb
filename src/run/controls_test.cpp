// The word of a remote command file.
#include "run/controls.h"

#include <gtest/gtest.h>

#include <string>

#include "unit_support.h"

namespace {

class RemoteCommandWord : public unit::StateTest {
 protected:
  unit::ScratchDir dir;
  Controls controls;
  std::string word_of(const std::string& content) { return read_command_word(controls, dir.file("cmnd", content)); }
};

// Leading blanks and newlines are skipped and the next one ends the word. Case, control bytes and
// bytes above 0x7f stay in it, so SAVE or save\x01 must not come back as save.
TEST_F(RemoteCommandWord, FirstWordOfTheFile) {
  const struct {
    std::string content;
    std::string word;
  } cases[] = {
      {"save\n", "save"},
      {"save", "save"},
      {"quit\n", "quit"},
      {"aggiorna\n", "aggiorna"},
      {"  \n save  quit\n", "save"},
      {"", ""},
      {"\n\n", ""},
      {"saveX\n", "saveX"},
      {"SAVE\n", "SAVE"},
      {"save\x01\n", "save\x01"},
      {"\x80\xfe\x01save\n", "\x80\xfe\x01save"},
  };
  for (const auto& c : cases) EXPECT_EQ(word_of(c.content), c.word) << c.content;
}

TEST_F(RemoteCommandWord, HugeWordIsCutTo127Characters) {
  // Starts like a real command: the cut must leave save and 123 x's, not save alone.
  const std::string huge = "save" + std::string(100000, 'x');
  const std::string word = word_of(huge + "\nquit\n");
  EXPECT_EQ(word.size(), 127u);
  EXPECT_EQ(word, huge.substr(0, 127));
  EXPECT_NE(word, "save");
  std::string binary;
  // Bytes 0x80 to 0xe3 in turn, with no blank or newline among them, so only the length limit ends
  // the word.
  for (int i = 0; i < 5000; ++i) binary += static_cast<char>(0x80 + i % 100);
  const std::string bin_word = word_of(binary);
  EXPECT_EQ(bin_word.size(), 127u);
  EXPECT_EQ(bin_word, binary.substr(0, 127));
}

TEST_F(RemoteCommandWord, MissingFileGivesNoWord) {
  // Same answer as for an empty file.
  EXPECT_EQ(read_command_word(controls, dir.path() + "/absent"), "");
}

}  // namespace
