#include "installer/wizard/fltk/wizard_fonts.h"

#include <FL/Fl.H>


namespace velva::installer {

namespace {

// Liberation Sans stands for Arial, MS Sans Serif and System, as in the
// game's font table. FLTK's Xft names: " " plain, "B" bold before the family.
constexpr Fl_Font kPlain = FL_FREE_FONT;
constexpr Fl_Font kBold = FL_FREE_FONT + 1;

void Register() {
  static bool done = false;
  if (done) return;
  Fl::set_font(kPlain, " Liberation Sans");
  Fl::set_font(kBold, "BLiberation Sans");
  done = true;
}

}  // namespace

Fl_Fontsize PointsToPixels(int points) { return Fl_Fontsize((points * 96 + 36) / 72); }

WizardFont GetWizardFont(int number) {
  Register();
  switch (number) {
    case 1: return {kPlain, PointsToPixels(8)};
    case 2: return {kBold, PointsToPixels(8)};
    case 3: return {kPlain, PointsToPixels(9)};
    case 4: return {kBold, PointsToPixels(9)};
    case 5: return {kBold, PointsToPixels(12)};
    case 6: return {kBold, PointsToPixels(8)};
    default: return {kPlain, PointsToPixels(8)};  // the dialog font of the other controls
  }
}

WizardFont SystemBoldFont() {
  Register();
  return {kBold, PointsToPixels(10)};
}

}  // namespace velva::installer
