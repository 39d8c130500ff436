// Windows: this test program's own line table (made beside it when it is
// linked) names the lines of its functions.
#include "game/crash/source_position.h"

#include <gtest/gtest.h>

#include "platform/os/program_path.h"

using namespace velva::game;

namespace {

constexpr int kFirstLine = __LINE__ + 1;
[[gnu::noinline]] int Tripled(int value) { return value * 3; }

// Its entry lies on its opening line without optimisation, on its statement
// with it: either is right.
constexpr int kSecondLine = __LINE__ + 1;
[[gnu::noinline]] int Halved(int value) {
  return value / 2;
}

TEST(SourcePositionLines, FindsFunctionsOfThisProgram) {
  ASSERT_EQ(Tripled(2) + Halved(4), 8);
  const struct {
    uintptr_t address;
    int line, lastLine;
  } cases[] = {
      {reinterpret_cast<uintptr_t>(&Tripled), kFirstLine, kFirstLine},
      {reinterpret_cast<uintptr_t>(&Halved), kSecondLine, kSecondLine + 1},
  };
  for (const auto& c : cases) {
    SourcePosition position;
    ASSERT_TRUE(LookUpSourcePosition(c.address, true, velva::os::ProgramPath(), position));
    EXPECT_GE(position.line, c.line);
    EXPECT_LE(position.line, c.lastLine);
    EXPECT_EQ(position.file, "tests/game/crash/source_position_lines_test.cpp");
  }
}

TEST(SourcePositionLines, AddressesOutsideTheProgramOrWithoutATableGiveNothing) {
  SourcePosition position;
  EXPECT_FALSE(LookUpSourcePosition(0, true, velva::os::ProgramPath(), position));
  EXPECT_FALSE(LookUpSourcePosition(16, true, velva::os::ProgramPath(), position));
  EXPECT_FALSE(LookUpSourcePosition(reinterpret_cast<uintptr_t>(&Tripled), true,
                                    "C:\\nonexistent\\program.exe", position));
  EXPECT_EQ(position.line, 0);
}

}  // namespace
