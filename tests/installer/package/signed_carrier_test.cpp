// A setup program signed after its package was appended carries its
// signature behind the package: the reader finds the package before the
// certificate table (and its alignment zeros), and ignores tables that do
// not end the file or headers that do not hold together.
#include "installer/package/signed_carrier.h"

#include <gtest/gtest.h>

#include "installer/package/package_reader.h"
#include "tests/installer/package/package_builder.h"

using namespace velva::installer;
using namespace velva::installer::testing;

namespace {

constexpr size_t kPeAt = 0x80;
constexpr size_t kOptionalAt = kPeAt + 4 + 20;
constexpr size_t kCertificateEntryAt = kOptionalAt + 112 + 4 * 8;

void Put32At(std::string& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + size_t(i)] = char(uint8_t(v >> (8 * i)));
}

// The headers of a 64-bit program image with 16 data directories, all empty.
std::string ProgramImage() {
  std::string b(0x200, '\0');
  b[0] = 'M', b[1] = 'Z';
  Put32At(b, 0x3C, kPeAt);
  b.replace(kPeAt, 4, std::string("PE\0\0", 4));
  b[kOptionalAt] = char(0x0B), b[kOptionalAt + 1] = char(0x02);
  Put32At(b, kOptionalAt + 108, 16);
  return b;
}

// Signs `file` the way a signing tool does: zeros up to a multiple of 8,
// then the certificate table, named in the image's directory.
std::string Signed(std::string file) {
  while (file.size() % 8) file.push_back('\0');
  const std::string table = "\x20\x00\x00\x00\x00\x02\x02\x00signature bytes.......";
  Put32At(file, kCertificateEntryAt, uint32_t(file.size()));
  Put32At(file, kCertificateEntryAt + 4, uint32_t(table.size()));
  return file + table;
}

uint64_t ContentEnd(const std::string& file) {
  return CarrierContentEnd(
      [&](uint64_t at, uint8_t* buffer, size_t n) {
        if (at > file.size() || n > file.size() - at) return false;
        std::copy_n(file.data() + at, n, buffer);
        return true;
      },
      file.size());
}

TEST(SignedCarrier, ThePackageIsFoundBeforeTheSignatureWhateverTheAlignment) {
  TempFolder tmp;
  for (size_t extra = 0; extra < 8; ++extra) {
    const std::string carrier = Carrier({{std::string("a") + std::string(extra, 'x') + ".txt", kKindFile, "data"}},
                                        ProgramImage());
    const std::string path = (tmp.path() / "setup.exe").string();
    WriteFile(path, Signed(carrier));
    ASSERT_TRUE(OpenPackage(path)) << "name length " << extra << ": " << CurrentPackage().error;
    ASSERT_EQ(CurrentPackage().entries.size(), 1u);
    EXPECT_EQ(CurrentPackage().entries[0].size, 4);
    EXPECT_EQ(ContentEnd(Signed(carrier)), carrier.size());
  }
}

TEST(SignedCarrier, OtherFilesEndWhereTheyEnd) {
  const std::string image = ProgramImage() + "package";
  std::string tableInside = Signed(image) + "more";  // the table does not end the file
  std::string farOffset = Signed(image);
  Put32At(farOffset, kCertificateEntryAt, 0xFFFFFFF0u);
  std::string wildHeader = Signed(image);
  Put32At(wildHeader, 0x3C, 0xFFFFFF00u);
  std::string fewDirectories = Signed(image);
  Put32At(fewDirectories, kOptionalAt + 108, 4);
  std::string notAProgram = Signed(image);
  notAProgram[0] = 'X';
  const std::pair<const char*, const std::string*> cases[] = {
      {"unsigned", &image},           {"table inside", &tableInside},        {"table far away", &farOffset},
      {"wild header", &wildHeader},   {"no table directory", &fewDirectories}, {"not a program", &notAProgram}};
  for (const auto& [name, file] : cases) EXPECT_EQ(ContentEnd(*file), file->size()) << name;
  EXPECT_EQ(ContentEnd(""), 0u);
  EXPECT_EQ(ContentEnd("MZ"), 2u);
}

}  // namespace
