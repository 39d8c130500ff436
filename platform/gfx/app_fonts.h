// Fonts that travel with the programs: the font files of a folder of the
// installation (or of the installer's setup folder) made known to fontconfig,
// so the families the programs name resolve to them on machines without them.
#pragma once

#include <string>

namespace velva::gfx {

// Registers the .ttf and .otf files (extension in any case) lying directly in
// `folder` (an absolute path; a final "/" is optional) as application fonts of
// fontconfig's current configuration. Sub-folders and links are not followed.
// Call it at start-up before any font is resolved or any window drawn: the
// game's text and FLTK's (through Xft) both use that configuration.
// Returns the number of font faces added; 0, silently, for a missing or
// unreadable folder, a relative path, files that hold no font, or when
// fontconfig cannot start.
int UseApplicationFonts(const std::string& folder);

// Forgets every registered application font; fonts already opened stay
// usable. Call it before a program removes the folder its fonts lie in (the
// setup folder, an installation being removed): a font asked for afterwards
// then resolves among the system's fonts instead of to a file that is gone.
void ForgetApplicationFonts();

}  // namespace velva::gfx
