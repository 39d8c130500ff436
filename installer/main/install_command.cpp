// install's command table and the default start-up.
#include "installer/main/install_command.h"

#include <functional>

#include "installer/config/show_config.h"
#include "installer/main/setup_folder.h"
#include "installer/package/package_reader.h"
#include "platform/os/program_path.h"

namespace velva::installer {
namespace {

struct Command {
  const char* name;
  size_t argumentCount;
  std::function<int(const std::vector<std::string>&, std::ostream&, std::ostream&)> run;
};

int Startup(std::ostream& out, std::ostream& err) {
  StartupResult r = PrepareSetupFolder(os::ProgramPath());
  if (!r.unpacked || r.setupFolder.empty()) {
    // The language file is not unpacked yet: built-in wording.
    err << "Error - Copy File: Copying file(s) failed.";
    if (!r.error.empty()) err << " " << r.error;
    err << "\n";
  }
  // Until the wizard takes over, start-up ends here and the folder goes away.
  out << "setup folder: " << r.setupFolder << "\n";
  if (!r.setupFolder.empty()) RemoveSetupFolder(r.setupFolder);
  return r.unpacked ? 0 : 1;
}

const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = {
      {"--extract-only", 1,
       [](const std::vector<std::string>& a, std::ostream& out, std::ostream& err) {
         return ExtractOnly(os::ProgramPath(), a[1], out, err);
       }},
      // For package authors: what a setup folder configures, without installing.
      {"--show-config", 1,
       [](const std::vector<std::string>& a, std::ostream& out, std::ostream&) {
         return ShowConfig(a[1], out);
       }},
  };
  return commands;
}

}  // namespace

int ExtractOnly(const std::string& programPath, const std::string& folder, std::ostream& out, std::ostream& err) {
  const PackageState& st = CurrentPackage();
  if (!OpenPackage(programPath)) {
    err << "install: " << (st.error.empty() ? "no package is appended to " + programPath : st.error) << "\n";
    return 1;
  }
  ExtractPackage(folder, "");
  ClosePackage();
  if (!st.error.empty()) {
    err << "install: " << st.error << "\n";
    return 1;
  }
  for (const std::string& name : st.unwritten) err << "install: could not write " << name << "\n";
  if (!st.unwritten.empty()) return 1;
  out << "extracted " << st.entries.size() << " entries into " << folder << "\n";
  return 0;
}

int RunInstallCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  for (const Command& c : Commands()) {
    if (args.empty() || args[0] != c.name) continue;
    if (args.size() != c.argumentCount + 1) {
      err << "usage: install " << c.name << " ARGUMENT\n";
      return 2;
    }
    return c.run(args, out, err);
  }
  return Startup(out, err);
}

}  // namespace velva::installer
