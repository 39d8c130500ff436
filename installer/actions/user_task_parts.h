// The pieces of the user tasks: the fields of one task and the actions by type.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "installer/actions/install_session.h"

namespace velva::installer {

class TaskFields {
 public:
  explicit TaskFields(const std::string& task);
  // Field n, counted from 1 (the type); "" when missing.
  const std::string& operator[](size_t n) const;
  int Type() const;

 private:
  std::vector<std::string> fields_;
};

// A path field: with exactly two "%" its placeholders are resolved (the
// program files folder in front when none is known), otherwise it names a
// file in the installation folder. Native; "" when it would leave the folder.
std::string ResolveTaskPath(const InstallSession& session, const std::string& field);

// text with every %InstallDir% and %ProgDir% replaced by the installation folder.
std::string WithInstallFolder(const InstallSession& session, std::string text);

// Where the run reports what cannot be done here (standard error by default).
std::ostream& Diagnostics(const InstallSession& session);

void RunLinkTask(InstallSession& session, int type, const TaskFields& fields);      // 0-4
void RunCopyTask(InstallSession& session, const TaskFields& fields);                // 5
void RunRegistryTask(InstallSession& session, const TaskFields& fields);            // 6
void RunIniTask(InstallSession& session, const TaskFields& fields);                 // 8
void RunComponentTask(InstallSession& session, const TaskFields& fields);           // 9
void RunAssociationTask(InstallSession& session, const TaskFields& fields);         // 10

}  // namespace velva::installer
