/*
 * Message boxes on FLTK's ready-made fl_message and fl_alert, and a question dialog built by hand,
 * with its default button an Fl_Return_Button. LabelText doubles the characters FLTK would treat
 * as symbol or shortcut marks. AskQuestion sizes its window from the text, runs Fl::wait until a
 * button or the close box hides the window, and returns the index stored by the button's callback.
 */
#include "platform/ui/message_box.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Return_Button.H>
#include <FL/fl_draw.H>
#include <FL/fl_ask.H>

#include <algorithm>

namespace velva::ui {

bool ShowMessageBox(const std::string& title, const std::string& text, BoxIcon icon) {
  if (!DisplayAvailable()) return false;
  fl_message_title(title.c_str());
  // Information and Question go to fl_message, Error and Warning to fl_alert.
  if (icon == BoxIcon::Information || icon == BoxIcon::Question) {
    // Passed through "%s", so a "%" in the text is printed rather than read as a format.
    fl_message("%s", text.c_str());
  } else {
    fl_alert("%s", text.c_str());
  }
  return true;
}

}  // namespace velva::ui

namespace velva::ui {

namespace {

const char* IconLetter(BoxIcon icon) {
  switch (icon) {
    case BoxIcon::Error: return "x";
    case BoxIcon::Warning: return "!";
    case BoxIcon::Question: return "?";
    case BoxIcon::Information: return "i";
  }
  return "i";
}

struct QuestionState {
  Fl_Window* window = nullptr;
  int answer = -1;
};

}  // namespace

// "a@b&c" gives "a@@b&&c" for a button and "a@@b&c" for other labels.
std::string LabelText(const std::string& text, bool button) {
  std::string out;
  for (char c : text) {
    out += c;
    if (c == '@' || (button && c == '&')) out += c;
  }
  return out;
}

int AskQuestion(const std::string& title, const std::string& text, BoxIcon icon,
                const std::vector<std::string>& buttons, int defaultButton,
                const std::function<void(Fl_Window&)>& whenShown) {
  if (!DisplayAvailable() || buttons.empty()) return -1;
  const int buttonW = 80, gap = 10;
  // At least 360 wide; four buttons need 4 × 90 + 10 = 370.
  const int width = std::max(360, int(buttons.size()) * (buttonW + gap) + gap);
  const std::string label = LabelText(text);
  fl_font(FL_HELVETICA, FL_NORMAL_SIZE);
  // Measured wrapped at the text box's width, which starts at 60 and keeps 10 free on the right.
  int textW = width - 70, textH = 0;
  fl_measure(label.c_str(), textW, textH);
  // A 30-pixel text gives max(50, 50) = 50, plus 45 for the button row: 95.
  const int height = std::max(50, textH + 20) + 45;
  Fl_Double_Window window(width, height);
  const std::string caption = title;
  window.label(caption.c_str());
  QuestionState state{&window, -1};
  auto* mark = new Fl_Box(10, 10, 40, 40, IconLetter(icon));
  mark->box(FL_THIN_UP_BOX);
  mark->labelfont(FL_TIMES_BOLD);
  mark->labelsize(28);
  mark->labelcolor(icon == BoxIcon::Error ? FL_RED : FL_BLUE);
  auto* body = new Fl_Box(60, 10, width - 70, height - 55);
  body->copy_label(label.c_str());
  body->align(FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
  Fl_Button* focus = nullptr;
  int x = width - int(buttons.size()) * (buttonW + gap);
  for (size_t i = 0; i < buttons.size(); ++i, x += buttonW + gap) {
    // Fl_Return_Button answers the Return key itself.
    Fl_Button* b = int(i) == defaultButton ? new Fl_Return_Button(x, height - 35, buttonW, 25)
                                           : new Fl_Button(x, height - 35, buttonW, 25);
    b->copy_label(LabelText(buttons[i], true).c_str());
    // The index rides in the widget's argument, so one callback with the shared state serves every
    // button.
    b->argument(long(i));
    b->callback([](Fl_Widget* w, void* data) {
      auto* s = static_cast<QuestionState*>(data);
      s->answer = int(w->argument());
      s->window->hide();
    }, &state);
    if (int(i) == defaultButton) focus = b;
  }
  window.end();
  window.set_modal();
  // Hiding without setting an answer makes AskQuestion return -1.
  window.callback([](Fl_Widget* w, void*) { w->hide(); });  // close box and Escape: no answer
  window.position((Fl::w() - width) / 2, (Fl::h() - height) / 2);
  window.show();
  if (focus) focus->take_focus();
  if (whenShown) whenShown(window);
  while (window.shown()) Fl::wait();
  return state.answer;
}

}  // namespace velva::ui
