// Random (version 4) GUIDs from the system's random source.
#include "installer/main/guid_text.h"

#include <chrono>
#include <cstdio>
#include <random>

#include "platform/os/random_bytes.h"

namespace velva::installer {
namespace {

void FillRandom(unsigned char* bytes, size_t n) {
  if (os::FillRandomBytes(bytes, n)) return;
  // Used only as a fallback: the seed mixes random_device with the steady clock, and each byte
  // keeps the low 8 bits of one 64-bit draw.
  std::random_device rd;  // only when the system's source failed
  std::mt19937_64 gen(rd() ^ uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
  for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<unsigned char>(gen());
}

}  // namespace

std::string NewGuidText() {
  unsigned char b[16];
  FillRandom(b, sizeof b);
  // Sets the version nibble to 4 and the top two bits of byte 8 to binary 10.
  b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);
  b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);
  // Holds 38 characters plus the terminating NUL.
  char text[39];
  std::snprintf(text, sizeof text,
                "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}", b[0], b[1], b[2],
                b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
  return text;
}

}  // namespace velva::installer
