// The wizard's six fonts as FLTK fonts: the families the layout names
// (Arial, MS Sans Serif, System) as the fontconfig families the game pins for
// them, point sizes at 96 dots per inch; and the font files the package brings.
#pragma once

#include <FL/Enumerations.H>

#include <string>

namespace velva::installer {

struct WizardFont {
  Fl_Font face;
  Fl_Fontsize size;  // pixels
};

// Font 1 .. 6 of the wizard's table (Arial 8, Arial 8 bold, Arial 9, Arial 9
// bold, Arial 12 bold, MS Sans Serif 8 bold); 0 is the dialog font of the
// controls without a number (8 points). The fonts
// are registered with FLTK on the first call.
WizardFont GetWizardFont(int number);

// The "System" 10 bold font of the login button and the "Arial" 8 bold of the
// file-version question.
WizardFont SystemBoldFont();

// Pixels of a point size at 96 dots per inch.
Fl_Fontsize PointsToPixels(int points);

}  // namespace velva::installer
