// The patch list and the engine copy of the DOS build.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/dos_patch.h"
#include "platform/exit.h"

namespace {
namespace fs = std::filesystem;

std::vector<unsigned char> engine_bytes(std::size_t size) {
  std::vector<unsigned char> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>((i * 7 + 3) & 0xFF);
  return bytes;
}

// A stream over the text; an empty text is an empty file.
std::FILE* stream(const std::string& text) {
  std::FILE* fp = std::tmpfile();
  std::fwrite(text.data(), 1, text.size(), fp);
  std::rewind(fp);
  return fp;
}

struct PatchCase {
  const char* what;
  std::size_t size;
  std::string list;
  std::map<std::size_t, unsigned char> changed;
};

void PrintTo(const PatchCase& pc, std::ostream* os) { *os << pc.what; }

class PatchList : public ::testing::TestWithParam<PatchCase> {};

TEST_P(PatchList, ChangesExactlyTheListedBytes) {
  const PatchCase& pc = GetParam();
  const auto engine = engine_bytes(pc.size);
  std::FILE* fp = stream(pc.list);
  const auto copy = dos::apply_patch(engine, fp, true);
  std::fclose(fp);
  ASSERT_EQ(copy.size(), engine.size());
  for (std::size_t i = 0; i < engine.size(); ++i) {
    auto it = pc.changed.find(i);
    const unsigned char want = it == pc.changed.end() ? engine[i] : it->second;
    ASSERT_EQ(copy[i], want) << "byte " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    DosPatch, PatchList,
    ::testing::Values(
        PatchCase{"three_lines", 60224, "100\n65\n200\n66\n", {{100, 65}, {200, 66}}},
        PatchCase{"two_lines", 60224, "100\n65 200 66\n", {{100, 65}, {200, 66}}},
        PatchCase{"cr_lf", 60224, "100\r\n65\r\n200\r\n66\r\n", {{100, 65}, {200, 66}}},
        PatchCase{"tabs_and_blank_lines", 60224, "100\n\t65\n\n  200\t66", {{100, 65}, {200, 66}}},
        PatchCase{"only_line_one", 60224, "100\n", {}},
        PatchCase{"empty_list", 60224, "", {}},
        PatchCase{"falling_offset", 60224, "300\n1\n200\n2\n", {{300, 1}}},
        PatchCase{"equal_offset", 60224, "300\n1\n300\n2\n", {{300, 1}}},
        PatchCase{"blanks_before_offset", 60224, "   42\n9\n", {{42, 9}}},
        PatchCase{"line_one_without_digits", 60224, "x\n9\n", {{0, 9}}},
        PatchCase{"offset_at_end", 60224, "60224\n5\n", {}},
        PatchCase{"offset_past_end", 60224, "70000\n5\n", {}},
        PatchCase{"last_byte", 60224, "60223\n5\n", {{60223, 5}}},
        PatchCase{"later_offset_past_end", 60224, "10\n1\n60224\n2\n", {{10, 1}}},
        PatchCase{"values_low_8_bits", 60224, "10\n256\n11\n511\n12\n-1\n", {{10, 0}, {11, 255}, {12, 255}}},
        PatchCase{"value_16_bit_wrap", 60224, "10\n65601\n", {{10, 65}}},
        PatchCase{"value_not_a_number", 60224, "5\nabc\n", {}},
        PatchCase{"value_without_offset", 60224, "5\n9\n", {{5, 9}}},
        PatchCase{"offset_not_a_number", 60224, "5\n9\nend 20 7\n", {{5, 9}}},
        // Line 1 gives 9 characters ("100 65 20"); the rest, "0 66", starts
        // the sequence: value 0 at 100, then 66, which is below 100.
        PatchCase{"long_line_one", 60224, "100 65 200 66\n", {{100, 0}}},
        // Later offsets replace only the low 16 bits of the line-1 offset.
        PatchCase{"high_bits_kept", 80000, "70000\n1 70010 2\n", {{70000, 1}, {70010, 2}}},
        PatchCase{"offset_16_bit_wrap", 80000, "10\n1 65556 2\n", {{10, 1}, {20, 2}}}),
    [](const auto& test) { return std::string(test.param.what); });

TEST(DosPatchUnpatched, ReadsOnlyLineOne) {
  const auto engine = engine_bytes(1000);
  std::FILE* fp = stream("100\n65\n200\n66\n");
  EXPECT_EQ(dos::apply_patch(engine, fp, false), engine);
  EXPECT_EQ(std::ftell(fp), 4);
  std::fclose(fp);
}

// copiaexe in a scratch start directory holding crobots.exe and patch.dat.
class CopiaExe : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/qzl-dos-unit.XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    old_ = fs::current_path();
    fs::current_path(dir_);
    fs::create_directory("torneo");
  }
  void TearDown() override {
    dos::cancellaexe();
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  static void write(const std::string& name, const std::vector<unsigned char>& bytes) {
    std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
  }
  static void write(const std::string& name, const std::string& text) {
    write(name, std::vector<unsigned char>(text.begin(), text.end()));
  }
  static std::vector<unsigned char> read(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Runs copiaexe for the directory dir_name_: -1 and its message when it
  // fails, else 0; what it found in found_.
  int run(std::string& output) {
    Found<engine::Prepared> found = dos::copiaexe(dir_name_);
    output = found ? std::string() : found.failure().message;
    if (found) found_ = *found;
    return found ? 0 : -1;
  }
  std::string dir_name_ = "torneo";
  engine::Prepared found_;
  fs::path dir_, old_;
};

TEST_F(CopiaExe, PatchesTheExpectedEngine) {
  auto engine = engine_bytes(60224);
  write("crobots.exe", engine);
  write("patch.dat", "100\r\n65\r\n200\r\n66\r\n");
  std::string out;
  ASSERT_EQ(run(out), 0);
  EXPECT_EQ(out, "");
  engine[100] = 65;
  engine[200] = 66;
  EXPECT_EQ(read("torneo/c.exe"), engine);
  EXPECT_FALSE(found_.fake);
  EXPECT_EQ(found_.extra, "");
}

TEST_F(CopiaExe, OtherLengthIsCopiedUnchangedAndFake) {
  const auto engine = engine_bytes(60225);
  write("crobots.exe", engine);
  write("patch.dat", "100\n65\n200\n66\n");
  std::string out;
  ASSERT_EQ(run(out), 0);
  EXPECT_EQ(read("torneo/c.exe"), engine);
  EXPECT_TRUE(found_.fake);
  EXPECT_EQ(found_.extra, "-g ");
}

TEST_F(CopiaExe, DeletedFromAnyDirectory) {
  write("crobots.exe", engine_bytes(10));
  write("patch.dat", "");
  std::string out;
  ASSERT_EQ(run(out), 0);
  ASSERT_TRUE(fs::exists("torneo/c.exe"));
  fs::current_path("torneo");
  dos::cancellaexe();
  fs::current_path("..");
  EXPECT_FALSE(fs::exists("torneo/c.exe"));
  EXPECT_TRUE(fs::exists("torneo"));
}

struct MissingCase {
  const char* what;
  bool engine, patch_list;
  const char* message;
  bool empty_copy_left;
};

void PrintTo(const MissingCase& mc, std::ostream* os) { *os << mc.what; }

class CopiaExeMissing : public CopiaExe, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(CopiaExeMissing, StopsWithItsMessage) {
  const MissingCase& mc = GetParam();
  if (mc.engine) write("crobots.exe", engine_bytes(500));
  if (mc.patch_list) write("patch.dat", "1\n2\n");
  std::string out;
  EXPECT_EQ(run(out), -1);
  EXPECT_EQ(out, mc.message);
  EXPECT_EQ(fs::exists("torneo/c.exe"), mc.empty_copy_left);
  if (mc.empty_copy_left) {
    EXPECT_EQ(fs::file_size("torneo/c.exe"), 0u);
  }
  dos::cancellaexe();  // nothing was made: the empty copy stays
  EXPECT_EQ(fs::exists("torneo/c.exe"), mc.empty_copy_left);
}

INSTANTIATE_TEST_SUITE_P(
    DosCopy, CopiaExeMissing,
    ::testing::Values(
        MissingCase{"no_engine", false, true, "Il file CROBOTS.EXE deve essere nella directory corrente!\n", false},
        MissingCase{"no_patch_list", true, false, "Il file PATCH.DAT deve essere nella directory corrente!\n", true}),
    [](const auto& test) { return std::string(test.param.what); });

TEST_F(CopiaExe, NoTournamentDirectoryIsAWriteError) {
  write("crobots.exe", engine_bytes(500));
  write("patch.dat", "1\n2\n");
  dir_name_ = "absent";
  std::string out;
  EXPECT_EQ(run(out), -1);
  EXPECT_EQ(out, "Errore in scrittura!\n");
}
}  // namespace
