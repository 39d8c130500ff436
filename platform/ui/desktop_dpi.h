// What the X desktop says about its screen for drawing at a larger scale: the
// "Xft.dpi" resource, read from the root window each time it is asked for.
#pragma once

namespace velva::ui {

// The Xft.dpi resource of the display's resource database (dots per inch, as
// the desktop set it), or 0 when there is no display, no database, no such
// resource or no positive number in it.
double XftDpi();

}  // namespace velva::ui
