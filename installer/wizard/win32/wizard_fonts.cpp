/*
 * Maps the layout's font numbers to a family, a size and a weight, and lets a label step down in
 * size, with 6 points as the floor.
 */
#include "installer/wizard/win32/wizard_fonts.h"

#include <algorithm>

#include "platform/ui/win32/window_kit.h"

namespace velva::installer {

namespace {

constexpr const char* kArial = "Arial";
constexpr const char* kDialog = "MS Sans Serif";

struct Face {
  const char* family;
  int points;
  bool bold;
};

// Number 0 and any unknown number fall to the plain dialog font.
Face FaceOf(int number) {
  switch (number) {
    case 1: return {kArial, 8, false};
    case 2: return {kArial, 8, true};
    case 3: return {kArial, 9, false};
    case 4: return {kArial, 9, true};
    case 5: return {kArial, 12, true};
    case 6: return {kDialog, 8, true};
    default: return {kDialog, 8, false};
  }
}

}  // namespace

HFONT WizardFont(int number, int smaller) {
  const Face face = FaceOf(number);
  // Number 5 made 3 smaller is 9 points. Number 1 made 4 smaller would be 4, and is held at 6.
  return ui::FontOf(face.family, std::max(6, face.points - smaller), face.bold);
}

}  // namespace velva::installer
