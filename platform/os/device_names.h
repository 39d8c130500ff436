// Names that Windows opens as a device in any folder ("CON", "nul.txt",
// "COM1.log", ...): a file given such a name would be written to the console,
// a printer port or nowhere, and reading one can wait for input forever.
#pragma once

#include <string_view>

namespace velva::os {

// True when `component` (one path component, no separator) names a device
// on Windows: CON, PRN, AUX, NUL, COM0-9, LPT0-9 (also with the superscript
// digits ¹²³), CONIN$ and CONOUT$, in any case, with or without an extension
// and with spaces before it. Packages and setup files refuse such names on
// every system, so that one package installs alike everywhere.
bool IsDeviceName(std::string_view component);

}  // namespace velva::os
