#include "platform/gfx/picture_file.h"

namespace velva::gfx {

// The renderer links no JPEG or GIF decoder here; the FLTK views use FLTK's.
Image* DecodeSystemPicture(std::span<const uint8_t>) { return nullptr; }

}  // namespace velva::gfx
