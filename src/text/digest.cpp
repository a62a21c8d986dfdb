/*
 * Both overloads feed a nettle SHA-256 context and finish in one helper that turns the raw digest
 * into text, high half of each byte first.
 */
#include "text/digest.h"

#include <nettle/sha2.h>

namespace {
std::string hex(sha256_ctx& ctx) {
  std::uint8_t digest[SHA256_DIGEST_SIZE];
  sha256_digest(&ctx, sizeof digest, digest);
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  for (std::uint8_t byte : digest) {
    out += kHex[byte >> 4];
    out += kHex[byte & 15];
  }
  return out;
}
}  // namespace

std::string sha256_hex(std::string_view bytes) {
  sha256_ctx ctx;
  sha256_init(&ctx);
  sha256_update(&ctx, bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()));
  return hex(ctx);
}

std::optional<std::string> sha256_hex(std::FILE* fp) {
  sha256_ctx ctx;
  sha256_init(&ctx);
  std::uint8_t block[1 << 14];
  for (std::size_t n; (n = std::fread(block, 1, sizeof block, fp)) > 0;) sha256_update(&ctx, n, block);
  // fread returns 0 at the end and on an error alike; without this test a failed read would pass
  // for the digest of a shorter stream.
  if (std::ferror(fp)) return std::nullopt;
  return hex(ctx);
}
