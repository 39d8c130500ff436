// Layout constants of the install package container (file data, directory
// block, 16-byte trailer ending in "Pack") and its little-endian helpers,
// shared by the reader and the package builder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace velva::installer {

inline constexpr size_t kTrailerSize = 16;
inline constexpr char kTrailerMagic[4] = {'P', 'a', 'c', 'k'};
inline constexpr uint32_t kKindFolder = 0;
inline constexpr uint32_t kKindFile = 1;
// Fixed part of a directory entry behind its name: kind, size, stored size,
// data offset, creation time, last write time.
inline constexpr size_t kEntryFixedSize = 4 + 4 + 4 + 4 + 8 + 8;
// Largest directory accepted after decoding; far above any real package.
inline constexpr uint32_t kMaxDirectorySize = 64u << 20;

inline uint32_t ReadLe32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline uint64_t ReadLe64(const uint8_t* p) { return ReadLe32(p) | uint64_t(ReadLe32(p + 4)) << 32; }
inline void AppendLe32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(char(v >> (8 * i)));
}
inline void AppendLe64(std::string& out, uint64_t v) {
  AppendLe32(out, uint32_t(v));
  AppendLe32(out, uint32_t(v >> 32));
}

// Package times are 100-ns ticks since 1601-01-01 UTC.
inline constexpr int64_t kFileTimeUnixEpoch = 116444736000000000;  // ticks at 1970-01-01
inline constexpr int64_t kTicksPerSecond = 10000000;

}  // namespace velva::installer
