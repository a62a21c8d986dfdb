// SHA-256 fingerprints: the standard's test vectors, from bytes and from a stream.
#include "text/digest.h"

#include <gtest/gtest.h>

#include <string>

#include "unit_support.h"

namespace {

TEST(Sha256, KnownVectors) {
  const struct {
    std::string text, digest;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sha256_hex(c.text), c.digest) << c.text.size();
    EXPECT_EQ(c.digest.size(), kDigestChars);
  }
}

TEST(Sha256, StreamReadToItsEnd) {
  // More than one read block, with bytes of every value.
  std::string bytes;
  for (int i = 0; i < 70000; ++i) bytes += static_cast<char>(i * 7 % 256);
  unit::ScratchDir dir;
  std::FILE* fp = std::fopen(dir.file("robot.r", bytes).c_str(), "rb");
  ASSERT_NE(fp, nullptr);
  EXPECT_EQ(sha256_hex(fp), sha256_hex(bytes));
  std::fclose(fp);
}

}  // namespace
