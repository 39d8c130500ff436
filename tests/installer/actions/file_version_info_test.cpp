// The file-version text: its three fields from built program files, each
// missing part, the language names, files without a version resource, and
// the corpus under tests/data/version.
#include "installer/actions/file_version_info.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/platform/os/pe_builder.h"

namespace velva::installer {
namespace {

using namespace os::testing;
namespace fs = std::filesystem;

// Each test gets an empty folder of its own under the system temp folder. SetUp clears it first,
// so files left by an aborted earlier run never reach the test, and TearDown removes it again.
class FileVersionInfo : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Writes the bytes as a binary file in the test's folder and returns its path; an earlier file
  // of that name is overwritten.
  std::string Write(const std::string& name, const Bytes& bytes) {
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path.string();
  }
  // Wraps a version resource in a built program file and returns ReadFileVersionInfo's text for
  // it. The resource's own language is given apart from the translations inside the blob; it
  // defaults to 0x0407.
  std::string InfoOf(const Bytes& version, uint16_t resourceLanguage = 0x0407) {
    return ReadFileVersionInfo(Write("program.exe", BuildPe(version, false, resourceLanguage).bytes));
  }

  // One folder per test: CTest runs the tests of this file side by side.
  fs::path dir_ = fs::temp_directory_path() /
                  (std::string("velva_file_version_") +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

// Each expected text is "FileVersion|FileDescription|language name". A missing string leaves its
// field empty but keeps both separators, so a resource with no strings at all gives only the
// language name after "||".
TEST_F(FileVersionInfo, FieldsFromTheFirstTranslation) {
  const std::pair<std::u16string, std::u16string> both[] = {{u"FileDescription", u"Velvadeck"},
                                                            {u"FileVersion", u"1.0.0.7"}};
  struct Case {
    uint16_t language, codePage;
    std::vector<std::pair<std::u16string, std::u16string>> strings;
    const char* expected;
  };
  const Case cases[] = {
      {0x0407, 0x04E4, {both[0], both[1]}, "1.0.0.7|Velvadeck|German (Germany)"},
      {0x0407, 0x04E4, {both[1]}, "1.0.0.7||German (Germany)"},
      {0x0407, 0x04E4, {both[0]}, "|Velvadeck|German (Germany)"},
      {0x0409, 0x04B0, {both[0], both[1]}, "1.0.0.7|Velvadeck|English (United States)"},
      {0x0C0A, 0x04E4, {}, "||Spanish (Spain, International Sort)"},
      {0x0000, 0x04B0, {both[1]}, "1.0.0.7||Language Neutral"},
      {0x0816, 0x04E4, {{u"FileVersion", u"3,1"}}, "3,1||Portuguese (Portugal)"},
  };
  // The language handed to InfoOf matches the translation's language in every case, so these cases
  // never pit the resource language against the translation.
  for (const Case& c : cases)
    EXPECT_EQ(InfoOf(SimpleVersion(c.language, c.codePage, c.strings), c.language), c.expected);
}

TEST_F(FileVersionInfo, TableMustMatchTheTranslation) {
  // The strings sit in a table for another code page: the language is known,
  // the strings are not found. Without any translation there is no table key.
  VersionSpec spec;
  spec.tables = {{u"040704B0", {{u"FileVersion", u"1.0"}}}};
  spec.translations = {{0x0407, 0x04E4}};
  // The table key names code page 04B0 while the only translation names 04E4. The language name
  // still comes from the translation, but no string is looked up.
  EXPECT_EQ(InfoOf(VersionBlob(spec)), "||German (Germany)");
  spec.translations.clear();
  // With the translation list empty, the language name goes as well, leaving only the two
  // separators.
  EXPECT_EQ(InfoOf(VersionBlob(spec)), "||");
  spec.varFileInfo = false;
  // Dropping the VarFileInfo block as well still gives the separators and nothing else.
  EXPECT_EQ(InfoOf(VersionBlob(spec)), "||");
  // The key is written with lowercase hex digits and still matches translation 0x0407/0x04E4, so
  // the lookup does not depend on the digits' case.
  spec.tables = {{u"040704e4", {{u"FileVersion", u"1.0"}}}};
  spec.translations = {{0x0407, 0x04E4}};
  spec.varFileInfo = true;
  EXPECT_EQ(InfoOf(VersionBlob(spec)), "1.0||German (Germany)");
}

// Each unreadable input gives the empty text, not "||". This covers an empty file, a built program
// cut off part way, a file with only a leading "MZ", a missing path, a folder and an empty path.
TEST_F(FileVersionInfo, EmptyForFilesWithoutAVersionResource) {
  const Bytes pe = BuildPe(SimpleVersion(0x0407, 0x04E4, {{u"FileVersion", u"1.0"}})).bytes;
  EXPECT_EQ(ReadFileVersionInfo(Write("empty.exe", {})), "");
  EXPECT_EQ(ReadFileVersionInfo(Write("half.exe", Bytes(pe.begin(), pe.begin() + 0x420))), "");
  EXPECT_EQ(ReadFileVersionInfo(Write("text.exe", Bytes{'M', 'Z', '\n'})), "");
  EXPECT_EQ(ReadFileVersionInfo((dir_ / "missing.exe").string()), "");
  EXPECT_EQ(ReadFileVersionInfo(dir_.string()), "");
  EXPECT_EQ(ReadFileVersionInfo(""), "");
}

TEST(FileVersionInfoCorpus, Files) {
  const std::pair<const char*, const char*> corpus[] = {
      {"velvadeck_de.exe", "1.0.0.7|Velvadeck Kartenspiele|German (Germany)"},
      {"tool_en_x64.exe", "2.5||English (United States)"},
      {"truncated.exe", ""},
      {"language_loop.exe", ""},
      {"oversized_resource.exe", ""},
      {"program.elf", ""},
      {"script.sh", ""},
      {"mz_only.exe", ""},
  };
  // Streaming the file name with each failure tells which corpus file broke.
  for (const auto& [file, expected] : corpus)
    EXPECT_EQ(ReadFileVersionInfo(std::string(VELVA_TEST_DATA_DIR) + "/version/" + file), expected)
        << file;
}

}  // namespace
}  // namespace velva::installer
