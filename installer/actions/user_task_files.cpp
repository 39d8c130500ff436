// User tasks of types 5, 8 and 9: extra files from the setup folder, values
// in INI files of the installation, and components.
#include <string>

#include "installer/actions/native_paths.h"
#include "installer/actions/program_files.h"
#include "installer/actions/user_task_parts.h"
#include "platform/os/process.h"
#include "platform/os/file_changes.h"
#include "setup_common/folders.h"
#include "setup_common/ini_file.h"

namespace velva::installer {

namespace {

// A component's own registration (or the component run) must not hold the
// installation up for ever.
constexpr int kComponentTimeoutMs = 120000;

// The system's registrar of components, by absolute path; "" where the
// system has none.
std::string Registrar() {
  std::string system = setup::SpecialFolder(-2);
  std::string registrar = system.empty() ? "" : setup::PathInsideFolder(system, "regsvr32.exe");
  // A path is returned only when a regular file exists there, so callers can treat "" as meaning
  // there is no registrar.
  return !registrar.empty() && os::KindOfPath(registrar) == os::PathKind::File ? registrar : "";
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  // The search resumes after the inserted text, so a replacement that contains `from` is not
  // replaced again. Example: "a%A%b" with "%A%" replaced by "[%A%]" gives "a[%A%]b" and stops.
  for (size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
    text.replace(pos, from.size(), to);
}

// An absolute native folder: relative texts lie in the installation folder.
std::string AbsoluteFolder(const InstallSession& session, const std::string& text) {
  std::string native = setup::NativePath(text);
  // Absolute paths are kept. Relative ones are joined to the installation folder, giving "" if
  // they would leave it.
  if (IsAbsoluteNativePath(native)) return setup::AddBackslash(native);
  std::string inside = setup::PathInsideFolder(session.installFolder, native);
  return inside.empty() ? "" : setup::AddBackslash(inside);
}

}  // namespace

// f[2] is the target name and f[3] the source name in the setup folder. The optional f[4] is a
// folder text put in front of f[2] and resolved with its placeholders.
void RunCopyTask(InstallSession& session, const TaskFields& f) {
  std::string target;
  if (!f[4].empty())
    target = setup::NativePath(setup::ResolveFolderText(WithInstallFolder(session, f[4] + f[2]), true));
  else
    target = setup::PathInsideFolder(session.installFolder, f[2]);  // not the process's current folder
  // A missing target name ends the task without a removal record.
  if (target.empty() || f[2].empty()) return;
  // The target's folder is created through the journal so that the uninstaller knows about it.
  EnsureFolderJournaled(session, FolderPartOf(target));
  std::string source = setup::PathInsideFolder(session.setupFolder, f[3]);
  // A missing source skips the copy, but the removal record below is still added.
  if (!source.empty() && !f[3].empty()) CopyWithVersionCheck(session, source, target);
  session.removalRecords.push_back("5|" + target);
}

// f[2] is the INI path relative to the installation folder, f[3] the group, f[4] the key and f[5]
// the value. Unlike most task types, this one leaves no removal record.
void RunIniTask(InstallSession& session, const TaskFields& f) {
  std::string relative = setup::NativePath(f[2]);
  // An empty path, or one leading outside the installation folder, ends the task.
  if (f[2].empty() || setup::PathInsideFolder(session.installFolder, f[2]).empty()) return;
  std::string path = setup::NativePath(session.installFolder + relative);
  // Placeholders are resolved in this order: folder placeholders, then %StartMenuDir% with this
  // run's menu folder, then the installation folder, then the language number.
  std::string value = setup::ResolveFolderText(f[5], false);
  ReplaceAll(value, "%StartMenuDir%", session.startMenuFolder);
  value = WithInstallFolder(session, value);
  ReplaceAll(value, "%LanguageID%", std::to_string(session.languageNumber));
  std::string text;
  os::ReadFileBeneath(session.installFolder, relative, setup::kMaxIniBytes, text);  // missing: a new file
  setup::IniFile ini;
  // A file that does not parse is left untouched.
  if (!ini.Parse(text)) return;
  ini.WriteString(f[3], f[4], value);
  // The journal records the file before it is replaced. If it refuses, the file stays as it was.
  if (!session.journal.FileWriting(path)) return;
  os::ReplaceFileBeneath(session.installFolder, relative, ini.Serialize(), false);
}

void RunComponentTask(InstallSession& session, const TaskFields& f) {
  // Whether the component belongs to the program folder is decided from the raw field, before
  // %ProgDir% is replaced.
  bool inProgram = f[2].find("%ProgDir%") != std::string::npos;
  std::string folderText = setup::ResolveFolderText(f[2], false);
  ReplaceAll(folderText, "%ProgDir%", session.installFolder);
  std::string folder = AbsoluteFolder(session, folderText);
  std::string path = folder.empty() || f[3].empty() ? "" : setup::PathInsideFolder(folder, f[3]);
  if (path.empty()) return;
  if (inProgram) {
    // A component in the program folder is not copied. Only a type-9 record is added, holding that
    // special folder and the path.
    session.removalRecords.push_back("9|" + setup::SpecialFolder(-2) + "|" + path);
  } else {
    EnsureFolderJournaled(session, folder);
    std::string source = setup::PathInsideFolder(session.setupFolder, f[3]);
    if (!source.empty()) CopyWithVersionCheck(session, source, path);
  }
  os::ProcessCommand command;
  command.workingFolder = FolderPartOf(path);
  // f[4] equal to 0 runs the component itself. Any other value registers it silently with the
  // registrar.
  if (setup::ParseWholeNumber(f[4]) == 0) {
    command.arguments = {path};
  } else {
    std::string registrar = Registrar();
    // Without a registrar the file stays installed, a diagnostic is written, and nothing is run.
    if (registrar.empty()) {
      Diagnostics(session) << path << ": component registration does not exist on this system;"
                           << " the file was installed but not registered.\n";
      return;
    }
    command.arguments = {registrar, "/s", path};
  }
  // kComponentTimeoutMs, 120000 ms, caps the wait at two minutes.
  os::RunProcess(command, kComponentTimeoutMs);
}

}  // namespace velva::installer
