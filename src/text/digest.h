// SHA-256 fingerprints, in lower-case hex (nettle does the hashing).
#pragma once
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

// Characters of a fingerprint.
inline constexpr std::size_t kDigestChars = 64;
// The fingerprint of bytes.
std::string sha256_hex(std::string_view bytes);
// The fingerprint of the rest of a stream; none on a read error.
std::optional<std::string> sha256_hex(std::FILE* fp);
