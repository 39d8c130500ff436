/*
 * Puts a picture into a box, centred and clipped. The header icon falls back to the built-in
 * installer icon when the path is empty or the file gives no image.
 */
#include "installer/wizard/fltk/wizard_pictures.h"

#include <FL/Fl_Box.H>
#include <FL/Fl_RGB_Image.H>

#include "platform/ui/fltk/picture_file.h"
#include "setup_common/assets/setup_icons.h"

namespace velva::installer {

namespace {

// A null image gives false and leaves the box as it was.
bool Place(Fl_Box* box, Fl_RGB_Image* image) {
  if (!image) return false;
  box->image(image);
  box->align(FL_ALIGN_CENTER | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
  return true;
}

}  // namespace

bool SetSidePicture(Fl_Box* box, const std::string& path) {
  // An empty path gives false without trying to load.
  return !path.empty() && Place(box, ui::LoadPictureFile(path));
}

bool SetHeaderIcon(Fl_Box* box, const std::string& path) {
  if (!path.empty() && Place(box, ui::LoadPictureFile(path))) return true;
  return Place(box, ui::LoadPictureBytes(setup::InstallerIcon32Png()));
}

}  // namespace velva::installer
