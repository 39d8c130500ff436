/*
 * Checks the crash report text that BuildReport and FormatReport make from a ReportFields value,
 * the text box content and mailto link made from that text, and the program name taken from a
 * path. AccessViolation gives the base fields. Most tests copy them, change one field and look for
 * an exact substring, so each expectation pins the CR LF line breaks and tab separators. The mail
 * link tests check that the report's tabs are dropped, each line break becomes %0A, and characters
 * that would end the link's body are percent-escaped.
 */
#include "game/crash/crash_report.h"

#include <gtest/gtest.h>

using namespace velva::game;

namespace {

// Eight registers, matching registerCount in AccessViolation. The values include zero, a full
// 64-bit value and small ones, so the hex layout is checked at both ends.
const NamedValue kRegisters[] = {{"RAX", 0x1},  {"RBX", 0x0},   {"RCX", 0xFFFFFFFFFFFFFFFF},
                                 {"RDX", 0x10}, {"RBP", 0x7FF0}, {"RDI", 0xABC},
                                 {"SegCS", 0x33}, {"FFlags", 0x246}};

ReportFields AccessViolation() {
  ReportFields f;
  f.code = CODE_ACCESS_VIOLATION;
  f.description = "Access violation at address 0x10";
  f.line = 42;
  f.module = "game/games/freecell.cpp";
  f.instructionPointerName = "RIP";
  f.instructionPointer = 0x55D0C0DE1234;
  f.registers = kRegisters;
  f.registerCount = 8;
  return f;
}

// Expected layout: the code, the indented description, a blank line, line and module, a blank
// line, the instruction pointer, then one register per line. The last line ends without CR LF.
const char* const kAccessViolationReport =
    "0xC0000005\r\n"
    "\tAccess violation at address 0x10\r\n"
    "\r\n"
    "Line:\t42\r\n"
    "Modul:\tgame/games/freecell.cpp\r\n"
    "\r\n"
    "RIP\t=\t0x55D0C0DE1234\r\n"
    "RAX\t=\t0x1\r\n"
    "RBX\t=\t0x0\r\n"
    "RCX\t=\t0xFFFFFFFFFFFFFFFF\r\n"
    "RDX\t=\t0x10\r\n"
    "RBP\t=\t0x7FF0\r\n"
    "RDI\t=\t0xABC\r\n"
    "SegCS\t=\t0x33\r\n"
    "FFlags\t=\t0x246";

TEST(CrashReport, LaysOutEveryLineWithoutLastLineBreak) {
  EXPECT_EQ(BuildReport(AccessViolation()), kAccessViolationReport);
}

TEST(CrashReport, SystemErrorLineOnlyWhenSet) {
  ReportFields f = AccessViolation();
  f.systemError = "No such file or directory";
  std::string report = BuildReport(f);
  // The Dll-Error line goes right after Modul and before the blank line that leads to the
  // registers.
  EXPECT_NE(report.find("Modul:\tgame/games/freecell.cpp\r\nDll-Error:\tNo such file or directory"
                        "\r\n\r\nRIP"),
            std::string::npos)
      << report;
  EXPECT_EQ(BuildReport(AccessViolation()).find("Dll-Error"), std::string::npos);
}

TEST(CrashReport, CodesInUpperCaseHexWithoutLeadingZeros) {
  struct Case {
    uint32_t code;
    const char* firstLine;
  };
  // Zero prints as 0x0, not as an empty number, and 0x1F shows that no zero padding is added.
  const Case cases[] = {{CODE_ACCESS_VIOLATION, "0xC0000005\r\n"},
                        {CODE_DATATYPE_MISALIGNMENT, "0x80000002\r\n"},
                        {0x1F, "0x1F\r\n"},
                        {0, "0x0\r\n"}};
  for (const Case& c : cases) {
    ReportFields f = AccessViolation();
    f.code = c.code;
    // rfind with start 0 can only match at position 0, so this checks that the report begins with
    // the expected first line.
    EXPECT_EQ(BuildReport(f).rfind(c.firstLine, 0), 0u) << c.firstLine;
  }
}

TEST(CrashReport, UnknownPositionAndNegativeLine) {
  ReportFields f = AccessViolation();
  f.line = 0;
  f.module = "velvadeck";
  // A line of 0 is still printed rather than left out.
  EXPECT_NE(BuildReport(f).find("\r\nLine:\t0\r\nModul:\tvelvadeck\r\n"), std::string::npos);
  f.line = -7;
  EXPECT_NE(BuildReport(f).find("\r\nLine:\t-7\r\n"), std::string::npos);
}

TEST(CrashReport, FixedBufferIsCutAndTerminated) {
  char buffer[12];
  // FormatReport writes at most size - 1 characters plus a terminator. With 12 bytes that is 11
  // characters, which cuts the first line's CR LF after the CR.
  size_t length = FormatReport(AccessViolation(), buffer, sizeof buffer);
  EXPECT_EQ(length, 11u);
  EXPECT_STREQ(buffer, "0xC0000005\r");
}

TEST(CrashReport, LongDescriptionIsKeptWhole) {
  std::string longText(5000, 'x');
  ReportFields f = AccessViolation();
  f.description = longText.c_str();
  // A 5000-character description shows that BuildReport puts no fixed limit on it.
  EXPECT_NE(BuildReport(f).find(longText + "\r\n\r\nLine:"), std::string::npos);
}

TEST(CrashReport, TextBoxEndsWithEmptyLine) {
  std::string content = TextBoxContent(kAccessViolationReport);
  // TextBoxContent appends exactly one CR LF, so the box ends on an empty line.
  EXPECT_EQ(content, std::string(kAccessViolationReport) + "\r\n");
}

TEST(CrashMailLink, BodyUsesEncodedLineBreaksAndNoTabs) {
  // The tab after Line: is dropped, not replaced, which gives Line:3. Each CR LF becomes a single
  // %0A.
  std::string link = BuildMailLink("help@example.org", "0xC0000005\r\n\tAccess violation\r\n\r\nLine:\t3");
  EXPECT_EQ(link,
            "mailto:help@example.org?subject=Error Description&body="
            "Hello Velvadeck team,%0A"
            "i discovered an Error with Velvadeck V 0.15. :%0A"
            "0xC0000005%0AAccess violation%0A%0ALine:3");
}

TEST(CrashMailLink, FullReportKeepsEveryLineBreak) {
  std::string link = BuildMailLink("a@b", kAccessViolationReport);
  EXPECT_EQ(link.find('\t'), std::string::npos);
  EXPECT_EQ(link.find('\r'), std::string::npos);
  EXPECT_EQ(link.find('\n'), std::string::npos);
  size_t breaks = 0;
  for (size_t at = link.find("%0A"); at != std::string::npos; at = link.find("%0A", at + 1)) ++breaks;
  EXPECT_EQ(breaks, 2u + 14u);  // greeting, intro, then the report's 14 line breaks
  EXPECT_NE(link.find("%0AFFlags=0x246"), std::string::npos);
}

TEST(CrashMailLink, CharactersThatWouldEndTheBodyAreEscaped) {
  std::string link = BuildMailLink("a@b", "50% & more #1?");
  // %, & and # become %25, %26 and %23, while spaces and ? pass through unchanged.
  EXPECT_NE(link.find("50%25 %26 more %231?"), std::string::npos) << link;
}

TEST(CrashReport, ProgramFileNameDropsTheFolder) {
  EXPECT_EQ(ProgramFileName("/usr/games/velvadeck"), "velvadeck");
  EXPECT_EQ(ProgramFileName("velvadeck"), "velvadeck");
  // A path that ends in a separator gives an empty name.
  EXPECT_EQ(ProgramFileName("./bin/"), "");
  // Backslashes count as separators too.
  EXPECT_EQ(ProgramFileName("C:\\Spiele\\Velvadeck\\velvadeck.exe"), "velvadeck.exe");
}

}  // namespace
