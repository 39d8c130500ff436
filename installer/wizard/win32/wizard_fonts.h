// The wizard's fonts on Windows: the layout's numbers 1 to 6 (Arial 8, Arial
// 8 bold, Arial 9, Arial 9 bold, Arial 12 bold, the dialog font 8 bold) and 0,
// the dialog font of the controls without a number, at this display's dots
// per inch; kept for the program's life.
#pragma once

#include <windows.h>

namespace velva::installer {

// Font `number` made `smaller` points smaller (a label that does not fit
// takes the next smaller one); never below 6 points.
HFONT WizardFont(int number, int smaller = 0);

}  // namespace velva::installer
