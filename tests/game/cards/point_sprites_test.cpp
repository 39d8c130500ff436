/*
 * Checks the floating score labels. SpawnPointSprite renders each distinct value once into the
 * PointLabels cache and adds a 3D sprite to PointSprites that shares that cached picture.
 * UpdatePointSprites, run inside a Start3D/Stop3D frame, moves and draws the labels and removes
 * those that have expired. Elapsed time comes from a fixture clock that the tests advance by hand.
 * The fixture resets the table before and after each test, so cache and sprite counts start from a
 * known state.
 */
#include "game/cards/point_sprites.h"

#include <gtest/gtest.h>

#include "platform/gfx/gfx.h"
#include "tests/support/game_fixture.h"

using namespace velva::game;
using namespace velva::game::testing;
namespace gfx = velva::gfx;

namespace {

class PointSpritesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gfx::LoadFont(4, "Impact", 24);
    ResetTable();
  }
  void TearDown() override { ResetTable(); }

  // Draws one frame of labels on a black surface; returns whether (x, y) was painted.
  bool FrameShows(int x0, int y0, int x1, int y1) {
    // The frame is cleared to black first, so any white pixel in the rectangle came from this
    // frame's labels; the scan covers x0..x1-1 and y0..y1-1 with a row stride of 800.
    gfx::ClearScreen(gfx::RGB(0, 0, 0));
    gfx::Start3D();
    UpdatePointSprites();
    gfx::Stop3D();
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if ((gfx::ScreenPixels()[y * 800 + x] & 0xffffff) == gfx::RGB(255, 255, 255)) return true;
    return false;
  }

  // The clock starts at 10000, and the tests move it with Advance, which makes the elapsed times
  // below exact.
  ManualClock clock{10000};
};

// Counts cache entries holding this value; a duplicate render would make the count 2 or more.
size_t CacheEntries(int32_t points) {
  size_t n = 0;
  for (const PointLabel& l : PointLabels) n += l.points == points;
  return n;
}

}  // namespace

TEST_F(PointSpritesTest, EachValueIsRenderedOnceAndShared) {
  const size_t before = PointLabels.size();
  SpawnPointSprite(100, 300, 30);
  SpawnPointSprite(200, 300, 30);
  // The second label with value 30 reuses the cached picture, so the cache grows by one entry, not
  // two.
  EXPECT_EQ(PointLabels.size(), before + 1);
  EXPECT_EQ(CacheEntries(30), 1u);
  SpawnPointSprite(300, 300, 7);
  EXPECT_EQ(CacheEntries(7), 1u);
  ASSERT_EQ(PointSprites.size(), 3u);
  // Both labels with value 30 draw from one texture but remain separate 3D sprites, so each can
  // move on its own.
  EXPECT_EQ(gfx::Sprite3DTexture(PointSprites[0].sprite3D),
            gfx::Sprite3DTexture(PointSprites[1].sprite3D));
  EXPECT_NE(PointSprites[0].sprite3D, PointSprites[1].sprite3D);

  const gfx::Sprite* picture = gfx::Sprite3DTexture(PointSprites[0].sprite3D);
  EXPECT_EQ(gfx::SpriteTransparentColor(picture), gfx::RGB(255, 0, 255));
  int white = 0;
  // The 120 * 60 pixels scanned are the label picture's area as this test assumes; more than 30
  // white pixels means text was drawn over the magenta background.
  for (int i = 0; i < 120 * 60; ++i) white += (gfx::SpritePixels(picture)[i] & 0xffffff) == 0xffffff;
  EXPECT_GT(white, 30) << "the label text was not drawn";

  // Clearing the sprites leaves PointLabels alone, so the value 30 is not rendered again.
  ClearPointSprites();  // a game change keeps the cache
  EXPECT_TRUE(PointSprites.empty());
  SpawnPointSprite(0, 300, 30);
  EXPECT_EQ(CacheEntries(30), 1u);
}

TEST_F(PointSpritesTest, LabelRisesAHundredPixelsInASecondThenVanishes) {
  SpawnPointSprite(300, 400, 12);
  EXPECT_TRUE(FrameShows(300, 400, 444, 496));
  clock.Advance(500);
  EXPECT_EQ(PointSprites.size(), 1u);
  // After 500 ms the label must be found 50 px higher (top 350 instead of 400) and gone from its
  // old place, which is 100 px per second.
  EXPECT_TRUE(FrameShows(300, 350, 444, 446));
  EXPECT_FALSE(FrameShows(300, 446, 444, 496)) << "label did not rise";
  clock.Advance(499);
  // The frame is drawn only to run UpdatePointSprites; the scanned pixel is ignored. At 999 ms the
  // label is still there, and at 1000 ms it has been removed.
  FrameShows(0, 0, 1, 1);
  EXPECT_EQ(PointSprites.size(), 1u);
  clock.Advance(1);
  FrameShows(0, 0, 1, 1);
  EXPECT_TRUE(PointSprites.empty());
}

TEST(PointLabelOpacity, OpaqueForHalfASecondThenFadesOut) {
  // Opacity is full up to 500 ms, then falls linearly to 0 at 1000 ms: 600 ms gives 255 * 400 /
  // 500 = 204, and 750 ms gives 127.5, which the expected 127 shows is truncated.
  const std::pair<int64_t, int32_t> cases[] = {{0, 255},   {500, 255}, {600, 204},
                                               {750, 127}, {999, 0},   {1000, 0}, {4000, 0}};
  for (auto [elapsed, opacity] : cases) EXPECT_EQ(PointLabelOpacity(elapsed), opacity) << elapsed;
}
