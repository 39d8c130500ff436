// The licence viewer in a real window under X: a loaded file is drawn as dark
// text on white and wraps at the view's width; a missing file leaves it empty.
// GoogleTest before FLTK: FLTK's X headers define macros (None) that clash with it.
#include <gtest/gtest.h>

#include "installer/wizard/rich_text_view.h"

#include <FL/Fl.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <memory>
#include <vector>

namespace velva::installer {
namespace {

// The wizard's place for the licence viewer: (10, 10, 455, 190) in the page
// panel at (0, 50).
constexpr int kViewX = 10, kViewY = 60, kViewW = 455, kViewH = 190;

struct PixelCounts {
  int dark = 0;   // text
  int white = 0;  // background
};

class RichTextViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = std::make_unique<Fl_Window>(480, 335, "viewer");
    auto* page = new Fl_Group(0, 50, 480, 250);
    view_ = new RichTextView(kViewX, kViewY, kViewW, kViewH);
    page->end();
    window_->end();
    window_->show();
    for (int i = 0; i < 50 && !window_->visible(); ++i) Fl::wait(0.02);
  }

  // What the X server shows inside the view's frame.
  PixelCounts Shown() {
    for (int i = 0; i < 10; ++i) Fl::wait(0.02);
    window_->make_current();
    const int w = kViewW - 24, h = kViewH - 8;  // inside the frame, left of a scroll bar
    std::unique_ptr<uchar[]> rgb(fl_read_image(nullptr, kViewX + 4, kViewY + 4, w, h));
    PixelCounts counts;
    for (int i = 0; rgb && i < w * h; ++i) {
      const int sum = rgb[3 * i] + rgb[3 * i + 1] + rgb[3 * i + 2];
      counts.dark += sum < 3 * 96;
      counts.white += sum == 3 * 255;
    }
    return counts;
  }

  std::unique_ptr<Fl_Window> window_;
  RichTextView* view_ = nullptr;
};

TEST_F(RichTextViewTest, ShowsALoadedFile) {
  EXPECT_TRUE(view_->LoadFile(std::string(VELVA_TEST_DATA_DIR) + "/rich_text/licence.rtf"));
  EXPECT_TRUE(view_->HasText());
  const PixelCounts counts = Shown();
  EXPECT_GT(counts.dark, 300);
  EXPECT_GT(counts.white, (kViewW - 24) * (kViewH - 8) / 2);
}

TEST_F(RichTextViewTest, MissingFileLeavesItEmptyAndWhite) {
  EXPECT_FALSE(view_->LoadFile(std::string(VELVA_TEST_DATA_DIR) + "/rich_text/missing.rtf"));
  EXPECT_FALSE(view_->HasText());
  const PixelCounts counts = Shown();
  EXPECT_EQ(counts.dark, 0);
  EXPECT_EQ(counts.white, (kViewW - 24) * (kViewH - 8));
}

TEST_F(RichTextViewTest, WrapsALongParagraphAtItsWidth) {
  RichDocument doc;
  std::string words;
  for (int i = 0; i < 120; ++i) words += "Lizenz ";
  doc.paragraphs = {{{TextRun{words}}}};
  view_->SetDocument(doc);
  Shown();
  // One paragraph of about 5000 pixels of text: many lines, no sideways scrolling.
  EXPECT_GT(view_->size(), 8 * 12);
  EXPECT_EQ(view_->leftline(), 0);
  EXPECT_LT(view_->size(), 40 * 14);
}

}  // namespace
}  // namespace velva::installer
