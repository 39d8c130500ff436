// The install program's one command table: the support commands ("--help" and
// "/?", "--extract-only FOLDER", "--show-config SETUP_FOLDER", the elevation
// helper) and, for anything else, the setup run with the options read from
// the command line. New commands add one entry to the table.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "installer/config/installer_texts.h"

namespace velva::installer {

// Runs install with args (without the program name). Returns the exit code;
// 2 (with the usage on err) when a command has the wrong number of arguments.
int RunInstallCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Unpacks the package appended to programPath into folder; 0 on success,
// 1 (message on err) when there is no package, it is damaged, or files could
// not be written.
int ExtractOnly(const std::string& programPath, const std::string& folder, std::ostream& out, std::ostream& err);

// The option list of --help: the folder options in the words of `texts`,
// the others in the language `languageNumber` (7 German, else English).
std::string HelpText(const InstallerTexts& texts, int languageNumber);

}  // namespace velva::installer
