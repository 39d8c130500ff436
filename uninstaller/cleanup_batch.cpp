#include "uninstaller/cleanup_batch.h"

#include <algorithm>

#include "platform/os/detached_script.h"
#include "platform/os/file_replacement.h"
#include "platform/os/special_folders.h"

namespace velva::uninstaller {

namespace {

constexpr char kLineEnd[] = "\r\n";
constexpr char kBatchName[] = "~~uninst.bat";
constexpr char kProgramVariable[] = "VelvaUninstallProgram";
constexpr char kFolderVariable[] = "VelvaUninstallFolder";
constexpr char kBatchVariable[] = "VelvaUninstallBatch";

bool Passable(const std::string& path) {
  return std::none_of(path.begin(), path.end(),
                      [](char c) { return c == '"' || static_cast<unsigned char>(c) < 0x20; });
}

std::string WithoutFinalBackslash(std::string folder) {
  if (!folder.empty() && folder.back() == '\\') folder.pop_back();
  return folder;
}

std::string Line(const std::string& text) { return text + kLineEnd; }

std::string Expanded(const char* variable) { return std::string("\"%") + variable + "%\""; }

}  // namespace

std::string CleanupBatchPath(const std::string& tempFolder) {
  return tempFolder.empty() ? "" : tempFolder + kBatchName;
}

std::string CleanupBatchText(bool removeFolder) {
  const std::string program = Expanded(kProgramVariable);
  std::string text = Line("@echo off");
  text += Line("setlocal EnableExtensions DisableDelayedExpansion");
  text += Line(":DeleteFile");
  text += Line("del " + program + " >nul 2>&1");
  text += Line("if exist " + program + " goto DeleteFile");
  if (removeFolder) text += Line("rd " + Expanded(kFolderVariable) + " >nul 2>&1");
  text += Line("del " + Expanded(kBatchVariable) + " >nul 2>&1");
  text += Line("exit");
  return text;
}

std::vector<os::EnvironmentChange> CleanupBatchEnvironment(const std::string& uninstallerPath,
                                                          const std::string& ownFolder,
                                                          const std::string& batchPath) {
  if (uninstallerPath.empty() || batchPath.empty()) return {};
  for (const std::string* path : {&uninstallerPath, &ownFolder, &batchPath})
    if (!Passable(*path)) return {};
  std::vector<os::EnvironmentChange> variables = {{kProgramVariable, uninstallerPath},
                                                  {kBatchVariable, batchPath}};
  if (!ownFolder.empty()) variables.push_back({kFolderVariable, WithoutFinalBackslash(ownFolder)});
  return variables;
}

bool ScheduleOwnRemoval(const std::string& uninstallerPath, const std::string& ownFolder) {
  const std::string batch = CleanupBatchPath(os::SystemFolderPath(os::SystemFolder::Temp));
  const auto environment = CleanupBatchEnvironment(uninstallerPath, ownFolder, batch);
  if (environment.empty() || !os::ReplaceFile(batch, CleanupBatchText(!ownFolder.empty()))) return false;
  return os::StartDetachedScript(batch, environment);
}

}  // namespace velva::uninstaller
