/*
 * Tests source lookup for addresses. ParseAddr2lineAnswer reads one addr2line answer into a
 * SourcePosition. RelativeToSourceTree shortens paths that lie inside the source tree.
 * LookUpSourcePosition finds the file and line of a function in this test program itself. The
 * expected position is KnownFunction's, whose line is captured with __LINE__ just above it and
 * which is kept out of line so it has an address of its own.
 */
#include "game/crash/source_position.h"

#include <gtest/gtest.h>

#include "platform/os/program_path.h"

using namespace velva::game;

namespace {

std::string OwnExecutable() { return velva::os::ProgramPath(); }

constexpr int kKnownFunctionLine = __LINE__ + 1;
[[gnu::noinline]] int KnownFunction(int value) { return value * 3 + 1; }

TEST(SourcePosition, ParsesAddr2lineAnswers) {
  struct Case {
    const char* answer;
    bool found;
    int32_t line;
    const char* file;
  };
  // The number after the last colon is the line, so a colon inside the path stays part of the
  // file. A discriminator suffix is ignored. A line of ? or 0, or one too large for int32_t,
  // rejects the answer.
  const Case cases[] = {
      {"/src/game/a.cpp:42\n", true, 42, "/src/game/a.cpp"},
      {"/src/game/a.cpp:7 (discriminator 3)\n", true, 7, "/src/game/a.cpp"},
      {"/src/x:y/a.cpp:9", true, 9, "/src/x:y/a.cpp"},
      {"??:0\n", false, 0, ""},
      {"??:?\n", false, 0, ""},
      {"/src/a.cpp:?\n", false, 0, ""},
      {"/src/a.cpp:0\n", false, 0, ""},
      {"", false, 0, ""},
      {"/src/a.cpp:12345678901\n", false, 0, ""},
  };
  for (const Case& c : cases) {
    SourcePosition position;
    EXPECT_EQ(ParseAddr2lineAnswer(c.answer, position), c.found) << c.answer;
    EXPECT_EQ(position.line, c.line) << c.answer;
    EXPECT_EQ(position.file, c.file) << c.answer;
  }
}

TEST(SourcePosition, FilesInsideTheTreeBecomeRelative) {
  EXPECT_EQ(RelativeToSourceTree("/work/main/game/a.cpp", "/work/main"), "game/a.cpp");
  // The root must end at a folder boundary, so /work/mainline is not inside /work/main.
  EXPECT_EQ(RelativeToSourceTree("/work/mainline/a.cpp", "/work/main"), "/work/mainline/a.cpp");
  EXPECT_EQ(RelativeToSourceTree("/usr/include/c++/12/bits/x.h", "/work/main"),
            "/usr/include/c++/12/bits/x.h");
  EXPECT_EQ(RelativeToSourceTree("/work/main/a.cpp", ""), "/work/main/a.cpp");
  // As a compiler launcher with a base folder names them: from the build folder.
  EXPECT_EQ(RelativeToSourceTree("/work/main/build/../game/./a.cpp", "/work/main"), "game/a.cpp");
  // A path that climbs out of the tree through .. is returned as given, without normalising.
  EXPECT_EQ(RelativeToSourceTree("/work/main/../other/a.cpp", "/work/main"), "/work/main/../other/a.cpp");
}

TEST(SourcePosition, FindsAFunctionOfThisProgram) {
  ASSERT_EQ(KnownFunction(1), 4);
  SourcePosition position;
  ASSERT_TRUE(LookUpSourcePosition(reinterpret_cast<uintptr_t>(&KnownFunction), true,
                                   OwnExecutable(), position));
  EXPECT_EQ(position.line, kKnownFunctionLine);
  EXPECT_NE(position.file.find("tests/game/crash/source_position_test.cpp"), std::string::npos)
      << position.file;
}

TEST(SourcePosition, UnknownAddressesAndFilesGiveNothing) {
  SourcePosition position;
  EXPECT_FALSE(LookUpSourcePosition(0, true, OwnExecutable(), position));
  EXPECT_FALSE(LookUpSourcePosition(16, true, OwnExecutable(), position));  // nothing mapped there
  EXPECT_FALSE(LookUpSourcePosition(reinterpret_cast<uintptr_t>(&KnownFunction), true,
                                    "/nonexistent/program", position));
  EXPECT_EQ(position.line, 0);
}

}  // namespace
