/*
 * Builds the clean-up batch's text and the environment that carries its paths, and schedules the
 * batch. ScheduleOwnRemoval makes a randomly named private folder in the temporary folder and
 * derives the variables from the paths. It then writes the batch there and only after that starts
 * it detached; if any step fails it removes that folder again. The text and the environment meet
 * only through the four variable names below. Whether the batch removes the installation folder
 * follows in both from whether ownFolder is empty.
 */
#include "uninstaller/cleanup_batch.h"

#include <algorithm>
#include <cstdio>

#include "platform/os/detached_script.h"
#include "platform/os/file_replacement.h"
#include "platform/os/folders.h"
#include "platform/os/random_bytes.h"
#include "platform/os/special_folders.h"

namespace velva::uninstaller {

namespace {

constexpr char kLineEnd[] = "\r\n";
constexpr char kProgramVariable[] = "VelvaUninstallProgram";
constexpr char kFolderVariable[] = "VelvaUninstallFolder";
constexpr char kBatchVariable[] = "VelvaUninstallBatch";
constexpr char kBatchFolderVariable[] = "VelvaUninstallBatchFolder";

// Bytes from 0x80 up pass, since the test is on unsigned values, so UTF-8 names are kept; only a
// quote or a control character rejects a path.
bool Passable(const std::string& path) {
  return std::none_of(path.begin(), path.end(),
                      [](char c) { return c == '"' || static_cast<unsigned char>(c) < 0x20; });
}

std::string WithoutFinalBackslash(std::string folder) {
  if (!folder.empty() && folder.back() == '\\') folder.pop_back();
  return folder;
}

std::string Line(const std::string& text) { return text + kLineEnd; }

// A quoted reference such as "%VelvaUninstallBatch%", which the interpreter expands when it reads
// the line.
std::string Expanded(const char* variable) { return std::string("\"%") + variable + "%\""; }

// A new private folder in the temporary folder, with its final "\"; "" when
// none could be made.
std::string NewBatchFolder() {
  const std::string temp = os::SystemFolderPath(os::SystemFolder::Temp);
  uint64_t random = 0;
  if (temp.empty() || !os::FillRandomBytes(&random, sizeof random)) return "";
  char digits[17];
  // Always 16 zero-padded hex digits: the value 0x2a gives 000000000000002a.
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(random));
  const std::string folder = temp + kCleanupFolderPrefix + digits;
  return os::CreatePrivateFolder(folder) ? folder + "\\" : "";
}

}  // namespace

std::string CleanupBatchText(bool removeFolder) {
  const std::string program = Expanded(kProgramVariable);
  std::string text = Line("@echo off");
  text += Line("setlocal EnableExtensions DisableDelayedExpansion");
  // Out of the batch's folder, which goes at the end.
  text += Line("cd /D \"%SystemRoot%\"");
  // Repeats until the file no longer exists, so the batch goes on only once the uninstaller has
  // exited and released its file.
  text += Line(":DeleteFile");
  text += Line("del " + program + " >nul 2>&1");
  text += Line("if exist " + program + " goto DeleteFile");
  // rd without /s removes only an empty folder; any error is hidden.
  if (removeFolder) text += Line("rd " + Expanded(kFolderVariable) + " >nul 2>&1");
  // One line: read whole before the file it comes from is gone.
  text += Line("del " + Expanded(kBatchVariable) + " >nul 2>&1 & rd " + Expanded(kBatchFolderVariable) +
               " >nul 2>&1 & exit");
  return text;
}

std::vector<os::EnvironmentChange> CleanupBatchEnvironment(const std::string& uninstallerPath,
                                                          const std::string& ownFolder,
                                                          const std::string& batchFolder) {
  // ownFolder may be empty (then no folder variable and no rd line), the other two may not; an
  // empty result counts as failure in ScheduleOwnRemoval.
  if (uninstallerPath.empty() || batchFolder.empty()) return {};
  for (const std::string* path : {&uninstallerPath, &ownFolder, &batchFolder})
    if (!Passable(*path)) return {};
  std::vector<os::EnvironmentChange> variables = {{kProgramVariable, uninstallerPath},
                                                  {kBatchVariable, batchFolder + kCleanupBatchName},
                                                  {kBatchFolderVariable, WithoutFinalBackslash(batchFolder)}};
  if (!ownFolder.empty()) variables.push_back({kFolderVariable, WithoutFinalBackslash(ownFolder)});
  return variables;
}

bool ScheduleOwnRemoval(const std::string& uninstallerPath, const std::string& ownFolder) {
  const std::string folder = NewBatchFolder();
  const auto environment = CleanupBatchEnvironment(uninstallerPath, ownFolder, folder);
  const bool started =
      !environment.empty() && os::ReplaceFile(folder + kCleanupBatchName, CleanupBatchText(!ownFolder.empty())) &&
      os::StartDetachedScript(folder + kCleanupBatchName, environment);
  if (!started && !folder.empty()) os::RemoveFolderTree(folder);
  return started;
}

}  // namespace velva::uninstaller
