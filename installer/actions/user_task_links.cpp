// User tasks of types 0-4: shortcuts on the desktop, in the start-menu
// folder and in the startup folder, to files or to addresses.
#include "installer/actions/native_paths.h"
#include "installer/actions/program_files.h"
#include "installer/actions/shortcuts.h"
#include "installer/actions/user_task_parts.h"
#include "platform/os/file_changes.h"
#include "setup_common/folders.h"
#include "setup_common/ini_file.h"

namespace velva::installer {

namespace {

constexpr char kAddressIcon[] = "C:\\WINDOWS\\system32\\url.dll";

std::string LinkFolder(const InstallSession& session, int type) {
  switch (type) {
    case 0: case 2: return setup::SpecialFolder(0);
    case 4: return setup::SpecialFolder(7);
    default:  // 1, 3: without a start-menu folder of this run, the programs folder itself
      return session.startMenuFolder.empty() ? setup::SpecialFolder(2) : session.startMenuFolder;
  }
}

// "|" (the target) unless an icon number and an existing icon file are given.
std::string TaskIcon(const InstallSession& session, const TaskFields& f) {
  if (setup::ParseWholeNumber(f[4]) == -1 || f[5].empty()) return "|";
  std::string icon = ResolveTaskPath(session, f[5]);
  return icon.empty() || os::KindOfPath(icon) == os::PathKind::Missing ? "|" : icon;
}

}  // namespace

void RunLinkTask(InstallSession& session, int type, const TaskFields& f) {
  std::string folder = LinkFolder(session, type);
  std::string link = folder.empty() ? "" : setup::PathInsideFolder(folder, LinkFileName(f[2]));
  if (link.empty()) return;
  if (type == 1 || type == 3) EnsureFolderJournaled(session, FolderPartOf(link));
  ShortcutRequest request;
  request.linkFile = link;
  request.iconFile = TaskIcon(session, f);
  // The task's icon number; with the target as its icon the first one.
  request.iconIndex = request.iconFile == "|" ? 0 : setup::ParseWholeNumber(f[4]);
  if (type == 2 || type == 3) {
    request.target = f[3];
    if (request.iconFile == "|") request.iconFile = kAddressIcon;
  } else {
    request.target = ResolveTaskPath(session, f[3]);
    request.workingFolder = FolderPartOf(request.target);
    request.arguments = f[6];
  }
  CreateShortcut(request, &session.journal);
  session.removalRecords.push_back(std::to_string(type) + "|" + link);
}

}  // namespace velva::installer
