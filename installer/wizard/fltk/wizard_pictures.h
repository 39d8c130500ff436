// The wizard's two pictures: the side picture of the welcome and last pages
// and the header icon, read by content; a file that no reader takes shows no
// picture (the header then keeps the built-in icon).
#pragma once

#include <string>

class Fl_Box;

namespace velva::installer {

// Puts the picture of `path` on `box` (the box owns it); false when there is none.
bool SetSidePicture(Fl_Box* box, const std::string& path);
// "header.ico" of the package, else the installer's built-in icon.
bool SetHeaderIcon(Fl_Box* box, const std::string& path);

}  // namespace velva::installer
