/*
 * InstallProgramFiles sets the journal's contained root, makes the installation folder and clears
 * leftovers of a killed run. It then wires the journal, the elevated retry, the termination check
 * and progress into the shared package state, unpacks, and disconnects them again. The copy
 * helpers follow one rule: journal the target first, try without rights, then retry once after the
 * administrator login through the elevated helper. loginRefused is shared by folder creation and
 * every failed write of one unpacking, so after a refusal the login is not asked again.
 */
#include "installer/actions/program_files.h"

#include <cstdint>
#include <string_view>

#include "installer/actions/native_paths.h"
#include "installer/package/package_reader.h"
#include "platform/os/change_observer.h"
#include "platform/os/file_changes.h"
#include "platform/os/file_replacement.h"
#include "platform/os/folder_separator.h"
#include "platform/os/protected_folders.h"
#include "platform/os/replacement_leftovers.h"
#include "platform/os/termination.h"
#include "setup_common/elevation.h"
#include "setup_common/folders.h"

namespace velva::installer {

namespace {

// The administrator login, once elevation is not active yet. True when
// elevated operations can be tried.
bool LoginForRetry(InstallSession& session) {
  // Already elevated means no login is needed; after a successful login the result still depends
  // on elevation having become active.
  if (setup::ElevationActive()) return true;
  if (session.ui == nullptr || !session.ui->AdminLogin()) return false;
  // loginAdmin is set by a successful login even when elevation then does not start.
  session.loginAdmin = true;
  return setup::ElevationActive();
}

// Records every missing folder along folder, so an elevated creation can be
// taken back too.
void RecordMissingFolders(Journal& journal, const std::string& folder) {
  // Checks the prefix at each separator and at the end: "/opt/app" checks "/opt" and "/opt/app".
  // Trailing separators are trimmed unless the prefix is a single character.
  for (size_t end = 1; end <= folder.size(); ++end) {
    if (end < folder.size() && !os::IsFolderSeparator(folder[end])) continue;
    std::string prefix = folder.substr(0, end);
    while (prefix.size() > 1 && os::IsFolderSeparator(prefix.back())) prefix.pop_back();
    // Recorded ahead of time so Undo can remove these folders even though the elevated helper
    // creates them.
    if (os::KindOfPath(prefix) == os::PathKind::Missing) journal.FolderCreating(prefix);
  }
}

bool MakeInstallFolder(InstallSession& session, bool& loginRefused) {
  const std::string& folder = session.installFolder;
  // An existing folder (also one reached through links) or one made through the journal is enough;
  // with administrator rights there is no retry.
  if (os::IsFolderFollowingLinks(folder) || EnsureFolderJournaled(session, folder)) return true;
  if (session.hasAdminRights()) return false;
  if (!LoginForRetry(session)) {
    loginRefused = true;  // the files below are not asked for again
    return false;
  }
  RecordMissingFolders(session.journal, folder);
  return setup::ElevatedEnsureFolder(folder);
}

void ConnectPackage(InstallSession& session, bool withProgress, bool& loginRefused) {
  PackageState& state = CurrentPackage();
  // The callbacks capture session and the caller's loginRefused by reference, so DisconnectPackage
  // must run before InstallProgramFiles returns.
  state.folderCreating = [&session](const std::string& path) { session.journal.FolderCreating(path); };
  state.fileWriting = [&session](const std::string& path) { return session.journal.FileWriting(path); };
  // Called after a normal write failed: without rights, and while no login was refused, it asks
  // for the login and writes the data through the elevated helper.
  state.writeAfterFailure = [&session, &loginRefused](const std::string& path, const uint8_t* data, size_t size) {
    if (session.hasAdminRights() || loginRefused) return false;
    if (!LoginForRetry(session)) {
      loginRefused = true;  // asked once per unpacking, not once per file
      return false;
    }
    return setup::ElevatedWriteFile(path, std::string_view(reinterpret_cast<const char*>(data), size));
  };
  state.stopRequested = [] { return os::TerminationRequested(); };
  if (!withProgress || session.ui == nullptr) return;
  // done lives inside the lambda across calls and grows by the current entry's size, e.g. entries
  // of 100 and 50 bytes report 100, then 150.
  state.progress = [&session, done = int64_t(0)]() mutable {
    const PackageState& s = CurrentPackage();
    if (s.currentEntry < s.entries.size()) done += s.entries[s.currentEntry].size;
    session.ui->Progress(done, s.totalSize);
    session.ui->Flush();
  };
}

void DisconnectPackage() {
  PackageState& state = CurrentPackage();
  state.progress = nullptr;
  state.folderCreating = nullptr;
  state.fileWriting = nullptr;
  state.writeAfterFailure = nullptr;
  state.stopRequested = nullptr;
}

// The copy itself; inside the installation folder no link is followed.
bool CopyOnce(InstallSession& session, const std::string& source, const std::string& target) {
  if (!session.journal.FileWriting(target)) return false;
  const std::string& root = session.installFolder;
  // Only a target strictly inside the folder goes through CopyFileBeneath with the rest of its
  // path: root "/opt/app/" and "/opt/app/bin/x" give "bin/x".
  if (!root.empty() && target.compare(0, root.size(), root) == 0 && target.size() > root.size())
    return os::CopyFileBeneath(source, root, target.substr(root.size()));
  return os::CopyFileReplacing(source, target);
}

// An earlier run that was killed may have left temporary files and set-aside
// copies here; an old file whose new one never arrived takes its place again.
// A folder shared with others (a home, a system folder) is not searched.
void ClearInterruptedWrites(const std::string& installFolder) {
  // ClearReplacementLeftovers runs only for a folder that IsProtectedFolder rejects.
  if (!os::IsProtectedFolder(installFolder))
    os::ClearReplacementLeftovers(installFolder, os::AsideCopies::PutBack);
}

}  // namespace

bool WriteInstallationFile(InstallSession& session, const std::string& path, std::string_view data) {
  // A termination request or a refused set-aside stops before anything is written.
  if (os::TerminationRequested() || !session.journal.FileWriting(path)) return false;
  if (os::ReplaceFile(path, data, os::NewFileAccess::Installed, os::TemporaryName::Unique)) return true;
  // With administrator rights, a failed write is final.
  if (session.hasAdminRights() || !LoginForRetry(session)) return false;
  return setup::ElevatedWriteFile(path, data);
}

bool EnsureFolderJournaled(InstallSession& session, const std::string& folder) {
  return os::CreateFolderObserved(setup::NativePath(folder), session.journal.Observer());
}

bool InstallProgramFiles(InstallSession& session, bool withProgress) {
  session.unwrittenFiles.clear();
  session.packageError.clear();
  if (os::TerminationRequested()) return false;
  // An empty or relative folder is refused with an error text before anything is touched.
  if (!IsAbsoluteNativePath(session.installFolder)) {
    session.packageError = "No installation folder was chosen";
    return false;
  }
  // Set before the folder is made, so every file written below it gets the linked-folder check.
  session.journal.SetContainedRoot(session.installFolder);
  bool loginRefused = false;
  MakeInstallFolder(session, loginRefused);  // when it fails, the files below cannot be written and say so
  ClearInterruptedWrites(session.installFolder);
  std::string carrier = setup::PathInsideFolder(session.setupFolder, "setup.pck");
  ConnectPackage(session, withProgress, loginRefused);
  const PackageState& state = CurrentPackage();
  // A package that cannot be opened skips extraction, and the results below then come from the
  // package state alone.
  if (OpenPackage(carrier, state.progress)) {
    if (withProgress && session.ui != nullptr) session.ui->Progress(0, state.totalSize);
    ExtractPackage(session.installFolder, session.settings.noCopyExt);
    ClosePackage();
  }
  // Copied before DisconnectPackage, which clears only the callbacks.
  session.unwrittenFiles = state.unwritten;
  session.packageError = state.error;
  DisconnectPackage();
  // Without rights every unwritten file has been tried again after the login.
  if (!session.unwrittenFiles.empty() && !session.hasAdminRights() && !os::TerminationRequested() &&
      session.ui != nullptr)
    session.ui->Message(session.texts[45], session.texts[46], setup::MessageIcon::Error);
  // The same three conditions InstallationStep::Finish uses to decide between Commit and Undo.
  return session.unwrittenFiles.empty() && session.packageError.empty() && !os::TerminationRequested();
}

bool CopyFileChecked(InstallSession& session, const std::string& source, const std::string& target) {
  if (CopyOnce(session, source, target)) return true;
  if (session.hasAdminRights()) return false;
  // A failed login or a failed elevated copy both lead to the error message below.
  if (LoginForRetry(session) && setup::ElevatedCopyFile(source, target)) return true;
  if (session.ui != nullptr)
    session.ui->Message(session.texts[45], session.texts[46], setup::MessageIcon::Error);
  return false;
}

bool CopyWithVersionCheck(InstallSession& session, const std::string& source, const std::string& target) {
  // A target with a size above 0 leads to the dialog; a missing or empty target is copied
  // directly.
  if (os::RegularFileSize(target) > 0) {
    // Without requesters there is no dialog, so an existing file is never replaced.
    bool replace = session.ui != nullptr && session.ui->FileVersionDialog(source, target);
    return replace && CopyFileChecked(session, source, target);
  }
  return CopyFileChecked(session, source, target);
}

}  // namespace velva::installer
