/*
 * Builds the modal message box and question dialog with FLTK. It measures the button labels and
 * the text to size the window, then lays out an icon mark, a wrapping text box and a right-aligned
 * row of DialogButtons, registering each button with an FltkWindowDriver under its index. A loop
 * on Fl::wait runs until a button callback or the window callback hides the window. The buttons'
 * callback data are ButtonAnswer entries pointing at a QuestionState on this stack, which outlive
 * the loop because the loop runs inside AskQuestion. The observer set by WatchMessageBoxes runs
 * before the call's own whenShown.
 */
#include "platform/ui/message_box.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Double_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <memory>

#include "platform/ui/fltk/dialog_button.h"
#include "platform/ui/fltk/label_fit.h"
#include "platform/ui/fltk/window_driver.h"
#include "platform/ui/fltk/window_hints.h"

namespace velva::ui {

namespace {

// kTextLeft is the gap, the mark and another gap: 10 + 40 + 10 = 60.
constexpr int kMinButtonW = 80, kButtonH = 25, kGap = 10, kButtonPadding = 24;
constexpr int kMarkSize = 40, kTextLeft = 60, kMinWidth = 300, kMaxTextW = 460;
constexpr int kTextMargins = 6;  // the toolkit's three pixels beside a left-aligned label

const char* IconLetter(BoxIcon icon) {
  switch (icon) {
    case BoxIcon::Error: return "x";
    case BoxIcon::Warning: return "!";
    case BoxIcon::Question: return "?";
    case BoxIcon::Information: return "i";
  }
  return "i";
}

// answer stays -1 unless Answer sets it; escapeButton is -1 when the box has no cancel.
struct QuestionState {
  Fl_Window* window = nullptr;
  int answer = -1;
  int escapeButton = -1;
};

// What one button answers.
struct ButtonAnswer {
  QuestionState* state;
  int index;
};

// Hiding the window ends the Fl::wait loop in AskQuestion, which then returns the stored index.
void Answer(QuestionState& state, int index) {
  state.answer = index;
  state.window->hide();
}

// One width for all buttons: the widest label with its padding.
int ButtonWidth(const std::vector<std::string>& labels) {
  fl_font(FL_HELVETICA, FL_NORMAL_SIZE);
  int widest = 0;
  for (const std::string& label : labels) {
    int w = 0, h = 0;
    fl_measure(label.c_str(), w, h);
    widest = std::max(widest, w);
  }
  // A label 40 pixels wide needs 64 and is raised to 80; one 70 wide gives 94.
  return std::max(kMinButtonW, widest + kButtonPadding);
}

// A function-local static, so WatchMessageBoxes can set it before any box exists.
std::function<void(WindowDriver&)>& Observer() {
  static std::function<void(WindowDriver&)> observer;
  return observer;
}

}  // namespace

void WatchMessageBoxes(std::function<void(WindowDriver&)> observer) {
  Observer() = std::move(observer);
}

bool ShowMessageBox(const std::string& title, const std::string& text, BoxIcon icon,
                    const std::function<void(WindowDriver&)>& whenShown) {
  if (!DisplayAvailable()) return false;
  // With button 0 as the escape button, Escape and a close request answer OK like the button does;
  // the index is not needed.
  AskQuestion(title, text, icon, {"OK"}, 0, 0, whenShown);
  return true;
}

int AskQuestion(const std::string& title, const std::string& text, BoxIcon icon,
                const std::vector<std::string>& buttons, int defaultButton, int escapeButton,
                const std::function<void(WindowDriver&)>& whenShown) {
  if (!DisplayAvailable() || buttons.empty()) return -1;
  std::vector<std::string> labels;
  for (const std::string& b : buttons) labels.push_back(LabelText(b, true));
  const int buttonW = ButtonWidth(labels);
  // Each button takes its width plus a gap, and one more gap closes the row: three 80-pixel
  // buttons need 3 × 90 + 10 = 280.
  const int buttonsW = int(buttons.size()) * (buttonW + kGap) + kGap;
  const std::string label = LabelText(text);
  fl_font(FL_HELVETICA, FL_NORMAL_SIZE);
  int textW = 0, textH = 0;
  fl_measure(label.c_str(), textW, textH);  // unwrapped: the widest line
  // fl_measure with a width of zero reports the unwrapped size; with a nonzero width it wraps at
  // that width and reports the wrapped height, so the width is capped first and the text measured
  // again.
  textW = std::min(textW, kMaxTextW);
  textH = 0;
  fl_measure(label.c_str(), textW, textH);  // wrapped at that width
  // A text 460 wide needs 60 + 460 + 6 + 10 = 536, more than the 300 minimum.
  const int width = std::max({kMinWidth, buttonsW, kTextLeft + textW + kTextMargins + kGap});
  // A 20-pixel text area gives max(60, 40) = 60, plus 25 for the buttons and 20 for their gaps:
  // 105.
  const int height = std::max(kMarkSize + 2 * kGap, textH + 2 * kGap) + kButtonH + 2 * kGap;
  Fl_Double_Window window(width, height);
  const std::string caption = title;
  window.label(caption.c_str());
  QuestionState state{&window, -1, escapeButton};
  // Widgets created between the window's constructor and end() become its children and are deleted
  // with it.
  auto* mark = new Fl_Box(kGap, kGap, kMarkSize, kMarkSize, IconLetter(icon));
  mark->box(FL_THIN_UP_BOX);
  mark->labelfont(FL_TIMES_BOLD);
  mark->labelsize(28);
  mark->labelcolor(icon == BoxIcon::Error ? FL_RED : FL_BLUE);
  auto* body = new Fl_Box(kTextLeft, kGap, width - kTextLeft - kGap, height - kButtonH - 3 * kGap);
  body->copy_label(label.c_str());
  body->align(FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
  // Sized before the loop, so the addresses handed to the callbacks never move.
  std::vector<ButtonAnswer> answers(buttons.size());
  DialogButton* focus = nullptr;
  FltkWindowDriver driver(&window);
  // The row starts so that its last button ends one gap from the right edge.
  int x = width - int(buttons.size()) * (buttonW + kGap);
  for (size_t i = 0; i < buttons.size(); ++i, x += buttonW + kGap) {
    auto* b = new DialogButton(x, height - kButtonH - kGap, buttonW, kButtonH);
    b->copy_label(labels[i].c_str());
    answers[i] = {&state, int(i)};
    driver.Set(int(i), b);
    b->callback([](Fl_Widget*, void* data) {
      auto* a = static_cast<ButtonAnswer*>(data);
      Answer(*a->state, a->index);
    }, &answers[i]);
    // A defaultButton outside 0..n-1 leaves no button default and nothing focused.
    if (int(i) == defaultButton) {
      b->SetDefault(true);
      focus = b;
    }
  }
  window.end();
  window.set_modal();
  // Escape (and a close request) is the box's cancel; without one Escape does nothing.
  window.callback([](Fl_Widget*, void* data) {
    auto* s = static_cast<QuestionState*>(data);
    if (s->escapeButton >= 0) Answer(*s, s->escapeButton);
    else if (IsCloseRequest()) Answer(*s, -1);
  }, &state);
  window.position((Fl::w() - width) / 2, (Fl::h() - height) / 2);
  window.show();
  // Only after show(): the hint is set on the native window, which exists only once the window is
  // shown.
  if (escapeButton < 0) AskForNoCloseBox(window);
  if (focus) focus->take_focus();
  // A copy: the observer may end itself.
  if (auto observer = Observer()) observer(driver);
  // The call's own hook runs after the global observer, both before the loop starts.
  if (whenShown) whenShown(driver);
  while (window.shown()) Fl::wait();
  return state.answer;
}

}  // namespace velva::ui
