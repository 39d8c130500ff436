// Plain-text reading (encodings, line ends), choosing the reader for a file,
// and the size limit of a file.
#include "installer/wizard/rich_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "installer/wizard/rtf_reader.h"
#include "setup_common/text_encoding.h"
#include "tests/installer/wizard/rich_text_dump.h"

namespace velva::installer {
namespace {

using testing::Dump;
namespace fs = std::filesystem;

// Builds a path to an existing file in the rich_text folder under VELVA_TEST_DATA_DIR. Unlike the
// temporary files below, these files are neither written nor removed by the tests.
std::string DataPath(const std::string& name) {
  return std::string(VELVA_TEST_DATA_DIR) + "/rich_text/" + name;
}

// Each case goes through ParsePlainText and is compared in Dump form. CR LF and a lone CR both
// become "\n" inside the text, and one trailing line end is dropped, so "\r\n\r\n" gives a single
// "\n".
TEST(PlainText, EncodingsAndLineEnds) {
  // Overlong, surrogate, above U+10FFFF and cut short: one U+FFFD per byte.
  std::string elevenReplacements;
  // One replacement character per invalid byte: the overlong pair gives 2, the surrogate 3, the
  // sequence above U+10FFFF 4 and the cut-short pair 2, 11 in all. The byte-order mark in front of
  // them gives none.
  for (int i = 0; i < 11; ++i) elevenReplacements += "\xEF\xBF\xBD";
  // The case table stores a const char*, so the string behind it must outlive the table; it does,
  // because both last to the end of the test.
  const char* kElevenReplacements = elevenReplacements.c_str();
  // Where a hex escape is followed by a hex letter, as in "\xDF" "e", the literals are split,
  // because "\xDFe" would be read as a single escape.
  struct Case {
    std::string bytes;
    const char* expected;
  };
  // RTF-looking input stays literal text, because ParsePlainText does not interpret it. After a
  // byte-order mark, a bad byte becomes a replacement character rather than switching the whole
  // text to Windows-1252.
  const Case cases[] = {
      {"Gr\xFC\xDF" "e\r\n\r\nx\rY\nz", "Grüße\n\nx\nY\nz"},
      {"\x80\x9F\x81 \xA0", "€Ÿ\xC2\x81 \xC2\xA0"},
      {"a\r\n", "a"},
      {"\r\n\r\n", "\n"},
      // Valid UTF-8 without a byte-order mark is UTF-8; one stray byte makes
      // the whole text Windows-1252.
      {"f\xC3\xBCr \xE2\x82\xAC\r\n\xF0\x9F\x82\xA1", "für €\n🂡"},
      {"f\xC3\xBCr \xFC", "fÃ¼r ü"},
      {"\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F\xFF!", "Grüß\xEF\xBF\xBD!"},
      {"\xEF\xBB\xBF\xC0\xAF\xED\xA0\x80\xF4\x90\x80\x80\xE2\x82", kElevenReplacements},
      {"{\\rtf1 \\b x}", "{\\rtf1 \\b x}"},
      {"a\tb<c>", "a\tb<c>"},
      {"", ""},
  };
  for (const Case& c : cases) {
    const RichDocument doc = ParsePlainText(c.bytes);
    // The input is printed on failure so that a failing case names itself.
    EXPECT_EQ(Dump(doc), c.expected) << "input: " << c.bytes;
    // No case may report an error, not even the one with invalid UTF-8 after a byte-order mark:
    // bad bytes are replaced, not refused.
    EXPECT_TRUE(doc.error.empty()) << c.bytes;
  }
  // One byte over kMaxRichTextInput is refused as a whole: no paragraphs and an error, rather than
  // text cut at the limit.
  const RichDocument huge = ParsePlainText(std::string(kMaxRichTextInput + 1, 'x'));
  EXPECT_TRUE(huge.paragraphs.empty());
  EXPECT_FALSE(huge.error.empty());
}

// Checks IsValidUtf8 directly against the shapes the plain-text cases depend on. Empty input,
// ASCII and the highest code point are valid; each malformed shape is not.
TEST(PlainText, Utf8ValidityDecidesTheEncoding) {
  const std::pair<const char*, bool> cases[] = {
      {"", true},
      {"ascii", true},
      {"\xC3\xBC\xE2\x82\xAC\xF0\x9F\x82\xA1\xF4\x8F\xBF\xBF", true},  // ü € 🂡 U+10FFFF
      {"\xFC", false},                       // Windows-1252 ü
      {"\xC0\xAF", false},                  // overlong
      {"\xE0\x80\xAF", false},             // overlong
      {"\xED\xA0\x80", false},             // surrogate
      {"\xF4\x90\x80\x80", false},        // above U+10FFFF
      {"a\xE2\x82", false},                 // cut short
      {"\x80", false},                       // continuation without lead
  };
  for (const auto& [bytes, valid] : cases) EXPECT_EQ(velva::setup::IsValidUtf8(bytes), valid) << bytes;
}

// Files are written in binary so their bytes are exact. licence.Rtf is parsed as RTF whatever the
// case of its extension, but RTF content named .txt, or a file called rtf with no extension, stays
// plain text.
TEST(RichTextFile, ReaderChosenByExtensionAndContent) {
  const fs::path dir = fs::temp_directory_path() / "velva_rich_text_test";
  // Removing the folder first keeps files left by an aborted earlier run from changing the
  // results.
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string rtf = "{\\rtf1 \\b Lizenz}";
  std::ofstream(dir / "licence.Rtf", std::ios::binary) << rtf;
  std::ofstream(dir / "licence.txt", std::ios::binary) << rtf;
  std::ofstream(dir / "rtf", std::ios::binary) << rtf;
  // The empty .rtf is expected to load without an error, although ParseRtf on an empty string
  // reports one.
  std::ofstream(dir / "empty.rtf", std::ios::binary) << "";
  std::ofstream(dir / "utf8.txt", std::ios::binary) << "Lizenz f\xC3\xBCr alle\n";

  struct Case {
    std::string path;
    const char* expected;
    bool error;
  };
  // A .rtf file without RTF content, such as plain_named.rtf, is read as plain text without an
  // error. A missing path and a directory both give an error and no text.
  const Case cases[] = {
      {(dir / "licence.Rtf").string(), "{b:Lizenz}", false},
      {(dir / "licence.txt").string(), "{\\rtf1 \\b Lizenz}", false},
      {(dir / "rtf").string(), "{\\rtf1 \\b Lizenz}", false},
      {DataPath("plain_named.rtf"), "Nur Text, trotz Endung.", false},
      {DataPath("licence_cp1252.txt"), "Lizenz für Velvadeck\n\nPreis: 0 €", false},
      {DataPath("readme_utf8.txt"), "Liesmich äöü\nZeile 2", false},
      {(dir / "utf8.txt").string(), "Lizenz für alle", false},
      {(dir / "empty.rtf").string(), "", false},
      {(dir / "missing.rtf").string(), "", true},
      {dir.string(), "", true},
  };
  for (const Case& c : cases) {
    const RichDocument doc = LoadRichTextFile(c.path);
    EXPECT_EQ(Dump(doc), c.expected) << c.path;
    EXPECT_EQ(!doc.error.empty(), c.error) << c.path << ": " << doc.error;
    // HasVisibleText must be true exactly when the expected dump is non-empty, so the empty file
    // and both error cases count as having no text.
    EXPECT_EQ(HasVisibleText(doc), *c.expected != '\0') << c.path;
  }
  fs::remove_all(dir);
}

// Paragraph ends, tabs and line breaks alone are not visible text, and neither are the dropped
// font table and picture; a single dot after them is.
TEST(RichTextFile, VisibleTextIgnoresWhiteSpace) {
  EXPECT_FALSE(HasVisibleText(ParseRtf("{\\rtf1 \\par \\tab\\line\\par}")));
  EXPECT_FALSE(HasVisibleText(ParseRtf("{\\rtf1{\\fonttbl Arial;}{\\pict 0102}}")));
  EXPECT_TRUE(HasVisibleText(ParseRtf("{\\rtf1 \\par .}")));
}

TEST(RichTextFile, AFileAboveTheLimitIsMarkedTooLargeWithoutBeingRead) {
  const fs::path dir = fs::temp_directory_path() / "velva_rich_text_limit";
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const char* name : {"licence.txt", "licence.rtf"}) {
    std::ofstream(dir / name, std::ios::binary) << "x";
    // The one-byte file is extended to one past the limit without writing its content, so the test
    // costs almost no writing. Both extensions must set tooLarge and leave no paragraphs.
    fs::resize_file(dir / name, kMaxRichTextInput + 1);  // sparse: nothing is written
    const RichDocument doc = LoadRichTextFile((dir / name).string());
    EXPECT_TRUE(doc.tooLarge) << name;
    EXPECT_TRUE(doc.paragraphs.empty()) << name;
    // Exactly kMaxRichTextInput bytes is accepted: the limit itself is allowed.
    fs::resize_file(dir / name, kMaxRichTextInput);
    EXPECT_FALSE(LoadRichTextFile((dir / name).string()).tooLarge) << name;
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace velva::installer
