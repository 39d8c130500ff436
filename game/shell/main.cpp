// velvadeck: the card-game window, or with --headless the same shell driven
// by a script (see docs/automation.md). Other arguments are ignored.
#include <iostream>

#include "game/crash/crash_guard.h"
#include "game/model/deck.h"
#include "game/shell/native_host.h"
#include "game/shell/headless_driver.h"
#include "game/shell/shell.h"
#include "platform/gfx/app_fonts.h"
#include "platform/gfx/screen.h"
#include "platform/os/console_output.h"
#include "platform/os/library_search.h"
#include "platform/os/program_path.h"

namespace velva::game {

namespace {

// The fonts installed with the game (<program folder>/fonts/) so the table
// looks the same on every machine; a development build has none there and
// draws with the system's fonts.
void UseInstalledFonts() {
  const std::string folder = os::ProgramFolder();
  if (!folder.empty()) gfx::UseApplicationFonts(folder + "fonts/");
}

// --fault: the next deliberate fault once the one before it has been reported.
void ArmNextFault(const std::vector<FaultKind>& faults, size_t& armed) {
  if (armed < faults.size() && CrashErrorCount() >= static_cast<int>(armed)) ArmFault(faults[armed++]);
}

int RunWindowed(const DriverOptions& options) {
  ProgramStart();
  SetIdleSaving(true);  // a table at rest costs (almost) nothing
  if (options.seeded) SeedRandom(options.seed);
  NativeHost host(options.scale);
  if (!InitShell(host)) return 1;
  size_t faultsArmed = 0;
  for (int32_t frame = 0; !quitRequested; ++frame) {
    ArmNextFault(options.faults, faultsArmed);
    RunFrame();
    if (frame + 1 == SCREENSHOT_FRAMES && !options.screenshot.empty() &&
        !gfx::SaveFrontPng(options.screenshot)) {
      std::cerr << "velvadeck: cannot write screenshot '" << options.screenshot << "'\n";
    }
  }
  ShutdownShell();
  return 0;
}

}  // namespace

}  // namespace velva::game

int main(int argc, char** argv) {
  velva::os::RestrictLibrarySearchToSystem();  // before any library is loaded by name
  velva::os::ConnectToParentConsole();  // --headless and the reports write to the starter's console
  using namespace velva::game;
  const DriverOptions options = ParseCommandLine(argc, argv);
  InstallCrashGuard(options.headless, argv[0]);
  UseInstalledFonts();  // before the first font is opened or window drawn
  if (options.headless || !options.error.empty()) return RunHeadless(options, std::cout, std::cerr);
  return RunWindowed(options);
}
