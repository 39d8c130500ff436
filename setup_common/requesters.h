// What install actions and the uninstaller ask of the person at the machine:
// messages, questions, the administrator login, the file-version choice and
// the progress of the program files. The wizard and the uninstaller window
// answer with real dialogs; silent runs answer without a display.
#pragma once

#include <cstdint>
#include <string>

namespace velva::setup {

enum class MessageIcon { Error, Warning, Information, Question };

class Requesters {
 public:
  virtual ~Requesters() = default;
  // A message box with an OK button; returns when it is closed.
  virtual void Message(const std::string& title, const std::string& text, MessageIcon icon) = 0;
  // Yes/No with the question icon; false for No, a closed box, or no display.
  virtual bool AskYesNo(const std::string& title, const std::string& text) = 0;
  // OK/Cancel warning, Cancel preselected; true for OK.
  virtual bool AskOkCancel(const std::string& title, const std::string& text) = 0;
  // The administrator login window (texts: title, user, password, button,
  // error title, error text). True when a login succeeded: the elevation
  // (setup_common/elevation.h) is then active.
  virtual bool AdminLogin() = 0;
  // The file-version window: true when the user chose to replace `currentFile`
  // with `newFile` (the caller then copies). Silent runs without a display: false.
  virtual bool FileVersionDialog(const std::string& newFile, const std::string& currentFile) = 0;
  // Progress of the program files (bytes), and the flush between steps: take
  // pending window events and discard them. Both do nothing in silent runs.
  virtual void Progress(int64_t done, int64_t total) = 0;
  virtual void Flush() = 0;
};

}  // namespace velva::setup
