// User tasks of types 6 and 10: registry values and file associations.
#include <cstdint>
#include <string>

#include "installer/actions/associations.h"
#include "installer/actions/native_paths.h"
#include "installer/actions/uninstall_entry.h"
#include "installer/actions/user_task_parts.h"
#include "platform/os/file_changes.h"
#include "platform/os/registry_store.h"
#include "setup_common/folders.h"
#include "setup_common/ini_file.h"

namespace velva::installer {

void RunRegistryTask(InstallSession& session, const TaskFields& f) {
  // f[2] is the root's number, f[3] the key, f[4] the value name and f[5] the text, with
  // install-folder placeholders replaced.
  int32_t number = setup::ParseWholeNumber(f[2]);
  std::optional<os::RegistryRoot> root = os::RegistryRootFromNumber(number);
  // An unknown root number writes nothing, but the removal record below is still added.
  if (root) WriteRegistryJournaled(session, *root, f[3], f[4], WithInstallFolder(session, f[5]));
  // The root number is stored as unsigned, so -1 is written as "4294967295".
  session.removalRecords.push_back("6|" + std::to_string(uint32_t(number)) + "|" + f[3] + "|" + f[4]);
}

// f[2] is the program in the installation folder, f[3] the extension, f[5] the icon number and
// f[6] the icon file. f[7] set to "1" asks the user first.
void RunAssociationTask(InstallSession& session, const TaskFields& f) {
  std::string program = setup::PathInsideFolder(session.installFolder, f[2]);
  int32_t iconIndex = setup::ParseWholeNumber(f[5]);
  std::string iconFile = f[6].empty() ? "" : ResolveTaskPath(session, f[6]);
  bool iconExists = !iconFile.empty() && os::KindOfPath(iconFile) != os::PathKind::Missing;
  // The icon text is "file,index", for example "/opt/app/a.ico,2". It is used only when the index
  // is not -1 and the file exists, else "".
  std::string iconText = iconIndex != -1 && iconExists ? iconFile + "," + std::to_string(iconIndex) : "";
  if (f[7] == "1") {
    std::string question = session.texts[44];
    size_t mark = question.find("$Extension");
    // 10 is the length of "$Extension", so "txt" turns the question into one about "*.txt".
    if (mark != std::string::npos) question.replace(mark, 10, "*." + f[3]);
    // With no requester, or a "no" answer, the task ends without associating or recording
    // anything.
    if (session.ui == nullptr || !session.ui->AskYesNo(session.texts[43], question + "  ")) return;
  }
  if (program.empty() || f[2].empty() || f[3].empty()) return;
  AssociateExtension(session, f[3], f[4], program, iconText);
  session.removalRecords.push_back("10|" + f[3] + "|" + FileNamePartOf(program));
}

}  // namespace velva::installer
