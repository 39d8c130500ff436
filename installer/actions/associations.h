// File-type associations: the program opens files of an extension. The
// registry gets the layout of the NT family (classes root and the current
// user's FileExts key); the platform adds what its shell needs beyond that
// (os::AssociateFileType), so a double click really opens the program.
#pragma once

#include <string>

#include "installer/actions/install_session.h"

namespace velva::installer {

// ext without the dot; programPath native and absolute; iconText a path,
// optionally followed by "," and an icon number ("" for none). Every change
// is journaled. Failures are silent, like every registry write of the tasks.
void AssociateExtension(InstallSession& session, const std::string& ext, const std::string& description,
                        const std::string& programPath, const std::string& iconText);

}  // namespace velva::installer
