#include "installer/actions/associations.h"

#include "installer/actions/uninstall_entry.h"
#include "platform/os/desktop_entry.h"
#include "platform/os/file_changes.h"
#include "platform/os/folders.h"
#include "platform/os/mime_association.h"
#include "platform/os/registry_store.h"
#include "platform/os/termination.h"

namespace velva::installer {

namespace {

constexpr char kFileExts[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.";

std::string FileNamePart(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void WriteRegistryLayout(InstallSession& session, const std::string& ext, const std::string& description,
                         const std::string& program, const std::string& iconText) {
  using os::RegistryRoot;
  std::string app = FileNamePart(program);
  std::string command = "\"" + program + "\" \"%1\"";
  std::string type = ext + "_auto_file";
  WriteRegistryJournaled(session, RegistryRoot::ClassesRoot, "Applications\\" + app + "\\shell\\open\\command", "",
                         command);
  WriteRegistryJournaled(session, RegistryRoot::ClassesRoot, "." + ext, "", type);
  WriteRegistryJournaled(session, RegistryRoot::ClassesRoot, type, "", description.empty() ? app : description);
  if (!iconText.empty())
    WriteRegistryJournaled(session, RegistryRoot::ClassesRoot, type + "\\DefaultIcon", "", iconText);
  WriteRegistryJournaled(session, RegistryRoot::CurrentUser, kFileExts + ext, "Application", app);
}

// The desktop database is rebuilt after the association is taken back; when
// this run made the database folder, it goes again as a whole.
void JournalDatabaseUpdate(Journal& journal) {
  std::string folder = os::MimeDatabaseFolder();
  bool existed = os::KindOfPath(folder) != os::PathKind::Missing;
  journal.AddUndo([folder, existed] {
    if (existed) os::UpdateMimeDatabase();
    else os::RemoveFolderTree(folder);
  });
}

}  // namespace

void AssociateExtension(InstallSession& session, const std::string& ext, const std::string& description,
                        const std::string& programPath, const std::string& iconText) {
  if (os::TerminationRequested() || ext.empty()) return;
  WriteRegistryLayout(session, ext, description, programPath, iconText);
  std::string iconFile = iconText.substr(0, iconText.rfind(','));
  os::FileTypeAssociation association{ext, description, programPath, FileNamePart(programPath),
                                      os::DesktopIconFor(iconFile.empty() ? programPath : iconFile, false)};
  JournalDatabaseUpdate(session.journal);
  os::AssociateFileType(association, session.journal.Observer());
}

}  // namespace velva::installer
