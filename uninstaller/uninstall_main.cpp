// uninstall: removes what the installation put in place, as "uninstall.dat"
// beside this program records it. "uninstall /Q" removes the listed files
// without a window and without questions. Exit codes: 0 removed, 1 not
// started or failed (the reason on standard error), 2 cancelled.
#include <iostream>
#include <string>
#include <vector>

#include "platform/gfx/app_fonts.h"
#include "platform/os/console_output.h"
#include "platform/os/folder_separator.h"
#include "platform/os/library_search.h"
#include "platform/os/process.h"
#include "platform/os/program_path.h"
#include "platform/ui/display.h"
#include "platform/ui/message_box.h"
#include "setup_common/elevation.h"
#include "uninstaller/quiet_run.h"
#include "uninstaller/uninstall_window.h"
#include "uninstaller/uninstaller_session.h"

namespace uninstaller = velva::uninstaller;

namespace {

// The uninstaller lives in the installation folder: the fonts installed with
// the program (its fonts/ folder) draw the window where the machine lacks them.
void UseInstalledFonts() {
  const std::string folder = velva::os::ProgramFolder();
  if (!folder.empty()) velva::gfx::UseApplicationFonts(folder + "fonts" + velva::os::kFolderSeparator);
}

int RunWindow(uninstaller::UninstallerSession& session, uninstaller::WindowPrompts& prompts) {
  UseInstalledFonts();  // before the first dialog or window
  uninstaller::StartStatus status = session.Start(false);
  if (status != uninstaller::StartStatus::Ready) return uninstaller::kExitFailed;
  prompts.SetTexts(&session.Texts());
  uninstaller::UninstallWindow window(session);
  if (session.NeedsLogin()) prompts.AdminLogin();
  return window.Run();
}

}  // namespace

int main(int argc, char** argv) {
  velva::os::RestrictLibrarySearchToSystem();  // before any library is loaded by name
  velva::os::ConnectToParentConsole();  // /Q and the errors write to the starter's console
  velva::os::RunChildFunctionIfAsked(argc, argv);  // started again to run a script
  std::vector<std::string> args(argv + 1, argv + argc);
  // Started again as the privileged helper (through su, or elevated with the pipe's name on Windows).
  if (velva::setup::IsElevationHelperCall(args)) return velva::setup::RunElevationHelper(args);
  const bool quiet = args.size() == 1 && (args[0] == "/Q" || args[0] == "/q");
  if (!args.empty() && !quiet) {
    std::cerr << "usage: uninstall [/Q]\n"
                 "  removes the program installed in this program's folder;\n"
                 "  /Q removes the listed files without a window and without questions\n";
    return uninstaller::kExitFailed;
  }
  if (!quiet && !velva::ui::DisplayAvailable()) {
    std::cerr << "uninstall: there is no display to show the window on; "
                 "run \"uninstall /Q\" to remove the program without one\n";
    return uninstaller::kExitFailed;
  }
  if (!quiet) velva::ui::SetWindowClass("uninstall");  // after its file, Uninstall.exe
  const std::string program = velva::os::ProgramPath();
  uninstaller::SystemUninstallerServices services;
  uninstaller::RemovalContext context = uninstaller::MachineRemovalContext(program);
  if (quiet) {
    uninstaller::QuietPrompts prompts(std::cerr);
    uninstaller::UninstallerSession session(context, services, prompts, std::cerr);
    return uninstaller::RunQuiet(session, std::cerr);
  }
  uninstaller::WindowPrompts prompts;
  uninstaller::UninstallerSession session(context, services, prompts, std::cerr);
  const int code = RunWindow(session, prompts);
  velva::setup::EndElevation();
  return code;
}
