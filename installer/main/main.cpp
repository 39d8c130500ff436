// install: the setup program. Its package travels appended to this file.
#include <iostream>
#include <string>
#include <vector>

#include "installer/config/show_config.h"
#include "installer/package/install_command.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // For package authors: what a setup folder configures, without installing.
  if (args.size() == 2 && args[0] == "--show-config")
    return velva::installer::ShowConfig(args[1], std::cout);
  return velva::installer::RunInstallCommand(args, std::cout, std::cerr);
}
