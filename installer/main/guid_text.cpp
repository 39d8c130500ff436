// Random (version 4) GUIDs from the kernel's random source.
#include "installer/package/guid_text.h"

#include <sys/random.h>

#include <chrono>
#include <cstdio>
#include <random>

namespace velva::installer {
namespace {

void FillRandom(unsigned char* bytes, size_t n) {
  size_t got = 0;
  while (got < n) {
    ssize_t r = getrandom(bytes + got, n - got, 0);
    if (r <= 0) break;
    got += size_t(r);
  }
  if (got == n) return;
  std::random_device rd;  // only when getrandom is unavailable
  std::mt19937_64 gen(rd() ^ uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
  for (size_t i = got; i < n; ++i) bytes[i] = static_cast<unsigned char>(gen());
}

}  // namespace

std::string NewGuidText() {
  unsigned char b[16];
  FillRandom(b, sizeof b);
  b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);
  b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);
  char text[39];
  std::snprintf(text, sizeof text,
                "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}", b[0], b[1], b[2],
                b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
  return text;
}

}  // namespace velva::installer
