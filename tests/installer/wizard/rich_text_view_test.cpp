// The licence viewer in a real window under X, driven by real clicks, keys,
// the wheel and a drag of its scroll bar: a loaded file is drawn as dark text
// on white; the end of a long licence (thousands of wrapped lines, megabytes)
// looks exactly like the same last lines shown on their own; long runs wrap
// at the view's width; blank lines and centred paragraphs are drawn.
// GoogleTest before FLTK: FLTK's X headers define macros (None) that clash with it.
#include <gtest/gtest.h>

#include "installer/wizard/fltk/rich_text_view.h"

#include <FL/Fl.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Scrollbar.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "installer/wizard/rtf_reader.h"
#include "platform/ui/display.h"
#include "setup_common/text_encoding.h"
#include "tests/support/x_clicks.h"

namespace velva::installer {
namespace {

// The wizard's place for the licence viewer: (10, 10, 455, 190) in the page
// panel at (0, 50).
constexpr int kViewX = 10, kViewY = 60, kViewW = 455, kViewH = 190;
// The text area: inside the frame, left of the scroll bar.
constexpr int kTextX = kViewX + 2, kTextY = kViewY + 2, kTextW = kViewW - 4 - 16,
              kTextH = kViewH - 4;

void Pump(int rounds = 10) {
  for (int i = 0; i < rounds; ++i) Fl::wait(0.02);
}

// A key press and release as the X server delivers them.
void PressKey(Display* display, Window window, KeySym key) {
  XEvent event{};
  event.xkey.display = display;
  event.xkey.window = window;
  event.xkey.root = DefaultRootWindow(display);
  event.xkey.time = CurrentTime;
  event.xkey.x = event.xkey.y = 1;
  event.xkey.same_screen = True;
  event.xkey.keycode = XKeysymToKeycode(display, key);
  for (int type : {KeyPress, KeyRelease}) {
    event.xkey.type = type;
    XSendEvent(display, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
  }
  XFlush(display);
}

// One notch of the wheel (button 4 up, 5 down) at (x, y).
void Wheel(Display* display, Window window, int x, int y, unsigned button) {
  XEvent event{};
  event.xbutton.display = display;
  event.xbutton.window = window;
  event.xbutton.root = DefaultRootWindow(display);
  event.xbutton.x = x;
  event.xbutton.y = y;
  event.xbutton.button = button;
  event.xbutton.same_screen = True;
  for (int type : {ButtonPress, ButtonRelease}) {
    event.xbutton.type = type;
    XSendEvent(display, window, False, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask,
               &event);
  }
  XFlush(display);
}

// Button 1 pressed at `from`, moved to `to` and released there.
void Drag(Display* display, Window window, int fromX, int fromY, int toX, int toY) {
  testing::SendButton(display, window, ButtonPress, fromX, fromY);
  Pump(2);
  XEvent motion{};
  motion.xmotion.type = MotionNotify;
  motion.xmotion.display = display;
  motion.xmotion.window = window;
  motion.xmotion.root = DefaultRootWindow(display);
  motion.xmotion.state = Button1Mask;
  motion.xmotion.same_screen = True;
  for (int step = 1; step <= 4; ++step) {
    motion.xmotion.x = fromX + (toX - fromX) * step / 4;
    motion.xmotion.y = fromY + (toY - fromY) * step / 4;
    XSendEvent(display, window, False, PointerMotionMask | ButtonMotionMask, &motion);
    XFlush(display);
    Pump(2);
  }
  testing::SendButton(display, window, ButtonRelease, toX, toY);
  Pump(2);
}

// `count` numbered lines of about 100 characters: each wraps into two.
std::string NumberedLines(int count, int from = 0) {
  std::string text;
  for (int i = from; i < from + count; ++i)
    text += "Zeile " + std::to_string(i) +
            ": Der Lizenznehmer darf die Software nutzen, solange er diese Bedingungen einhält.\n";
  return text;
}

class RichTextViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!ui::DisplayAvailable()) GTEST_SKIP() << "no X display";
    window_ = std::make_unique<Fl_Window>(480, 335, "viewer");
    auto* page = new Fl_Group(0, 50, 480, 250);
    view_ = new RichTextView(kViewX, kViewY, kViewW, kViewH);
    page->end();
    window_->end();
    window_->show();
    for (int i = 0; i < 50 && !window_->visible(); ++i) Fl::wait(0.02);
    Pump();
  }

  Window Xid() { return fl_xid(window_.get()); }

  // What the X server shows in the text area, as RGB bytes.
  std::vector<unsigned char> TextPixels() {
    Pump();
    window_->make_current();
    std::unique_ptr<uchar[]> rgb(fl_read_image(nullptr, kTextX, kTextY, kTextW, kTextH));
    if (!rgb) return {};
    return std::vector<unsigned char>(rgb.get(), rgb.get() + 3 * kTextW * kTextH);
  }

  // The first rows of the bands of rows with dark pixels: one band per text
  // line where lines have no letters that reach below the line.
  static std::vector<int> BandStarts(const std::vector<unsigned char>& rgb) {
    std::vector<int> starts;
    bool inBand = false;
    for (int y = 0; y < kTextH; ++y) {
      bool dark = false;
      for (int x = 0; x < kTextW && !dark; ++x) {
        const unsigned char* p = &rgb[3 * (y * kTextW + x)];
        dark = p[0] + p[1] + p[2] < 3 * 96;
      }
      if (dark && !inBand) starts.push_back(y);
      inBand = dark;
    }
    return starts;
  }
  static int TextBands(const std::vector<unsigned char>& rgb) {
    return static_cast<int>(BandStarts(rgb).size());
  }

  static int Count(const std::vector<unsigned char>& rgb, bool dark) {
    int n = 0;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
      const int sum = rgb[i] + rgb[i + 1] + rgb[i + 2];
      n += dark ? sum < 3 * 96 : sum == 3 * 255;
    }
    return n;
  }

  // A real click into the text gives the view the keyboard; then a real key.
  void ClickAndPress(KeySym key) {
    testing::Click(fl_display, Xid(), kTextX + 40, kTextY + 40);
    Pump(3);
    PressKey(fl_display, Xid(), key);
    Pump();
  }

  std::unique_ptr<Fl_Window> window_;
  RichTextView* view_ = nullptr;
};

TEST_F(RichTextViewTest, ShowsALoadedFile) {
  EXPECT_TRUE(view_->LoadFile(std::string(VELVA_TEST_DATA_DIR) + "/rich_text/licence.rtf"));
  EXPECT_TRUE(view_->HasText());
  const std::vector<unsigned char> rgb = TextPixels();
  EXPECT_GT(Count(rgb, true), 300);
  EXPECT_GT(Count(rgb, false), kTextW * kTextH / 2);
}

// A UTF-8 file without a byte-order mark is drawn exactly like the same file
// with one, not as the Windows-1252 reading of its bytes ("fÃ¼r").
TEST_F(RichTextViewTest, Utf8WithoutAByteOrderMarkIsDrawnAsUtf8) {
  const std::string folder = ::testing::TempDir();
  const std::string text = "Lizenz f\xC3\xBCr Velvadeck \xE2\x80\x93 Gr\xC3\xBC\xC3\x9F" "e\r\n";
  std::ofstream(folder + "plain_utf8.txt", std::ios::binary) << text;
  std::ofstream(folder + "marked_utf8.txt", std::ios::binary) << "\xEF\xBB\xBF" << text;
  ASSERT_TRUE(view_->LoadFile(folder + "plain_utf8.txt"));
  const std::vector<unsigned char> plain = TextPixels();
  ASSERT_TRUE(view_->LoadFile(folder + "marked_utf8.txt"));
  EXPECT_TRUE(TextPixels() == plain);
  view_->SetDocument(ParsePlainText(setup::Cp1252ToUtf8(text)));  // the misreading
  EXPECT_FALSE(TextPixels() == plain);
  EXPECT_GT(Count(plain, true), 100);
}

TEST_F(RichTextViewTest, MissingFileLeavesItEmptyAndWhite) {
  EXPECT_FALSE(view_->LoadFile(std::string(VELVA_TEST_DATA_DIR) + "/rich_text/missing.rtf"));
  EXPECT_FALSE(view_->HasText());
  const std::vector<unsigned char> rgb = TextPixels();
  EXPECT_EQ(Count(rgb, true), 0);
  EXPECT_EQ(Count(rgb, false), kTextW * kTextH);
}

// The end of a long licence, reached with the End key, is drawn exactly as
// its last 40 lines shown on their own: no line drawn over another, none
// missing, no black block, at any length.
TEST_F(RichTextViewTest, TheEndOfALongLicenceIsDrawnReadably) {
  for (const int lines : {5000, 60000}) {  // 0.5 MB in 10,000 wrapped lines; 6 MB
    SCOPED_TRACE(lines);
    view_->SetDocument(ParsePlainText(NumberedLines(lines)));
    Pump();
    ClickAndPress(XK_End);
    EXPECT_GT(view_->ScrollTop(), int64_t{lines} * 2 * 12);  // beyond 16-bit coordinates
    const std::vector<unsigned char> end = TextPixels();

    view_->SetDocument(ParsePlainText(NumberedLines(40, lines - 40)));
    Pump();
    ClickAndPress(XK_End);
    const std::vector<unsigned char> alone = TextPixels();
    ASSERT_EQ(end.size(), alone.size());
    EXPECT_TRUE(end == alone) << "the end of the long text differs from its last lines";
    EXPECT_GT(Count(end, true), 2000);  // a dozen lines of text
    EXPECT_GT(Count(end, false), kTextW * kTextH / 2);

    ClickAndPress(XK_Home);
    EXPECT_EQ(view_->ScrollTop(), 0);
  }
}

TEST_F(RichTextViewTest, TheWheelAndTheScrollBarScroll) {
  view_->SetDocument(ParsePlainText(NumberedLines(5000)));
  Pump();
  const std::vector<unsigned char> top = TextPixels();
  Wheel(fl_display, Xid(), kTextX + 40, kTextY + 40, Button5);
  Pump();
  const int64_t notch = view_->ScrollTop();
  EXPECT_GT(notch, 0);
  EXPECT_LT(notch, kTextH);
  Wheel(fl_display, Xid(), kTextX + 40, kTextY + 40, Button4);
  Pump();
  EXPECT_EQ(view_->ScrollTop(), 0);
  EXPECT_TRUE(TextPixels() == top);

  // The thumb, at the top of the bar below its arrow, dragged to the bottom.
  const int barX = kViewX + kViewW - 2 - 8;
  Drag(fl_display, Xid(), barX, kViewY + 2 + 16 + 3, barX, kViewY + kViewH + 40);
  Pump(20);  // the rest of the text is laid out meanwhile
  EXPECT_GE(view_->ScrollTop() + kTextH, view_->ContentHeight() - 2);
  EXPECT_GT(view_->ContentHeight(), 5000 * 2 * 12);
  const std::vector<unsigned char> end = TextPixels();
  EXPECT_GT(Count(end, true), 2000);
  EXPECT_GT(Count(end, false), kTextW * kTextH / 2);
}

TEST_F(RichTextViewTest, LongRunsWrapAtTheViewsWidth) {
  // One run of 300 signs, far wider than the view: broken at its width into
  // several full lines; nothing is cut or scrolled sideways.
  view_->SetDocument(ParsePlainText(std::string(300, '=')));
  const std::vector<unsigned char> rgb = TextPixels();
  EXPECT_GE(TextBands(rgb), 3);
  // The first line reaches the right edge of the text area.
  int rightmost = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < kTextW; ++x) {
      const unsigned char* p = &rgb[3 * (y * kTextW + x)];
      if (p[0] + p[1] + p[2] < 3 * 160) rightmost = std::max(rightmost, x);
    }
  EXPECT_GT(rightmost, kTextW - 20);
}

TEST_F(RichTextViewTest, BlankLinesAndCentredParagraphsAreDrawn) {
  // A centred title and a blank line before two paragraphs without one.
  view_->SetDocument(ParseRtf(R"({\rtf1 {\pard\qc Titel\par}\par Absatz eins\par Absatz zwei\par})"));
  const std::vector<unsigned char> rgb = TextPixels();
  const std::vector<int> bands = BandStarts(rgb);
  ASSERT_EQ(bands.size(), 3u);
  const int line = bands[2] - bands[1];
  EXPECT_GT(line, 8);
  EXPECT_NEAR(bands[1] - bands[0], 2 * line, 2);  // the blank line between
  int left = kTextW, right = 0;
  for (int y = bands[0]; y < bands[0] + line; ++y)
    for (int x = 0; x < kTextW; ++x) {
      const unsigned char* p = &rgb[3 * (y * kTextW + x)];
      if (p[0] + p[1] + p[2] < 3 * 96) left = std::min(left, x), right = std::max(right, x);
    }
  EXPECT_NEAR((left + right) / 2, kTextW / 2 + 4, 6) << left << ".." << right;
}

}  // namespace
}  // namespace velva::installer
