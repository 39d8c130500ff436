// install: the setup program. Its package travels appended to this file.
#include <iostream>
#include <string>
#include <vector>

#include "installer/main/install_command.h"
#include "platform/os/console_output.h"
#include "platform/os/library_search.h"
#include "platform/os/process.h"
#include "platform/ui/display.h"

int main(int argc, char** argv) {
  velva::os::RestrictLibrarySearchToSystem();  // before any library is loaded by name
  velva::os::ConnectToParentConsole();  // /Q, /? and the reports write to the starter's console
  velva::os::RunChildFunctionIfAsked(argc, argv);  // started again to run a script
  std::vector<std::string> args(argv + 1, argv + argc);
  velva::ui::SetWindowClass("install");  // the wizard's windows, after this program's name
  return velva::installer::RunInstallCommand(args, std::cout, std::cerr);
}
