// New installation identifiers in registry form.
#pragma once

#include <string>

namespace velva::installer {

// A new random GUID as 38 characters: "{" 8-4-4-4-12 upper-case hex digits "}".
// Uses the system's random source; never returns an empty text.
std::string NewGuidText();

}  // namespace velva::installer
