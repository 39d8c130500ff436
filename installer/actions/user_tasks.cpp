/*
 * Splits each user-task line into "|"-separated fields and dispatches it by its first field to the
 * per-type task functions. It also supplies the helpers those functions share: field access,
 * task-path resolution, install-folder placeholders and the diagnostics stream. RunUserTasks
 * checks for termination before each task. It refreshes the start menu once at the end if a task
 * of type 1 or 3 ran.
 */
#include "installer/actions/user_tasks.h"

#include <algorithm>
#include <iostream>

#include "installer/actions/shortcuts.h"
#include "installer/actions/user_task_parts.h"
#include "platform/os/termination.h"
#include "setup_common/folders.h"
#include "setup_common/ini_file.h"

namespace velva::installer {

// Every "|" starts a new field, so "1|Tool|a.exe" gives three fields, "a||" gives "a", "" and "",
// and an empty task gives one empty field.
TaskFields::TaskFields(const std::string& task) {
  size_t start = 0;
  for (;;) {
    size_t bar = task.find('|', start);
    fields_.push_back(task.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
}

const std::string& TaskFields::operator[](size_t n) const {
  static const std::string kEmpty;
  // Counting starts at 1. Out-of-range numbers return a static empty string, so the returned
  // reference is always valid.
  return n >= 1 && n <= fields_.size() ? fields_[n - 1] : kEmpty;
}

int TaskFields::Type() const { return setup::ParseWholeNumber((*this)[1]); }

std::string ResolveTaskPath(const InstallSession& session, const std::string& field) {
  // Only exactly two "%" marks a placeholder path such as "%ProgDir%\a.exe". One or three marks
  // are treated as a plain name in the installation folder.
  if (std::count(field.begin(), field.end(), '%') == 2)
    return setup::NativePath(setup::ResolveFolderText(field, true));
  return setup::PathInsideFolder(session.installFolder, field);
}

std::string WithInstallFolder(const InstallSession& session, std::string text) {
  // Each search resumes after the inserted folder, so an installation folder that contains a
  // placeholder is not expanded again.
  for (const std::string& placeholder : {std::string("%InstallDir%"), std::string("%ProgDir%")})
    for (size_t pos = text.find(placeholder); pos != std::string::npos;
         pos = text.find(placeholder, pos + session.installFolder.size()))
      text.replace(pos, placeholder.size(), session.installFolder);
  return text;
}

std::ostream& Diagnostics(const InstallSession& session) {
  return session.diagnostics != nullptr ? *session.diagnostics : std::cerr;
}

void RunUserTasks(InstallSession& session) {
  bool menuChanged = false;
  for (const std::string& task : session.settings.userTasks) {
    if (os::TerminationRequested()) return;
    // Empty entries are skipped.
    if (task.empty()) continue;
    TaskFields fields(task);
    int type = fields.Type();
    switch (type) {
      case 0: case 1: case 2: case 3: case 4:
        RunLinkTask(session, type, fields);
        // Only start-menu link tasks (types 1 and 3) set the flag, so the refresh below happens
        // once at most.
        menuChanged = menuChanged || type == 1 || type == 3;
        break;
      case 5: RunCopyTask(session, fields); break;
      case 6: RunRegistryTask(session, fields); break;
      case 8: RunIniTask(session, fields); break;
      case 9: RunComponentTask(session, fields); break;
      case 10: RunAssociationTask(session, fields); break;
      default: break;  // no such task
    }
  }
  if (menuChanged) RefreshStartMenu(session);
}

}  // namespace velva::installer
