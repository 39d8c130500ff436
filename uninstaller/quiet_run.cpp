/*
 * Runs the uninstaller without a window and maps each outcome to an exit code. QuietPrompts writes
 * each error or warning as one line on the error stream. RunQuiet drives the session through
 * Start, Remove and FinalCleanup in that order. The removal's status texts go to an observer that
 * does nothing, so only failures and warnings reach the stream.
 */
#include "uninstaller/quiet_run.h"

#include <algorithm>

namespace velva::uninstaller {

namespace {

// Newlines become spaces, so a prompt text of several lines stays on one output line.
std::string OneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

// Only leading spaces are dropped. A title that is empty or made only of spaces gives an empty
// string.
std::string Trimmed(const std::string& title) {
  size_t first = title.find_first_not_of(' ');
  return first == std::string::npos ? "" : title.substr(first);
}

class Silent : public RemovalObserver {
 public:
  void Announce(const std::string&) override {}
  void ProgramFilesFailed() override {}
};

}  // namespace

void QuietPrompts::Error(const std::string& title, const std::string& text) {
  err_ << "uninstall: " << Trimmed(title) << ": " << OneLine(text) << "\n";
}

void QuietPrompts::Warning(const std::string& title, const std::string& text) { Error(title, text); }

int RunQuiet(UninstallerSession& session, std::ostream& err) {
  switch (session.Start(true)) {
    case StartStatus::Ready: break;
    case StartStatus::Running:
      err << "uninstall: " << session.Data().progName << " is running; close it and try again\n";
      return kExitFailed;
    case StartStatus::EndedByHelper:
      err << "uninstall: Uninstall1.exe ended the removal\n";
      return kExitFailed;
    default: return kExitFailed;  // the prompts told why
  }
  if (session.NeedsLogin())
    err << "uninstall: the installation used administrator rights; machine-wide entries stay unless "
           "this is run as an administrator\n";
  Silent silent;
  const RemovalResult result = session.Remove(false, silent);
  // Without the program files there is no final clean-up; the reason was already reported through
  // the observer and the prompts.
  if (!result.programFilesRemoved) return kExitFailed;
  // Final clean-up also runs when some items were refused, but the exit code then stays
  // kExitFailed.
  session.FinalCleanup();
  if (result.notRemoved.empty()) return kExitRemoved;
  err << "uninstall: the removal is incomplete: " << result.notRemoved.size()
      << " item(s) named above were left in place\n";
  return kExitFailed;
}

}  // namespace velva::uninstaller
