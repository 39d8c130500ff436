// Version resources: lookups in built images (both header kinds), the size
// limit, every header and directory field damaged in turn, truncation at
// every length, and hostile VS_VERSIONINFO trees.
#include "platform/os/version_resource.h"

#include <gtest/gtest.h>

#include "platform/os/language_name.h"
#include "tests/platform/os/pe_builder.h"

namespace velva::os {
namespace {

using namespace testing;

// The one table, keyed 040704E4, holds three strings. The description includes a character outside
// the Basic Multilingual Plane, which UTF-16 stores as a surrogate pair, so decoding to UTF-8 must
// join the pair into four bytes.
Bytes StandardVersion() {
  return SimpleVersion(0x0407, 0x04E4, {{u"CompanyName", u"Velva"},
                                        {u"FileDescription", u"Kartenspiele \u00e4\u20ac \U0001F0A1"},
                                        {u"FileVersion", u"1.2.3.4"}});
}

// The same blob is embedded under both optional header kinds, and every lookup must give the same
// answers.
TEST(VersionResource, FindsTranslationAndStringsInBothHeaderKinds) {
  for (bool pe32plus : {false, true}) {
    const PeImage image = BuildPe(StandardVersion(), pe32plus);
    std::string error;
    const std::optional<VersionResource> res = VersionResourceFromImage(image.bytes, &error);
    ASSERT_TRUE(res) << error;
    ASSERT_TRUE(res->FirstTranslation());
    EXPECT_EQ(res->FirstTranslation()->language, 0x0407);
    EXPECT_EQ(res->FirstTranslation()->codePage, 0x04E4);
    EXPECT_EQ(res->FindString("040704E4", "FileVersion"), "1.2.3.4");
    // Table keys and string names are matched without regard to case.
    EXPECT_EQ(res->FindString("040704e4", "filedescription"), "Kartenspiele ä€ \xF0\x9F\x82\xA1");
    EXPECT_EQ(res->FindString("040704E4", "ProductName"), std::nullopt);
    EXPECT_EQ(res->FindString("040904E4", "FileVersion"), std::nullopt);
    EXPECT_EQ(res->FindString("", "FileVersion"), std::nullopt);
  }
}

// FirstTranslation takes the first pair in the Translation value, whatever the order of the
// tables, and each table is found by its own key.
TEST(VersionResource, FirstTranslationAndTableByKey) {
  VersionSpec spec;
  spec.tables = {{u"040904B0", {{u"FileVersion", u"en"}}}, {u"040704E4", {{u"FileVersion", u"de"}}}};
  spec.translations = {{0x0407, 0x04E4}, {0x0409, 0x04B0}};
  const std::optional<VersionResource> res = VersionResource::Parse(VersionBlob(spec));
  ASSERT_TRUE(res);
  EXPECT_EQ(res->FirstTranslation()->language, 0x0407);
  EXPECT_EQ(res->FindString("040704E4", "FileVersion"), "de");
  EXPECT_EQ(res->FindString("040904B0", "FileVersion"), "en");

  // An empty Translation value, or no VarFileInfo at all, still parses, but gives no translation.
  spec.translations.clear();  // an empty Translation value
  EXPECT_FALSE(VersionResource::Parse(VersionBlob(spec))->FirstTranslation());
  spec.varFileInfo = false;
  EXPECT_FALSE(VersionResource::Parse(VersionBlob(spec))->FirstTranslation());
}

// The tree itself stays under the limit, so only the zero padding decides: exactly
// kMaxVersionResourceSize is accepted, and one byte more is treated as no resource.
TEST(VersionResource, ResourceAboveSignedSixteenBitsCountsAsAbsent) {
  Bytes blob = SimpleVersion(0x0407, 0x04E4, {{u"Comments", std::u16string(16000, u'x')},
                                               {u"FileVersion", u"9"}});
  ASSERT_LT(blob.size(), kMaxVersionResourceSize);
  for (size_t size : {kMaxVersionResourceSize, kMaxVersionResourceSize + 1}) {
    blob.resize(size, 0);  // bytes behind the tree belong to the resource as well
    const std::optional<VersionResource> res = VersionResourceFromImage(BuildPe(blob).bytes);
    EXPECT_EQ(res.has_value(), size <= kMaxVersionResourceSize) << size;
    if (res) {
      EXPECT_EQ(res->FindString("040704E4", "FileVersion"), "9");
    }
  }
}

// base is a pointer to a PeLayout field, so each damage is written relative to the structure it
// targets in the built image.
struct Damage {
  const char* what;
  size_t PeLayout::*base;  // nullptr: from the start of the file
  size_t offset;
  int width;  // 2 or 4 bytes
  uint32_t value;
};

TEST(VersionResource, DamagedHeadersAndDirectoriesGiveNothing) {
  const Damage damages[] = {
      {"no MZ", nullptr, 0, 2, 0x5A4E},
      {"PE header beyond the file", nullptr, 0x3C, 4, 0xFFFFFFF0},
      {"PE signature", &PeLayout::peHeader, 0, 4, 0x00004550 + 1},
      {"no sections", &PeLayout::peHeader, 6, 2, 0},
      {"too many sections", &PeLayout::peHeader, 6, 2, 0xFFFF},
      {"optional header beyond the file", &PeLayout::peHeader, 20, 2, 0xFFFF},
      {"optional header too short", &PeLayout::peHeader, 20, 2, 100},
      {"unknown optional header", &PeLayout::optionalHeader, 0, 2, 0x0107},
      {"two data directories", &PeLayout::optionalHeader, 92, 4, 2},
      {"no resource directory", &PeLayout::optionalHeader, 96 + 16, 4, 0},
      {"resources outside every section", &PeLayout::optionalHeader, 96 + 16, 4, 0xFFFFFFF0},
      {"section data beyond the file", &PeLayout::sectionTable, 20, 4, 0xFFFFFF00},
      {"section data too short for the directory", &PeLayout::sectionTable, 16, 4, 0x40},
      {"root entries beyond the section", &PeLayout::resources, 12, 2, 0xFFFF},
      {"no version type", &PeLayout::resources, 24, 4, 17},
      {"version type is no directory", &PeLayout::resources, 28, 4, 0x20},
      {"type directory far away", &PeLayout::resources, 28, 4, 0xFFFFFFFF},
      {"name entry is no directory", &PeLayout::typeDirectory, 20, 4, 0x38},
      {"language entry loops to the root", &PeLayout::resources, 0x4C, 4, 0x80000000},
      {"data entry beyond the section", &PeLayout::resources, 0x4C, 4, 0x7FFFFFF8},
      {"data outside every section", &PeLayout::dataEntry, 0, 4, 0xFFFFFFF0},
      {"data size wraps", &PeLayout::dataEntry, 4, 4, 0xFFFFFFFF},
      {"empty data", &PeLayout::dataEntry, 4, 4, 0},
      {"data size beyond the section", &PeLayout::dataEntry, 4, 4, 0x7000},
      {"root key", &PeLayout::versionData, 6, 2, 'W'},
      {"root length zero", &PeLayout::versionData, 0, 2, 0},
      {"root longer than the resource", &PeLayout::versionData, 0, 2, 0xFFFF},
  };
  const PeImage good = BuildPe(StandardVersion());
  for (const Damage& d : damages) {
    Bytes bytes = good.bytes;
    // The pointer to member is applied to the layout of the intact image, and then the field
    // offset is added.
    const size_t at = (d.base ? good.layout.*d.base : 0) + d.offset;
    if (d.width == 2) Put16(bytes, at, d.value);
    else Put32(bytes, at, d.value);
    std::string error;
    // Every single damage must yield no resource and a non-empty error message.
    EXPECT_FALSE(VersionResourceFromImage(bytes, &error)) << d.what;
    EXPECT_FALSE(error.empty()) << d.what;
  }
}

TEST(VersionResource, TruncatedImagesGiveNothingOrTheWholeResource) {
  const PeImage image = BuildPe(StandardVersion());
  // A prefix of the image holds the whole resource exactly when it reaches the end of the version
  // data. Shorter prefixes must give nothing, never a partial result.
  const size_t needed = image.layout.versionData + StandardVersion().size();
  for (size_t length = 0; length <= image.bytes.size(); ++length) {
    const std::optional<VersionResource> res =
        VersionResourceFromImage(std::span(image.bytes.data(), length));
    // ASSERT stops at the first wrong length, so a single failure is not repeated for every
    // following byte.
    ASSERT_EQ(res.has_value(), length >= needed) << length;
    if (res) {
      EXPECT_EQ(res->FindString("040704E4", "FileVersion"), "1.2.3.4");
    }
  }
}

TEST(VersionResource, HostileTreesAnswerWithinTheirBounds) {
  // A string whose length counts bytes instead of characters, one without
  // its NUL, a lone surrogate, and a child claiming more room than its parent.
  Bytes bytesLength = Node(u"FileVersion", Utf16z(u"1.0"), 8, 1);
  Bytes noNul = Node(u"Comments", Bytes{'a', 0, 'b', 0}, 2, 1);
  Bytes surrogate = Node(u"ProductName", Bytes{0x3D, 0xD8, 'x', 0, 0, 0}, 3, 1);
  Bytes overlong = StringNode(u"LegalCopyright", u"c");
  // The node's length field is overwritten with a size larger than its parent table.
  Put16(overlong, 0, 0x7000);
  Bytes table = Node(u"040704E4", {}, 0, 1, {bytesLength, noNul, surrogate, overlong});
  Bytes root = Node(u"VS_VERSION_INFO", Bytes(52, 0), 52, 0, {Node(u"StringFileInfo", {}, 0, 1, {table})});
  const std::optional<VersionResource> res = VersionResource::Parse(root);
  ASSERT_TRUE(res);
  // A length counted in bytes still yields "1.0", and a string without its NUL yields "ab". The
  // lone surrogate becomes U+FFFD followed by "x", and the oversized child is not found at all.
  EXPECT_EQ(res->FindString("040704E4", "FileVersion"), "1.0");
  EXPECT_EQ(res->FindString("040704E4", "Comments"), "ab");
  EXPECT_EQ(res->FindString("040704E4", "ProductName"), "\xEF\xBF\xBDx");
  EXPECT_EQ(res->FindString("040704E4", "LegalCopyright"), std::nullopt);
  // The tree has no VarFileInfo, so there is no translation.
  EXPECT_EQ(res->FirstTranslation(), std::nullopt);

  // The key runs to the node's end without a terminator, so the root cannot be parsed.
  Bytes keyWithoutEnd = {8, 0, 0, 0, 0, 0, 'V', 0};
  EXPECT_FALSE(VersionResource::Parse(keyWithoutEnd));
  EXPECT_FALSE(VersionResource::Parse({}));
  // An empty blob and one byte past the size limit are both rejected.
  EXPECT_FALSE(VersionResource::Parse(Bytes(kMaxVersionResourceSize + 1, 0)));
}

// A resource loaded from a file must match the one parsed from the same bytes in memory, and a
// missing file must give an error message.
TEST(VersionResource, FilesAreReadLikeMemory) {
  const std::string path = ::testing::TempDir() + "velva_version_resource.exe";
  const Bytes bytes = BuildPe(StandardVersion()).bytes;
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  const std::optional<VersionResource> res = LoadVersionResource(path);
  ASSERT_TRUE(res);
  EXPECT_EQ(res->FindString("040704E4", "FileVersion"), "1.2.3.4");
  std::string error;
  EXPECT_FALSE(LoadVersionResource(path + ".missing", &error));
  EXPECT_FALSE(error.empty());
  std::remove(path.c_str());
}

// Unknown ids are shown as "Unknown language" with four upper-case hex digits. Every name, known
// or not, fits within kMaxLanguageNameLength.
TEST(LanguageName, SystemNamesOfTheInstallerLanguages) {
  const std::pair<uint16_t, const char*> names[] = {
      {0x0000, "Language Neutral"},
      {0x0407, "German (Germany)"},      {0x0807, "German (Switzerland)"},
      {0x0C07, "German (Austria)"},      {0x1007, "German (Luxembourg)"},
      {0x1407, "German (Liechtenstein)"}, {0x0007, "German"},
      {0x0409, "English (United States)"}, {0x0809, "English (United Kingdom)"},
      {0x0C09, "English (Australia)"},   {0x1009, "English (Canada)"},
      {0x1409, "English (New Zealand)"}, {0x1809, "English (Ireland)"},
      {0x040A, "Spanish (Spain, Traditional Sort)"}, {0x0C0A, "Spanish (Spain, International Sort)"},
      {0x080A, "Spanish (Mexico)"},      {0x040C, "French (France)"},
      {0x080C, "French (Belgium)"},      {0x0C0C, "French (Canada)"},
      {0x100C, "French (Switzerland)"},  {0x140C, "French (Luxembourg)"},
      {0x0410, "Italian (Italy)"},       {0x0810, "Italian (Switzerland)"},
      {0x0413, "Dutch (Netherlands)"},   {0x0813, "Dutch (Belgium)"},
      {0x0416, "Portuguese (Brazil)"},   {0x0816, "Portuguese (Portugal)"},
      {0x0418, "Romanian (Romania)"},    {0x0419, "Russian (Russia)"},
      {0x041F, "Turkish (Turkey)"},      {0x7C13, "Dutch"},
      {0x0436, "Unknown language (0x0436)"}, {0xFFFF, "Unknown language (0xFFFF)"},
  };
  for (const auto& [id, name] : names) {
    EXPECT_EQ(LanguageDisplayName(id), name) << std::hex << id;
    EXPECT_LE(LanguageDisplayName(id).size(), kMaxLanguageNameLength);
  }
}

}  // namespace
}  // namespace velva::os
