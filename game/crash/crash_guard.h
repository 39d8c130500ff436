// Run-time error guard: turns processor faults (invalid access, division by
// zero, illegal instruction, bus error) and escaped exceptions inside guarded
// calls into an error report, shows it (dialog, or standard error when
// headless) and lets the caller go on with the next step.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "game/crash/crash_dialog.h"
#include "game/model/game_module.h"


namespace velva::game {

// Installs the fault handlers on an alternate signal stack. Call it first in
// main(); calling it again only replaces the settings. `headless`: reports go
// to standard error and the program continues as "Continue" would. A fault
// outside any guarded call, or one while a report is being shown, ends the
// program with the report on standard error; so does an exception that
// nothing catches.
// `programPath`: the executable used to find source lines (argv[0] is fine;
// empty means the program's own file). Returns false when the handlers could
// not be installed (the program then runs unguarded).
bool InstallCrashGuard(bool headless, const std::string& programPath);

// Calls `entry(state)`; a null entry is skipped and counts as success. When the
// call faults or throws, the rest of it is skipped, the report is shown, and
// false is returned once the dialog has been closed with "Continue" ("End", or
// closing the game window, ends the program at once with exit status 1,
// saving nothing). Guarded calls may nest; a fault goes to the innermost.
// Faults on other threads are not guarded.
bool RunGuarded(GameEntry entry, GameState& state);

// General form for any step of the frame loop. Same contract as above. Locals
// of the skipped frames are not destroyed after a processor fault.
bool RunGuardedCall(const std::function<void()>& call);

// Deliberate faults, for tests and the headless driver only. The X11 headers
// that FLTK brings in define None as a macro; keep it out of this declaration.
#pragma push_macro("None")
#undef None
enum class FaultKind {
  None,
  InvalidAccess,       // write to an unmapped address
  DivideByZero,        // integer division by zero
  IllegalInstruction,  // an undefined opcode
  Exception,           // a thrown std::runtime_error
};
#pragma pop_macro("None")

// The next guarded call faults with `kind` inside its guarded region, before
// its own code runs; FaultKind::None disarms.
void ArmFault(FaultKind kind);

// Parses "access", "divide", "illegal" or "exception" (the script command's
// words). Returns false and leaves `kind` alone for any other text.
bool ParseFaultKind(std::string_view text, FaultKind& kind);

// The game window: the dialog stays above it, and closing it while the dialog
// is open ends the program as "End" does. Not owned; pass NoWindow before the
// window is destroyed.
void SetCrashMainWindow(MainWindowHandle window);

// The text of the most recent report ("" before any), and how many errors
// were reported since InstallCrashGuard.
const std::string& LastCrashReport();
int CrashErrorCount();

}  // namespace velva::game
