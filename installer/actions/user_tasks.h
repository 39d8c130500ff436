// The package's user tasks ([UserTask] Task1 .. TaskNumber): extra
// shortcuts (types 0-4), file copies (5), registry values (6), INI values
// inside the installation (8), components (9) and file associations (10).
// Each task that leaves something behind adds its removal record.
#pragma once

#include "installer/actions/install_session.h"

namespace velva::installer {

// Runs every task of session.settings.userTasks in order and appends the
// removal records to session.removalRecords. Failed tasks are not reported
// (besides the copy errors and the login) and keep their records.
void RunUserTasks(InstallSession& session);

}  // namespace velva::installer
