/*
 * Implements RichTextView, an FLTK group that draws a RichDocument through a RichTextLayout and
 * has a vertical scroll bar as its only child. FltkTextMetrics gives the layout glyph widths and
 * line heights with the same fonts draw() uses. NewLayout builds a fresh layout for the current
 * document and width, resets the scroll to the top and schedules LayOutLater to finish the work in
 * slices. draw and ScrollTo lay out only as far as the visible lines need. The scroll position is
 * kept in 64 bits and scaled down by UpdateBar and BarMoved for the int-based bar.
 */
#include "installer/wizard/fltk/rich_text_view.h"

#include <FL/Enumerations.H>
#include <FL/Fl.H>
#include <FL/Fl_Scrollbar.H>
#include <FL/fl_draw.H>
#include <FL/fl_utf8.h>
#include <FL/x.H>  // fl_open_display

#include <algorithm>
#include <climits>
#include <cmath>

#include "installer/wizard/rich_text_layout.h"

namespace velva::installer {

namespace {

constexpr int kPadding = 4;                  // between the frame and the text
// 256 << 10 is 262144 bytes per slice.
constexpr size_t kLayoutSlice = 256 << 10;   // bytes laid out per pause for input
constexpr int kWheelLines = 3;
// INT_MAX / 2 is 1073741823. A text taller than this is shown on the bar in scaled units.
constexpr int64_t kMaxBarUnits = INT_MAX / 2;  // the scroll bar counts in int

// Every face is Helvetica, with bold and italic choosing the variant. The size is set from
// font.pixels by the callers.
Fl_Font FaceOf(const TextFont& font) {
  if (font.bold && font.italic) return FL_HELVETICA_BOLD_ITALIC;
  if (font.bold) return FL_HELVETICA_BOLD;
  if (font.italic) return FL_HELVETICA_ITALIC;
  return FL_HELVETICA;
}

}  // namespace

// The toolkit's answers for the layout. Text is drawn piece by piece with the
// same fonts, so the advances summed here are where the glyphs land.
class FltkTextMetrics : public TextMetrics {
 public:
  // The display is opened first, so measuring works before any window is shown.
  FltkTextMetrics() { fl_open_display(); }
  // Encodes one code point to UTF-8 and measures it in the given font, rounded to whole pixels.
  int Advance(char32_t cp, const TextFont& font) override {
    char utf8[8];
    const int length = fl_utf8encode(static_cast<unsigned>(cp), utf8);
    fl_font(FaceOf(font), font.pixels);
    return static_cast<int>(std::lround(fl_width(utf8, length)));
  }
  int Ascent(const TextFont& font) override {
    fl_font(FaceOf(font), font.pixels);
    // The ascent is the line height minus the descent.
    return fl_height() - fl_descent();
  }
  int Descent(const TextFont& font) override {
    fl_font(FaceOf(font), font.pixels);
    return fl_descent();
  }
};

RichTextView::RichTextView(int x, int y, int w, int h)
    : Fl_Group(x, y, w, h), metrics_(std::make_unique<FltkTextMetrics>()) {
  box(FL_DOWN_BOX);
  color(FL_WHITE, FL_SELECTION_COLOR);
  const int bar = Fl::scrollbar_size();
  // The bar sits inside the box border on the right edge and spans the full inner height.
  bar_ = new Fl_Scrollbar(x + w - Fl::box_dx(box()) - bar, y + Fl::box_dy(box()), bar,
                          h - Fl::box_dh(box()));
  bar_->visible_focus(0);
  bar_->callback(BarMoved, this);
  // Ends the group, so widgets created later are not added to the view.
  end();
  // Runs last because TextW reads bar_ and UpdateBar sets it.
  NewLayout();
}

// Drops any pending slice, so none runs on a destroyed view.
RichTextView::~RichTextView() { Fl::remove_timeout(LayOutLater, this); }

int RichTextView::TextX() const { return x() + Fl::box_dx(box()) + kPadding; }
int RichTextView::TextY() const { return y() + Fl::box_dy(box()); }
int RichTextView::TextW() const {
  // Takes away the border, the padding on both sides and the bar, keeping at least 1. For example,
  // w 300 with box_dw 4 and a 16-pixel bar gives 300-4-8-16 = 272.
  return std::max(w() - Fl::box_dw(box()) - 2 * kPadding - bar_->w(), 1);
}
int RichTextView::TextH() const { return std::max(h() - Fl::box_dh(box()), 1); }

int64_t RichTextView::ContentHeight() const { return layout_->EstimatedHeight(); }

void RichTextView::NewLayout() {
  // The old timeout would keep laying out the layout being replaced.
  Fl::remove_timeout(LayOutLater, this);
  layout_ = std::make_unique<RichTextLayout>(doc_, *metrics_, TextW());
  top_ = 0;
  // A zero timeout runs the next slice as soon as the event loop comes round.
  if (!layout_->Complete()) Fl::add_timeout(0.0, LayOutLater, this);
  UpdateBar();
  redraw();
}

void RichTextView::SetDocument(RichDocument doc) {
  hasText_ = HasVisibleText(doc);
  layout_.reset();  // it refers to the old document
  doc_ = std::move(doc);
  NewLayout();
}

bool RichTextView::LoadFile(const std::string& path) {
  SetDocument(LoadRichTextFile(path));
  return hasText_;
}

// The rest of the text is laid out in slices between events, so the
// scroll bar soon reflects the whole length without holding up the window.
void RichTextView::LayOutLater(void* data) {
  auto* view = static_cast<RichTextView*>(data);
  view->layout_->LayOutSome(kLayoutSlice);
  view->UpdateBar();
  // Reschedules itself until the layout is complete.
  if (!view->layout_->Complete()) Fl::repeat_timeout(0.0, LayOutLater, data);
}

void RichTextView::UpdateBar() {
  const int64_t total = ContentHeight();
  const int64_t page = TextH();
  // Below kMaxBarUnits the scale is 1. For a total of 2,500,000,000 it is 1 + 2 = 3, and position,
  // page and maximum are all divided by 3.
  const int64_t scale = 1 + total / kMaxBarUnits;
  bar_->value(static_cast<int>(top_ / scale), static_cast<int>(page / scale), 0,
              static_cast<int>(std::max(total, page) / scale));
  // An arrow click moves 16 pixels, divided by the scale but never less than one unit.
  bar_->linesize(std::max<int>(static_cast<int>(16 / scale), 1));
  if (total > page) bar_->activate();
  else bar_->deactivate();
}

void RichTextView::BarMoved(Fl_Widget* bar, void* data) {
  auto* view = static_cast<RichTextView*>(data);
  const int64_t scale = 1 + view->ContentHeight() / kMaxBarUnits;
  // Multiplies the bar value back into pixels, so at a scale of 3 the position moves in steps of 3
  // pixels.
  view->ScrollTo(static_cast<int64_t>(static_cast<Fl_Scrollbar*>(bar)->value()) * scale);
}

void RichTextView::ScrollTo(int64_t top) {
  // Lays out the target page first, so ContentHeight counts it before the clamp. With content 1000
  // and a view of 300, top is kept within 0..700.
  layout_->LayOutUntil(top + TextH());
  top = std::clamp<int64_t>(top, 0, std::max<int64_t>(ContentHeight() - TextH(), 0));
  // An unchanged position skips the bar update and the redraw.
  if (top == top_) return;
  top_ = top;
  UpdateBar();
  redraw();
}

bool RichTextView::ScrollKey(int key) {
  const std::vector<LayoutLine>& lines = layout_->Lines();
  // One step is the first line's height, or 16 when there are no lines yet.
  const int line = lines.empty() ? 16 : lines.front().height;
  switch (key) {
    case FL_Up: ScrollTo(top_ - line); return true;
    case FL_Down: ScrollTo(top_ + line); return true;
    // A page is the view height less one line, and at least one line: a 300-pixel view with
    // 15-pixel lines moves 285.
    case FL_Page_Up: ScrollTo(top_ - std::max(TextH() - line, line)); return true;
    case FL_Page_Down: ScrollTo(top_ + std::max(TextH() - line, line)); return true;
    case FL_Home: ScrollTo(0); return true;
    case FL_End:
      // Laying out everything makes ContentHeight exact, so the huge target clamps to the true
      // last page.
      layout_->LayOutAll();
      ScrollTo(INT64_MAX / 2);
      return true;
    default: return false;
  }
}

int RichTextView::handle(int event) {
  switch (event) {
    case FL_PUSH:
      // A click on the bar goes to the bar. Elsewhere the view takes the focus and keeps the
      // click.
      if (Fl::event_inside(bar_)) return Fl_Group::handle(event);
      if (Fl::focus() != this) take_focus();
      return 1;
    case FL_MOUSEWHEEL: {
      // A purely sideways wheel event is declined.
      if (Fl::event_dy() == 0) return 0;
      const std::vector<LayoutLine>& lines = layout_->Lines();
      const int line = lines.empty() ? 16 : lines.front().height;
      // One notch with 15-pixel lines moves 3 × 15 = 45 pixels.
      ScrollTo(top_ + int64_t{Fl::event_dy()} * kWheelLines * line);
      return 1;
    }
    case FL_FOCUS:
    case FL_UNFOCUS:
      // Redrawn so the focus frame appears or goes.
      redraw();
      return 1;
    case FL_KEYBOARD:
      // Keys ScrollKey does not use give 0, so they go on to other widgets.
      return ScrollKey(Fl::event_key()) ? 1 : 0;
    case FL_ENTER:
    case FL_MOVE:
      Fl_Group::handle(event);
      // Answering 1 to FL_ENTER is what lets the widget go on receiving FL_MOVE.
      return 1;
    default:
      return Fl_Group::handle(event);
  }
}

void RichTextView::draw() {
  draw_box(box(), x(), y(), w(), h(), color());
  const int tx = TextX(), ty = TextY(), th = TextH();
  // Lays out only down to the bottom of the visible area.
  layout_->LayOutUntil(top_ + th);
  // The clip takes in the padding on both sides but leaves out the bar.
  fl_push_clip(tx - kPadding, ty, TextW() + 2 * kPadding, th);
  const std::vector<LayoutLine>& lines = layout_->Lines();
  // Starts at the line holding top_ and stops at the first line that begins below the view.
  for (size_t i = layout_->LineAt(top_); i < lines.size() && lines[i].top < top_ + th; ++i) {
    const LayoutLine& line = lines[i];
    // With line.top 1200, top_ 1190 and ascent 12, the baseline lands at ty + 22.
    const int baseline = ty + static_cast<int>(line.top - top_) + line.ascent;
    for (const LinePiece& piece : layout_->Pieces(line)) {
      fl_font(FaceOf(FontOfRun(*piece.run)), FontOfRun(*piece.run).pixels);
      fl_color(FL_BLACK);
      fl_draw(piece.text.data(), static_cast<int>(piece.text.size()), tx + piece.x, baseline);
      // The underline runs one pixel below the baseline across the piece's width.
      if (piece.run->underline) fl_xyline(tx + piece.x, baseline + 1, tx + piece.x + piece.width - 1);
    }
  }
  fl_pop_clip();
  // The focus frame leaves out the bar.
  if (Fl::focus() == this) draw_focus(FL_DOWN_BOX, x(), y(), w() - bar_->w(), h());
  draw_child(*bar_);
}

void RichTextView::resize(int x, int y, int w, int h) {
  // The old width is read before resizing. Only a width change rebuilds the layout, which also
  // scrolls back to the top; a height change only updates the bar.
  const int oldWidth = TextW();
  Fl_Group::resize(x, y, w, h);
  const int bar = Fl::scrollbar_size();
  bar_->resize(x + w - Fl::box_dx(box()) - bar, y + Fl::box_dy(box()), bar, h - Fl::box_dh(box()));
  if (TextW() != oldWidth) NewLayout();
  else UpdateBar();
}

}  // namespace velva::installer
