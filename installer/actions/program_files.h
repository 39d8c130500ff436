// Putting the program's files in place: "setup.pck" unpacked into the
// installation folder with progress and the keep list, and the two copy
// operations of the other actions (a copy with the administrator-login
// retry, and a copy that asks before replacing a file). Every change goes
// into the session's journal first.
#pragma once

#include <string>
#include <string_view>

#include "installer/actions/install_session.h"

namespace velva::installer {

// Makes sure the installation folder exists (administrator login and an
// elevated retry when it cannot be made without rights), then unpacks setup
// folder + "setup.pck" into it with the NoCopyExt keep list. With progress
// the requesters hear the byte count after each file (a kept file adds
// nothing, so the count may end short of the total). True when every program
// file was written; otherwise session.unwrittenFiles names the files that
// could not be written and session.packageError says why the package was
// refused or the unpacking stopped. A missing "setup.pck" installs nothing
// and counts as success.
bool InstallProgramFiles(InstallSession& session, bool withProgress);

// Copies source over target (replacing it). Without administrator rights a
// failure leads to the login and one elevated retry; when that fails too,
// text 45 / text 46 are shown. True when the file was copied.
bool CopyFileChecked(InstallSession& session, const std::string& source, const std::string& target);

// When target exists with a size above 0 the file-version window decides
// (always asked, even for equal versions); otherwise the file is copied at
// once. True when the file was copied.
bool CopyWithVersionCheck(InstallSession& session, const std::string& source, const std::string& target);

// Writes `data` as the file at `path` (absolute native), journaled first;
// when this process may not write there, after the administrator login
// through the privileged helper. True when the file was written.
bool WriteInstallationFile(InstallSession& session, const std::string& path, std::string_view data);

// Creates folder (absolute native) with its missing parents, each recorded
// in the journal first. True when it is a folder afterwards.
bool EnsureFolderJournaled(InstallSession& session, const std::string& folder);

}  // namespace velva::installer
