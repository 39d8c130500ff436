/*
 * Registers a file extension so that the program opens it. A private helper writes the
 * classes-root and per-user registry values one at a time through the journal. AssociateExtension
 * then adds a rollback step and passes the journal's observer to the platform association call, so
 * that call's changes are recorded too. On undo, the reverse order means the platform's recorded
 * changes go first, then the rollback step, then the registry values.
 */
#include "installer/actions/associations.h"

#include "installer/actions/native_paths.h"
#include "installer/actions/uninstall_entry.h"
#include "platform/os/registry_store.h"
#include "platform/os/shortcuts.h"
#include "platform/os/termination.h"

namespace velva::installer {

namespace {

constexpr char kFileExts[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.";

void WriteRegistryLayout(InstallSession& session, const std::string& ext, const std::string& description,
                         const std::string& program, const std::string& iconText) {
  using os::RegistryRoot;
  std::string app = FileNamePartOf(program);
  // The program path is quoted and the opened file is passed as "%1", also quoted, so a path with
  // spaces stays one argument.
  std::string command = "\"" + program + "\" \"%1\"";
  // For ext "txt" and program "C:\Tools\ed.exe", app is "ed.exe" and the type key is
  // "txt_auto_file".
  std::string type = ext + "_auto_file";
  WriteRegistryJournaled(session, RegistryRoot::ClassesRoot, "Applications\\" + app + "\\shell\\open\\command", "",
                         command);
  WriteRegistryJournaled(session, RegistryRoot::ClassesRoot, "." + ext, "", type);
  // An empty description falls back to the program's file name as the type's display text.
  WriteRegistryJournaled(session, RegistryRoot::ClassesRoot, type, "", description.empty() ? app : description);
  if (!iconText.empty())
    WriteRegistryJournaled(session, RegistryRoot::ClassesRoot, type + "\\DefaultIcon", "", iconText);
  // kFileExts ends with ".", so ext "txt" gives the key ...FileExts\.txt, whose "Application"
  // value holds only the program's file name.
  WriteRegistryJournaled(session, RegistryRoot::CurrentUser, kFileExts + ext, "Application", app);
}

}  // namespace

void AssociateExtension(InstallSession& session, const std::string& ext, const std::string& description,
                        const std::string& programPath, const std::string& iconText) {
  // A pending termination or an empty extension writes nothing at all.
  if (os::TerminationRequested() || ext.empty()) return;
  WriteRegistryLayout(session, ext, description, programPath, iconText);
  // Drops the ",number" suffix: "C:\a.ico,2" gives "C:\a.ico". Without a comma rfind gives npos,
  // and substr then keeps the whole text.
  std::string iconFile = iconText.substr(0, iconText.rfind(','));
  os::FileTypeAssociation association{ext, description, programPath, FileNamePartOf(programPath), iconFile};
  // Added before the platform call, so the reverse-order undo runs it after whatever the observer
  // records during that call.
  session.journal.AddUndo(os::FileTypeRollback());
  os::AssociateFileType(association, session.journal.Observer());
}

}  // namespace velva::installer
