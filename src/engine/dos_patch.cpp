// The DOS engine copy c.exe, its patch list, and the platform calls that
// make and remove it.
#include "engine/dos_patch.h"

#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/exit.h"
#include "platform/files.h"
#include "platform/host_path.h"

namespace dos {
namespace {
bool is_space(int ch) { return ch != EOF && std::isspace(static_cast<unsigned char>(ch)) != 0; }

// Line 1: at most 9 characters (fewer when the line ends sooner), read
// like atol: blanks, an optional sign, digits; no digits give 0. Nothing
// when the list is empty.
std::optional<std::int32_t> first_offset(std::FILE* fp) {
  char line[10];
  if (!std::fgets(line, sizeof line, fp)) return std::nullopt;
  const char* p = line;
  while (is_space(static_cast<unsigned char>(*p))) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  std::int32_t value = 0;
  for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) value = value * 10 + (*p - '0');
  return negative ? -value : value;
}

// The next decimal number of the sequence, kept to its low 16 bits like a
// 16-bit scanf conversion; nothing at the end or before text that is no number.
std::optional<std::uint16_t> next_number(std::FILE* fp) {
  int ch = std::getc(fp);
  while (is_space(ch)) ch = std::getc(fp);
  bool negative = false;
  if (ch == '+' || ch == '-') {
    negative = ch == '-';
    ch = std::getc(fp);
  }
  if (ch == EOF || !std::isdigit(ch)) {
    if (ch != EOF) std::ungetc(ch, fp);
    return std::nullopt;
  }
  std::uint16_t value = 0;
  for (; ch != EOF && std::isdigit(ch); ch = std::getc(fp))
    value = static_cast<std::uint16_t>(value * 10u + static_cast<unsigned>(ch - '0'));
  if (ch != EOF) std::ungetc(ch, fp);
  return negative ? static_cast<std::uint16_t>(0u - value) : value;
}

bool made = false;
std::string copy_path;  // host path of the copy, valid from any directory

std::string absolute(const std::string& host) {
  if (host.starts_with('/')) return host;
  char cwd[4096];
  if (!::getcwd(cwd, sizeof cwd)) return host;
  return std::string(cwd) + "/" + host;
}
}  // namespace

std::vector<unsigned char> apply_patch(const std::vector<unsigned char>& engine, std::FILE* patch_list, bool patch) {
  std::vector<unsigned char> copy = engine;
  std::optional<std::int32_t> pending = first_offset(patch_list);
  if (!patch) return copy;
  for (std::int32_t position = 0; pending && static_cast<std::size_t>(position) < copy.size(); ++position) {
    if (position != *pending) continue;
    auto value = next_number(patch_list);
    if (!value) break;
    copy[static_cast<std::size_t>(position)] = static_cast<unsigned char>(*value & 0xFF);
    auto offset = next_number(patch_list);
    if (!offset) break;
    pending = static_cast<std::int32_t>((static_cast<std::uint32_t>(*pending) & 0xFFFF0000u) | *offset);
  }
  return copy;
}

Found<engine::Prepared> copiaexe(const std::string& dir) {
  engine::Prepared found;
  auto failed = [](const char* message) { return Failure{message, {}}; };
  platform::FilePtr engine(platform::open_file("crobots.exe", "rb"));
  if (!engine) return failed("Il file CROBOTS.EXE deve essere nella directory corrente!\n");
  long length = -1;
  if (std::fseek(engine.get(), 0, SEEK_END) == 0) length = std::ftell(engine.get());
  std::rewind(engine.get());
  found.fake = length != kPatchedEngineBytes;

  const std::string path = dir + "\\c.exe";
  platform::FilePtr copy(platform::open_file(path, "wb"));
  if (!copy) return failed("Errore in scrittura!\n");
  platform::FilePtr patch_list(platform::open_file("patch.dat", "rb"));
  if (!patch_list) return failed("Il file PATCH.DAT deve essere nella directory corrente!\n");
  if (found.fake) found.extra = "-g ";

  std::vector<unsigned char> bytes;
  unsigned char block[8192];
  for (std::size_t n; (n = std::fread(block, 1, sizeof block, engine.get())) > 0;) bytes.insert(bytes.end(), block, block + n);
  const std::vector<unsigned char> patched = apply_patch(bytes, patch_list.get(), !found.fake);
  bool written = std::fwrite(patched.data(), 1, patched.size(), copy.get()) == patched.size();
  written = std::fclose(copy.release()) == 0 && written;
  if (!written) {
    platform::remove_file(path);
    return failed("Errore in scrittura!\n");
  }
  copy_path = absolute(platform::host_path(path));
  made = true;
  return found;
}

void cancellaexe() {
  if (made) ::unlink(copy_path.c_str());
}
}  // namespace dos
