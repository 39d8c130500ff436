/*
 * Finds where content appended to a PE image ends when a signature follows it. CertificateTable
 * walks the DOS header, the PE signature and the optional header to the certificate directory
 * entry. CarrierContentEnd accepts that table only when it runs exactly to the end of the file,
 * then steps back over its alignment zeros. Any failed read or out-of-range field falls back to
 * the whole file size.
 */
#include "installer/package/signed_carrier.h"

#include "installer/package/package_format.h"

namespace velva::installer {

namespace {

constexpr uint32_t kPeHeaderOffsetField = 0x3C;
constexpr uint32_t kCoffHeaderSize = 20;
constexpr uint16_t kPe32 = 0x10B, kPe32Plus = 0x20B;
constexpr uint32_t kCertificateDirectory = 4;
constexpr uint32_t kMaxAlignment = 7;

struct Directory {
  uint64_t offset = 0;
  uint64_t size = 0;
};

// The certificate table's place from the PE headers; size 0 when there is none.
Directory CertificateTable(const CarrierReader& read, uint64_t fileSize) {
  uint8_t dos[64];
  if (fileSize < sizeof dos || !read(0, dos, sizeof dos) || dos[0] != 'M' || dos[1] != 'Z') return {};
  const uint64_t pe = ReadLe32(dos + kPeHeaderOffsetField);
  uint8_t head[4 + kCoffHeaderSize + 2];
  // fileSize is at least 64 here, so the subtraction cannot wrap.
  if (pe > fileSize - sizeof head || !read(pe, head, sizeof head)) return {};
  if (head[0] != 'P' || head[1] != 'E' || head[2] != 0 || head[3] != 0) return {};
  const uint64_t optional = pe + 4 + kCoffHeaderSize;
  const uint16_t magic = uint16_t(head[24] | head[25] << 8);
  if (magic != kPe32 && magic != kPe32Plus) return {};
  // The data-directory count sits 92 bytes into a PE32 optional header and 108 into a PE32+ one;
  // 8-byte directory entries follow it.
  const uint64_t countField = optional + (magic == kPe32 ? 92 : 108);
  const uint64_t entry = countField + 4 + 8 * kCertificateDirectory;
  uint8_t count[4], table[8];
  if (entry + sizeof table > fileSize || !read(countField, count, 4) || !read(entry, table, 8)) return {};
  // A count of 4 or less means the directory has no certificate slot.
  if (ReadLe32(count) <= kCertificateDirectory) return {};
  return Directory{ReadLe32(table), ReadLe32(table + 4)};
}

}  // namespace

uint64_t CarrierContentEnd(const CarrierReader& read, uint64_t fileSize) {
  const Directory table = CertificateTable(read, fileSize);
  if (table.size == 0 || table.offset > fileSize || table.size != fileSize - table.offset) return fileSize;
  uint64_t end = table.offset;
  uint8_t before[kMaxAlignment];
  const uint64_t span = end < kMaxAlignment ? end : kMaxAlignment;
  if (span == 0 || !read(end - span, before, size_t(span))) return end;
  // Only zeros are dropped, at most 7: a table at offset 1000 whose bytes 997 to 999 are zero
  // gives 997.
  for (uint64_t i = span; i > 0 && before[i - 1] == 0; --i) --end;
  return end;
}

}  // namespace velva::installer
