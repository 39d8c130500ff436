/*
 * Checks that FormatDateLine writes a German weekday name, the date as day.month.year and the
 * time, each field zero-padded. It also checks that the headless host's clock carries the date
 * over midnight and that the shell redraws the date line on screen only when the second changes.
 */
#include <gtest/gtest.h>

#include "game/shell/date_line.h"
#include "game/shell/headless_host.h"
#include "platform/gfx/screen.h"
#include "shell_fixture.h"

using namespace velva::game::testing;
using namespace velva::game;
namespace gfx = velva::gfx;

namespace {

// weekDay counts from 0 for Sunday, as the cases show: 0 gives Sonntag and 6 gives Samstag.
LocalTime At(int y, int mo, int d, int h, int mi, int s, int wd) {
  LocalTime t;
  t.year = y, t.month = mo, t.day = d, t.hour = h, t.minute = mi, t.second = s, t.weekDay = wd;
  return t;
}

TEST(DateLine, GermanWeekdayAndZeroPaddedFields) {
  struct Case {
    LocalTime time;
    const char* expected;
  };
  const Case cases[] = {
      {At(2007, 4, 11, 15, 54, 47, 3), "Mittwoch, 11.04.2007  -  15:54:47"},
      {At(2024, 1, 7, 9, 5, 3, 0), "Sonntag, 07.01.2024  -  09:05:03"},
      {At(1999, 12, 31, 23, 59, 59, 5), "Freitag, 31.12.1999  -  23:59:59"},
      {At(2000, 1, 1, 0, 0, 0, 6), "Samstag, 01.01.2000  -  00:00:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatDateLine(c.time), c.expected);
}

TEST(DateLine, HeadlessClockCarriesTheDateOverMidnight) {
  HeadlessHost host(5000, At(2024, 1, 6, 23, 59, 59, 6));
  EXPECT_EQ(FormatDateLine(host.Now()), "Samstag, 06.01.2024  -  23:59:59");
  // 999 ms stay within the same second; one more millisecond crosses midnight, advancing the day
  // and the weekday.
  host.Advance(999);
  EXPECT_EQ(FormatDateLine(host.Now()), "Samstag, 06.01.2024  -  23:59:59");
  host.Advance(1);
  EXPECT_EQ(FormatDateLine(host.Now()), "Sonntag, 07.01.2024  -  00:00:00");
}

// The date line on the surface changes with the second and with nothing else.
TEST_F(ShellTest, DateLineIsRedrawnEverySecond) {
  ASSERT_TRUE(Start());
  auto strip = [] {
    const gfx::Pixel* front = gfx::FrontPixels();
    // Copies screen rows 535 to 559, the band where the date line is drawn.
    return std::vector<gfx::Pixel>(front + 535 * gfx::SCREEN_WIDTH, front + 560 * gfx::SCREEN_WIDTH);
  };
  Frames(1);
  const auto first = strip();
  host_.Advance(500);
  Frames(1);
  EXPECT_EQ(strip(), first);
  host_.Advance(500);
  Frames(1);
  EXPECT_NE(strip(), first);
  int white = 0;
  // Counting white pixels shows that text was drawn, so the equal strips above are not just two
  // blank bands.
  for (gfx::Pixel p : first) white += p == gfx::RGBA(255, 255, 255, 255);
  EXPECT_GT(white, 50);
}

}  // namespace
