// RTF reader: a table of small documents and the paragraphs and runs they
// give, the corpus under tests/data/rich_text, and the limits.
#include "installer/wizard/rtf_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/installer/wizard/rich_text_dump.h"

namespace velva::installer {
namespace {

using testing::Dump;

// One row of the table. damaged defaults to false, so most rows give only the input and its
// expected Dump text.
struct RtfCase {
  const char* rtf;
  const char* expected;  // Dump form
  bool damaged = false;  // error expected
};

const RtfCase kCases[] = {
    {R"({\rtf1 Hello})", "Hello"},
    {R"({\rtf1 a\par b\par})", "a|b"},
    {R"({\rtf1 a\par\par b})", "a||b"},
    {R"({\rtf1 {\pard\qc Titel\par}\par Text \qr r\par\ql l})", "[c]Titel||[r]Text r|l"},
    {R"({\rtf1 {\qc T}\par\qc\par x\pard})", "[c]T|[c]|[c]x"},
    {R"({\rtf1 a\sect b\page c})", "a|b|c"},
    {R"({\rtf1 {\b bold} {\i it}\b0 x})", "{b:bold} {i:it}x"},
    {R"({\rtf1 \b a\b0 b\i c\i0 \ul d\ulnone e\ul f\ul0 g})", "{b:a}b{i:c}{u:d}e{u:f}g"},
    {R"({\rtf1 \uldb a\ulc1 b\ulnone c})", "{u:ab}c"},
    {R"({\rtf1 \fs20 a{\fs36 b}c\fs21 d})", "{@10:a}{@18:b}{@10:c}{@10.5:d}"},
    {R"({\rtf1 \fs0 a\fs99999 b\fs-4 c})", "a{@1638:bc}"},
    {R"({\rtf1 \b\i\ul\fs30 a\plain b\pard c})", "{biu@15:a}bc"},
    {R"({\rtf1 Gr\'fc\'DFe \'80\'93})", "Grüße €“"},
    {"{\\rtf1 Gr\xfc\xdf" "e}", "Grüße"},
    {R"({\rtf1 \u8364?x\uc2\u8364\'80\'80y\uc0\u228 z})", "€x€yäz"},
    {R"({\rtf1 \u-3913?})", "\xEF\x82\xB7"},
    {R"({\rtf1 \u-10179?\u-8704?!})", "\xF0\x9F\x98\x80!"},
    {R"({\rtf1 \u-10179?x\u-8704?})", "\xEF\xBF\xBDx\xEF\xBF\xBD"},
    {R"({\rtf1 {\uc2 a}\u252 ?b})", "aüb"},
    {R"({\rtf1 \uc3\u252 ?{\b x}})", "ü{b:x}"},
    {R"({\rtf1 \u252\b x\b0 y})", "üxy"},
    {R"({\rtf1{\fonttbl{\f0 Arial;}}{\colortbl;\red0;}{\*\generator W;}{\info{\title T}}a)"
     R"({\pict\wmetafile8 0102}{\*\unknown zz}b{\header h}{\footerr f}{\stylesheet{\s1 N;}}c})",
     "abc"},
    {R"({\rtf1 {\field{\*\fldinst HYPERLINK "x"}{\fldrslt link}} {\field{\fldinst P}{\fldrslt 3}}})",
     "link 3"},
    {R"({\rtf1 {\object\objemb{\*\objdata 0a0b}{\result{\pict 00}}}ok})", "ok"},
    {R"({\rtf1 \trowd\cellx100\cellx200\cellx300 \intbl a\cell b\cell\cell\row)"
     R"( \intbl c\cell\cell e\cell\row after})",
     "a\tb|c\t\te|after"},
    {R"({\rtf1 \\ \{ \} a\~b\-c\_d})", "\\ { } a\xC2\xA0" "bc\xE2\x80\x91" "d"},
    {R"({\rtf1 \emdash\endash\bullet\lquote\rquote\ldblquote\rdblquote\emspace\enspace})",
     "—–•‘’“”\xE2\x80\x83\xE2\x80\x82"},
    {R"({\rtf1 a\line b\tab c	d})", "a\nb\tc\td"},
    {"{\\rtf1 a\nb\r\nc\\\nd\\\r\ne}", "abc|d|e"},
    {R"({\rtf1 a\bin3 {}}b\bin-2 c})", "abc"},
    {R"({\rtf1 {\listtext\'b7\tab}Item\par})", "·\tItem"},
    {R"({\rtf1 a}b)", "a"},
    {"  \r\n{\\rtf1 lead}", "lead"},
    {"{\\rtf1 a\\abcdefghijabcdefghijabcdefghijabcdefghij b}", "ab", true},
    {R"({\rtf1 \fs12345678901 a})", "a", true},
    {R"({\rtf1 a\'zzb\'4})", "azzb4", true},
    {R"({\rtf1 {\b a)", "{b:a}", true},
    {"{\\rtf1 a\\", "a", true},
    {"{\\rtf1 \x01\x1f" "a\\'00\\u0?b}", "ab"},
    {"hello", "", true},
    {"", "", true},
};

// Every row must match in Dump form, report an error exactly when it is marked damaged, and stay
// within the output budget.
TEST(RtfReader, TableOfDocuments) {
  for (const RtfCase& c : kCases) {
    const RichDocument doc = ParseRtf(c.rtf);
    EXPECT_EQ(Dump(doc), c.expected) << "input: " << c.rtf;
    EXPECT_EQ(!doc.error.empty(), c.damaged) << "input: " << c.rtf << " error: " << doc.error;
    EXPECT_FALSE(doc.truncated) << c.rtf;
    // Dump prints an empty plain run as nothing, so this check catches empty runs that the
    // expected string cannot show.
    for (const TextParagraph& p : doc.paragraphs)
      for (const TextRun& run : p.runs) EXPECT_FALSE(run.text.empty()) << c.rtf;
  }
}

// x inside every group keeps the italic, and y after them has none. The outer \rtf1 group counts
// toward the depth, so depth kMaxRtfGroupDepth − 1 reaches exactly the limit and gives no error.
TEST(RtfReader, DeepGroupsAreFlattenedWithoutLosingText) {
  for (int depth : {kMaxRtfGroupDepth - 1, kMaxRtfGroupDepth + 1, 100000}) {
    std::string rtf = "{\\rtf1 ";
    for (int i = 0; i < depth; ++i) rtf += "{\\i ";
    rtf += "x";
    for (int i = 0; i < depth; ++i) rtf += "}";
    rtf += "y}";
    const RichDocument doc = ParseRtf(rtf);
    EXPECT_EQ(Dump(doc), "{i:x}y") << "depth " << depth;
    EXPECT_EQ(doc.error.empty(), depth + 1 <= kMaxRtfGroupDepth) << "depth " << depth;
  }
}

// Each loop stops below kMaxRichTextInput − 16, so the input is under the limit and the output
// budget, not the input check, is what stops the reader.
TEST(RtfReader, OutputBudgetTruncatesLargeDocuments) {
  // Runs alternating in format and empty paragraphs (each costs more than
  // its bytes): both end early with the document marked truncated.
  std::string runs = "{\\rtf1 ";
  while (runs.size() < kMaxRichTextInput - 16) runs += "\\b a\\b0 a";
  std::string paragraphs = "{\\rtf1 ";
  while (paragraphs.size() < kMaxRichTextInput - 16) paragraphs += "\\par";
  for (const std::string* rtf : std::initializer_list<const std::string*>{&runs, &paragraphs}) {
    const RichDocument doc = ParseRtf(*rtf);
    EXPECT_TRUE(doc.truncated);
    // Each paragraph and each run costs kRichTextItemCost, and a run also costs its bytes. The
    // total may go over the budget by one item at most and must reach within 64 of it, so the
    // reader stops at the budget and not much earlier.
    size_t cost = 0;
    for (const TextParagraph& p : doc.paragraphs) {
      cost += kRichTextItemCost;
      for (const TextRun& run : p.runs) cost += run.text.size() + kRichTextItemCost;
    }
    EXPECT_LE(cost, kMaxRichTextOutput + kRichTextItemCost);
    EXPECT_GT(cost, kMaxRichTextOutput - 64);
  }
}

TEST(RtfReader, RefusesInputAboveTheLimit) {
  // kMaxRichTextInput spaces plus the wrapper is over the limit; the whole input is refused rather
  // than read up to the limit.
  const std::string rtf = "{\\rtf1 " + std::string(kMaxRichTextInput, ' ') + "x}";
  const RichDocument doc = ParseRtf(rtf);
  EXPECT_TRUE(doc.paragraphs.empty());
  EXPECT_FALSE(doc.error.empty());
}

// Reads the whole file in binary, so line ends and high bytes reach ParseRtf as stored.
std::string ReadData(const std::string& name) {
  std::ifstream in(std::string(VELVA_TEST_DATA_DIR) + "/rich_text/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(RtfReader, Corpus) {
  struct CorpusCase {
    const char* file;
    const char* expected;
    bool damaged;
  };
  const CorpusCase corpus[] = {
      {"licence.rtf",
       "[c]{b@14:Lizenzvertrag}|{@10:Bitte lesen Sie die folgenden Bedingungen }{i@10:sorgfältig}"
       "{@10: durch.}|{@10:·\tKeine Weitergabe – ohne }{u@10:Erlaubnis}{@10:.}|{@10:Version\t1.0}"
       "|{@10:Preis: 0 € €\nCopyright © Velva}",
       false},
      {"truncated.rtf", "[c]{b@14:Lizenzvertrag}|{@10:Bitte lesen Sie die folgenden Bedingungen }"
                        "{i@10:sorgfältig}{@10: durch.}|{@10:·\tKeine Weitergabe }", true},
      {"deep_groups.rtf", "{b:tief} ende", true},
      {"bin_overrun.rtf", "vor", true},
      {"bad_escapes.rtf", "az?", true},
      {"surrogates.rtf", "a{u:\xF0\x9F\x98\x80" "b}", false},
      {"plain_named.rtf", "", true},
  };
  for (const CorpusCase& c : corpus) {
    const RichDocument doc = ParseRtf(ReadData(c.file));
    EXPECT_EQ(Dump(doc), c.expected) << c.file;
    EXPECT_EQ(!doc.error.empty(), c.damaged) << c.file << ": " << doc.error;
  }
}

}  // namespace
}  // namespace velva::installer
