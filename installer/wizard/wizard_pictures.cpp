/*
 * Loads the wizard's side picture and header icon from files into FLTK boxes. Head reads the
 * file's first bytes, LoadByContent picks an FLTK reader by those bytes rather than by the file's
 * extension, and Place puts the result on the box. Both public functions therefore return false
 * for an empty path, an unknown format or a picture that could not be read.
 */
#include "installer/wizard/wizard_pictures.h"

#include <FL/Fl_BMP_Image.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_GIF_Image.H>
#include <FL/Fl_JPEG_Image.H>
#include <FL/Fl_PNG_Image.H>
#include <FL/Fl_RGB_Image.H>

#include <fstream>

namespace velva::installer {

namespace {

// A missing or short file gives fewer than eight bytes, possibly none, because gcount counts only
// what was read.
std::string Head(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char bytes[8] = {};
  in.read(bytes, sizeof bytes);
  return std::string(bytes, size_t(in.gcount()));
}

// FLTK's own readers, chosen by the file's first bytes.
Fl_Image* LoadByContent(const std::string& path) {
  if (path.empty()) return nullptr;
  std::string head = Head(path);
  Fl_Image* image = nullptr;
  if (head.rfind("BM", 0) == 0) image = new Fl_BMP_Image(path.c_str());
  else if (head.rfind("\x89PNG", 0) == 0) image = new Fl_PNG_Image(path.c_str());
  else if (head.rfind("\xff\xd8", 0) == 0) image = new Fl_JPEG_Image(path.c_str());
  else if (head.rfind("GIF8", 0) == 0) image = new Fl_GIF_Image(path.c_str());
  // A reader that could not decode leaves no size or sets fail(), so the image is dropped and
  // treated like an unknown format.
  if (image && (image->w() <= 0 || image->h() <= 0 || image->fail())) {
    delete image;
    image = nullptr;
  }
  return image;
}

bool Place(Fl_Box* box, Fl_Image* image) {
  if (!image) return false;
  box->image(image);
  box->align(FL_ALIGN_CENTER | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
  return true;
}

}  // namespace

bool SetSidePicture(Fl_Box* box, const std::string& path) { return Place(box, LoadByContent(path)); }

bool SetHeaderIcon(Fl_Box* box, const std::string& path) { return Place(box, LoadByContent(path)); }

}  // namespace velva::installer
