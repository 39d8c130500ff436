// Fakes for the wizard's tests: install actions that record the order of
// calls, and requesters that count flushes and keep messages.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "installer/wizard/install_actions.h"
#include "setup_common/requesters.h"

namespace velva::installer::testing {

// Each action appends one string to calls, so tests compare the order of the calls. The two write
// results come from programFilesWritten and uninstallDataWritten, both true unless a test sets
// them, and UnwrittenFiles returns unwritten as it is set.
class RecordingActions : public InstallActions {
 public:
  std::vector<std::string> calls;
  bool programFilesWritten = true;
  bool uninstallDataWritten = true;
  std::vector<std::string> unwritten;
  std::function<void()> duringProgramFiles;  // runs inside InstallProgramFiles

  void SetInstallFolder(const std::string& folder) override { calls.push_back("folder " + folder); }
  bool InstallProgramFiles(bool withProgress) override {
    calls.push_back(withProgress ? "files+progress" : "files");
    // The hook runs after the call is recorded and before the result is returned, so whatever it
    // records comes after "files" in calls.
    if (duringProgramFiles) duringProgramFiles();
    return programFilesWritten;
  }
  std::vector<std::string> UnwrittenFiles() const override { return unwritten; }
  void WriteUninstallEntry(const std::string& publisher, const std::string& contact) override {
    // Publisher and contact are joined by "|" so that both show in one entry.
    calls.push_back("uninstall-entry " + publisher + "|" + contact);
  }
  void CreateDesktopShortcut() override { calls.push_back("desktop"); }
  void CreateStartMenuEntries(const std::string& folder) override { calls.push_back("menu " + folder); }
  void WritePreviousChoices(const std::string& field, bool desktop) override {
    calls.push_back("choices " + field + (desktop ? " 1" : " 0"));
  }
  void RunUserTasks() override { calls.push_back("tasks"); }
  bool WriteUninstallData() override {
    calls.push_back("uninstall-data");
    return uninstallDataWritten;
  }
  void RunScript(const std::string& path) override { calls.push_back("script " + path); }
  // true records "keep", false records "undo".
  void Complete(bool keep) override { calls.push_back(keep ? "keep" : "undo"); }
};

// Message and AskOkCancel keep "title: text" in messages. AskOkCancel returns okCancelAnswer,
// false by default, while AskYesNo, AdminLogin and FileVersionDialog return false without
// recording anything, and Progress is ignored.
class CountingRequesters : public setup::Requesters {
 public:
  int flushes = 0;
  std::vector<std::string> messages;
  bool okCancelAnswer = false;

  void Message(const std::string& title, const std::string& text, setup::MessageIcon) override {
    messages.push_back(title + ": " + text);
  }
  bool AskYesNo(const std::string&, const std::string&) override { return false; }
  bool AskOkCancel(const std::string& title, const std::string& text) override {
    messages.push_back(title + ": " + text);
    return okCancelAnswer;
  }
  bool AdminLogin() override { return false; }
  bool FileVersionDialog(const std::string&, const std::string&) override { return false; }
  void Progress(int64_t, int64_t) override {}
  // Only the number of Flush calls is kept, for tests that check how often it is called.
  void Flush() override { ++flushes; }
};

}  // namespace velva::installer::testing
