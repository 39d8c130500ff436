#include "uninstaller/cleanup_batch.h"

#include <algorithm>
#include <cctype>

#include "platform/os/detached_script.h"
#include "platform/os/file_replacement.h"

namespace velva::uninstaller {

namespace {

constexpr char kLineEnd[] = "\r\n";
constexpr char kBatchName[] = ":\\~~uninst.bat";

bool WritableInABatchLine(const std::string& path) {
  return std::none_of(path.begin(), path.end(),
                      [](char c) { return c == '"' || static_cast<unsigned char>(c) < 0x20; });
}

// The path as cmd reads it back: "%" doubled.
std::string Escaped(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == '%') out += '%';
    out += c;
  }
  return out;
}

std::string Quoted(const std::string& path) { return "\"" + Escaped(path) + "\""; }

std::string WithoutFinalBackslash(std::string folder) {
  if (!folder.empty() && folder.back() == '\\') folder.pop_back();
  return folder;
}

}  // namespace

std::string CleanupBatchPath(const std::string& uninstallerPath) {
  if (uninstallerPath.size() < 3 || uninstallerPath[1] != ':' ||
      !std::isalpha(static_cast<unsigned char>(uninstallerPath[0])))
    return "";
  return uninstallerPath.substr(0, 1) + kBatchName;
}

std::string CleanupBatchText(const std::string& uninstallerPath, const std::string& ownFolder,
                             const std::string& batchPath) {
  if (uninstallerPath.empty() || batchPath.empty()) return "";
  for (const std::string* path : {&uninstallerPath, &ownFolder, &batchPath})
    if (!WritableInABatchLine(*path)) return "";
  const std::string program = Quoted(uninstallerPath);
  std::string text = std::string("@chcp 65001 >nul") + kLineEnd;
  text += std::string("cd \\") + kLineEnd;
  text += std::string(":DeleteFile") + kLineEnd;
  text += "del " + program + kLineEnd;
  text += "if exist " + program + " goto DeleteFile" + kLineEnd;
  if (!ownFolder.empty()) text += "rd " + Quoted(WithoutFinalBackslash(ownFolder)) + kLineEnd;
  text += "del " + Escaped(batchPath) + kLineEnd;
  text += std::string("exit") + kLineEnd;
  return text;
}

bool ScheduleOwnRemoval(const std::string& uninstallerPath, const std::string& ownFolder) {
  const std::string batch = CleanupBatchPath(uninstallerPath);
  const std::string text = CleanupBatchText(uninstallerPath, ownFolder, batch);
  if (text.empty() || !os::ReplaceFile(batch, text)) return false;
  return os::StartDetachedScript(batch);
}

}  // namespace velva::uninstaller
