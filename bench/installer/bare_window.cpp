// The floor of startup_bench: a window of the wizard's size and title with
// one white panel in a Liberation Sans label, and nothing else.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Double_Window.H>

int main() {
  Fl_Double_Window window(480, 335, " Velvadeck 0.15");
  Fl::set_font(FL_FREE_FONT, " Liberation Sans");
  Fl_Box panel(130, 0, 350, 300, "Welcome");
  panel.box(FL_FLAT_BOX);
  panel.color(FL_WHITE);
  panel.labelfont(FL_FREE_FONT);
  window.end();
  window.show();
  return Fl::run();
}
