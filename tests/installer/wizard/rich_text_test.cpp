// Plain-text reading, choosing the reader for a file, and the HTML the viewer
// is given (escaping, emphasis, sizes, spacing).
#include "installer/wizard/rich_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "installer/wizard/rich_text_html.h"
#include "installer/wizard/rtf_reader.h"
#include "tests/installer/wizard/rich_text_dump.h"

namespace velva::installer {
namespace {

using testing::Dump;
namespace fs = std::filesystem;

std::string DataPath(const std::string& name) {
  return std::string(VELVA_TEST_DATA_DIR) + "/rich_text/" + name;
}

TEST(PlainText, EncodingsAndLineEnds) {
  // Overlong, surrogate, above U+10FFFF and cut short: one U+FFFD per byte.
  std::string elevenReplacements;
  for (int i = 0; i < 11; ++i) elevenReplacements += "\xEF\xBF\xBD";
  const char* kElevenReplacements = elevenReplacements.c_str();
  struct Case {
    std::string bytes;
    const char* expected;
  };
  const Case cases[] = {
      {"Gr\xFC\xDF" "e\r\n\r\nx\rY\nz", "Grüße||x|Y|z"},
      {"\x80\x9F\x81 \xA0", "€Ÿ\xC2\x81 \xC2\xA0"},
      {"a\r\n", "a"},
      {"\r\n\r\n", "|"},
      {"\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F\xFF!", "Grüß\xEF\xBF\xBD!"},
      {"\xEF\xBB\xBF\xC0\xAF\xED\xA0\x80\xF4\x90\x80\x80\xE2\x82", kElevenReplacements},
      {"{\\rtf1 \\b x}", "{\\rtf1 \\b x}"},
      {"a\tb<c>", "a\tb<c>"},
      {"", ""},
  };
  for (const Case& c : cases) {
    const RichDocument doc = ParsePlainText(c.bytes);
    EXPECT_EQ(Dump(doc), c.expected) << "input: " << c.bytes;
    EXPECT_TRUE(doc.error.empty()) << c.bytes;
  }
  const RichDocument huge = ParsePlainText(std::string(kMaxRichTextInput + 1, 'x'));
  EXPECT_TRUE(huge.paragraphs.empty());
  EXPECT_FALSE(huge.error.empty());
}

TEST(RichTextFile, ReaderChosenByExtensionAndContent) {
  const fs::path dir = fs::temp_directory_path() / "velva_rich_text_test";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string rtf = "{\\rtf1 \\b Lizenz}";
  std::ofstream(dir / "licence.Rtf", std::ios::binary) << rtf;
  std::ofstream(dir / "licence.txt", std::ios::binary) << rtf;
  std::ofstream(dir / "rtf", std::ios::binary) << rtf;
  std::ofstream(dir / "empty.rtf", std::ios::binary) << "";

  struct Case {
    std::string path;
    const char* expected;
    bool error;
  };
  const Case cases[] = {
      {(dir / "licence.Rtf").string(), "{b:Lizenz}", false},
      {(dir / "licence.txt").string(), "{\\rtf1 \\b Lizenz}", false},
      {(dir / "rtf").string(), "{\\rtf1 \\b Lizenz}", false},
      {DataPath("plain_named.rtf"), "Nur Text, trotz Endung.", false},
      {DataPath("licence_cp1252.txt"), "Lizenz für Velvadeck||Preis: 0 €", false},
      {DataPath("readme_utf8.txt"), "Liesmich äöü|Zeile 2", false},
      {(dir / "empty.rtf").string(), "", false},
      {(dir / "missing.rtf").string(), "", true},
      {dir.string(), "", true},
  };
  for (const Case& c : cases) {
    const RichDocument doc = LoadRichTextFile(c.path);
    EXPECT_EQ(Dump(doc), c.expected) << c.path;
    EXPECT_EQ(!doc.error.empty(), c.error) << c.path << ": " << doc.error;
    EXPECT_EQ(HasVisibleText(doc), *c.expected != '\0') << c.path;
  }
  fs::remove_all(dir);
}

TEST(RichTextFile, VisibleTextIgnoresWhiteSpace) {
  EXPECT_FALSE(HasVisibleText(ParseRtf("{\\rtf1 \\par \\tab\\line\\par}")));
  EXPECT_FALSE(HasVisibleText(ParseRtf("{\\rtf1{\\fonttbl Arial;}{\\pict 0102}}")));
  EXPECT_TRUE(HasVisibleText(ParseRtf("{\\rtf1 \\par .}")));
}

TEST(RichTextHtml, EscapesTextAndKeepsEmphasis) {
  RichDocument doc;
  TextRun plain{"a <b> & \"c\"", false, false, false, kDefaultTextPoints};
  TextRun bold{"B", true, false, false, kDefaultTextPoints};
  TextRun all{"X", true, true, true, 24.0};
  TextRun small{"s", false, true, false, 8.0};
  doc.paragraphs = {{{plain, bold}}, {}, {{all, small}}};
  EXPECT_EQ(RichTextToHtml(doc),
            "<html><body>\n"
            "a &lt;b&gt; &amp; &quot;c&quot;<b>B</b><br>\n"
            "<br>\n"
            "<font size=7><b><i><u>X</u></i></b></font><font size=1><i>s</i></font><br>\n"
            "</body></html>\n");
}

TEST(RichTextHtml, KeepsSpacingVisible) {
  RichDocument doc;
  doc.paragraphs = {{{TextRun{"  two  spaces\tand\nnext", false, false, false, kDefaultTextPoints},
                      TextRun{" b", true, false, false, kDefaultTextPoints}}}};
  EXPECT_NE(RichTextToHtml(doc).find(
                "&nbsp;&nbsp;two &nbsp;spaces&nbsp;&nbsp;&nbsp;&nbsp;and<br>\nnext<b> b</b><br>"),
            std::string::npos)
      << RichTextToHtml(doc);
}

TEST(RichTextHtml, FontSizeSteps) {
  const std::pair<double, int> cases[] = {{12, 3}, {10, 2}, {14.5, 4}, {8, 1}, {1, 1},
                                          {17, 5}, {20, 6}, {24, 7},   {1638, 7}, {0, 3}};
  for (const auto& [points, size] : cases) EXPECT_EQ(HtmlFontSize(points), size) << points;
}

}  // namespace
}  // namespace velva::installer
