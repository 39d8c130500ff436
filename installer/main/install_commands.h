// The install program's command line: the support commands of its table
// (--help, --extract-only, --show-config and the elevation helper) and,
// for anything else, the setup run with the options read from it.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "installer/config/installer_texts.h"

namespace velva::installer {

// Runs install with `args` (without the program name); the exit code.
int RunInstallProgram(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The option list of --help: the folder options in the words of `texts`,
// the others in the language `languageNumber` (7 German, else English).
std::string HelpText(const InstallerTexts& texts, int languageNumber);

}  // namespace velva::installer
