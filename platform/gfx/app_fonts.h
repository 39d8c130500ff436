// Fonts that travel with the programs: the font files of a folder of the
// installation (or of the installer's setup folder) made known to the system's
// font lookup (fontconfig; on Windows the renderer's DirectWrite lookup and,
// privately to the process, GDI), so the families the programs name resolve to
// them on machines without them.
#pragma once

#include <string>

namespace velva::gfx {

// Registers the .ttf and .otf files (extension in any case) lying directly in
// `folder` (an absolute path; a final separator is optional) as application
// fonts. Sub-folders and links are not followed. Call it at start-up before any
// font is resolved or any window drawn: the game's text and the windows' (FLTK
// through Xft, or GDI) both see them.
// Returns the number of font faces added; 0, silently, for a missing or
// unreadable folder, a relative path, files that hold no font, or when the
// font system cannot start.
int UseApplicationFonts(const std::string& folder);

// Forgets every registered application font; fonts already opened stay
// usable (on Windows they keep their files open until the program ends).
// Call it before a program removes the folder its fonts lie in (the setup
// folder, an installation being removed): a font asked for afterwards then
// resolves among the system's fonts instead of to a file that is gone.
void ForgetApplicationFonts();

}  // namespace velva::gfx
